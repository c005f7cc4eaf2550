// The Windows main of both programs: the command line, then the program in
// the console window.

#include "console/program.hpp"
#include "terminals/native/command_line.hpp"
#include "terminals/windows/windows_main.hpp"

int main(int argc, char** argv) {
    const console::Program& program = console::thisProgram();
    if (const auto status = console::handleCommandLine(
            argc, argv, program, console::CommandLineHost::Windows, console::stdoutShowsColours))
        return *status;
    return console::runInWindowsConsole(program.name, program.moduleName, program.body);
}
