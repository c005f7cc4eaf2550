// The web edition's main: the program over the page's terminal.

#include "console/program.hpp"
#include "terminals/web/web_runner.hpp"

int main() {
    const console::Program& program = console::thisProgram();
    return terminals::web::runInBrowser(
        program.moduleName, program.body, terminals::web::answersInAddress(program));
}
