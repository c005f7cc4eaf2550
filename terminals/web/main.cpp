// The web edition's main: the program over the page's terminal.

#include "console/program.hpp"
#include "terminals/web/web_runner.hpp"

int main() {
    const console::Program& program = console::thisProgram();
    return console::runInBrowser(
        program.moduleName, program.body, console::answersInAddress(program));
}
