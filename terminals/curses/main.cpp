// The native main of both programs: the command line, then the program in
// the real terminal.

#include "command_line/command_line.hpp"
#include "console/program.hpp"
#include "terminals/curses/terminal_main.hpp"

int main(int argc, char** argv) {
    const console::Program& program = console::thisProgram();
    if (const auto status = command_line::handleCommandLine(argc,
                                                            argv,
                                                            program,
                                                            command_line::CommandLineHost::Posix,
                                                            terminals::curses::stdoutIsTerminal))
        return *status;
    return terminals::curses::runInTerminal(program.name, program.moduleName, program.body);
}
