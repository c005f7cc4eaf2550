// quorvan, the single-day biorhythm program, as its executables run it.

#include <utility>

#include "console/program.hpp"
#include "console/text_screen.hpp"
#include "dialogs/answers_ahead.hpp"
#include "generated/build_settings.hpp"
#include "singleday/quorvan.hpp"

namespace {

// A name given ahead is refused before the line would cut it.
static_assert(dialogs::kLongestAnswer == console::kLineLimit);

console::AnswersAhead answersForDay(const console::ReadingAsked& asked) {
    dialogs::AnswersAhead ahead = dialogs::answersAhead(
        {asked.name, asked.born, asked.period, asked.today}, dialogs::ReadingPeriod::Day);
    return {std::move(ahead.answers), std::move(ahead.problem)};
}

}  // namespace

const console::Program& console::thisProgram() {
    static constexpr Program kQuorvan{
        "quorvan",
        "QUORVAN",
        "quorvan reads one day of a person's biorhythm: the levels of the physical,\n"
        "emotional and intellectual cycles, holiday greetings and ten life-area ratings.\n",
        settings::kVersionNumber,
        singleday::runQuorvan,
        "DAY",
        answersForDay,
        settings::kProgramDirectory,
    };
    return kQuorvan;
}
