// quorvan, the single-day biorhythm program.

#include "console/command_line.hpp"
#include "console/terminal_main.hpp"
#include "generated/build_settings.hpp"
#include "singleday/quorvan.hpp"

namespace {

// Used whole by the command line handling, while the terminal runner takes only the name.
constexpr console::ProgramIdentity kQuorvan{
    "quorvan",
    "quorvan reads one day of a person's biorhythm: the levels of the physical,\n"
    "emotional and intellectual cycles, holiday greetings and ten life-area ratings.\n",
    settings::kVersionNumber,
};

}  // namespace

int main(int argc, char** argv) {
    // A status means the command line has settled the run, so main returns it and the dialog never
    // starts.
    if (const auto status = console::handleCommandLine(argc, argv, kQuorvan)) return *status;
    return console::runInTerminal(kQuorvan.name, "QUORVAN", singleday::runQuorvan);
}
