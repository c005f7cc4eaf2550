// talmeris, the month chart biorhythm program, as its executables run it.

#include <utility>

#include "console/program.hpp"
#include "console/text_screen.hpp"
#include "dialogs/answers_ahead.hpp"
#include "generated/build_settings.hpp"
#include "monthchart/talmeris.hpp"

namespace {

// A name given ahead is refused before the line would cut it.
static_assert(dialogs::kLongestAnswer == console::kLineLimit);

console::AnswersAhead answersForMonth(const console::ReadingAsked& asked) {
    dialogs::AnswersAhead ahead = dialogs::answersAhead(
        {asked.name, asked.born, asked.period, asked.today}, dialogs::ReadingPeriod::Month);
    return {std::move(ahead.answers), std::move(ahead.problem)};
}

}  // namespace

const console::Program& console::thisProgram() {
    static constexpr Program kTalmeris{
        "talmeris",
        "TALMERIS",
        "talmeris charts a person's three biorhythm cycles (physical, emotional,\n"
        "intellectual) over one month, as a character chart of the days and levels.\n",
        settings::kVersionNumber,
        monthchart::runTalmeris,
        "MONTH",
        answersForMonth,
        settings::kProgramDirectory,
    };
    return kTalmeris;
}
