// talmeris, the month chart biorhythm program.

#include "console/command_line.hpp"
#include "console/terminal_main.hpp"
#include "generated/build_settings.hpp"
#include "monthchart/talmeris.hpp"

namespace {

constexpr console::ProgramIdentity kTalmeris{
    "talmeris",
    "talmeris charts a person's three biorhythm cycles (physical, emotional,\n"
    "intellectual) over one month, as a character chart of the days and levels.\n",
    settings::kVersionNumber,
};

}  // namespace

int main(int argc, char** argv) {
    // Tests whether a status came back, not its value, so a 0 ends the program here too; only when
    // there is none does the terminal run start and supply the exit code.
    if (const auto status = console::handleCommandLine(argc, argv, kTalmeris)) return *status;
    return console::runInTerminal(kTalmeris.name, "TALMERIS", monthchart::runTalmeris);
}
