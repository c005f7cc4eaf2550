// talmeris, the month chart biorhythm program, as its executables run it.

#include "console/program.hpp"
#include "generated/build_settings.hpp"
#include "monthchart/talmeris.hpp"

const console::Program& console::thisProgram() {
    static constexpr Program kTalmeris{
        "talmeris",
        "TALMERIS",
        "talmeris charts a person's three biorhythm cycles (physical, emotional,\n"
        "intellectual) over one month, as a character chart of the days and levels.\n",
        settings::kVersionNumber,
        monthchart::runTalmeris,
    };
    return kTalmeris;
}
