// The Windows main of both programs: the command line, then the program in
// the console window.

#include "command_line/command_line.hpp"
#include "console/program.hpp"
#include "terminals/windows/windows_main.hpp"

int main(int argc, char** argv) {
    const console::Program& program = console::thisProgram();
    if (const auto status = command_line::handleCommandLine(argc,
                                                            argv,
                                                            program,
                                                            command_line::CommandLineHost::Windows,
                                                            terminals::windows::stdoutShowsColours))
        return *status;
    return terminals::windows::runInWindowsConsole(program.name, program.moduleName, program.body);
}
