// quorvan, the single-day biorhythm program, as its executables run it.

#include "console/program.hpp"
#include "generated/build_settings.hpp"
#include "singleday/quorvan.hpp"

const console::Program& console::thisProgram() {
    static constexpr Program kQuorvan{
        "quorvan",
        "QUORVAN",
        "quorvan reads one day of a person's biorhythm: the levels of the physical,\n"
        "emotional and intellectual cycles, holiday greetings and ten life-area ratings.\n",
        settings::kVersionNumber,
        singleday::runQuorvan,
    };
    return kQuorvan;
}
