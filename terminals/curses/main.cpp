// The native main of both programs: the command line, then the program in
// the real terminal.

#include "console/program.hpp"
#include "terminals/curses/terminal_main.hpp"
#include "terminals/native/command_line.hpp"

int main(int argc, char** argv) {
    const console::Program& program = console::thisProgram();
    if (const auto status = console::handleCommandLine(
            argc, argv, program, console::CommandLineHost::Posix, console::stdoutIsTerminal))
        return *status;
    return console::runInTerminal(program.name, program.moduleName, program.body);
}
