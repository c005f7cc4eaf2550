#pragma once
// The line-by-line dialog that asks for the person and the period. Every
// answer is checked as ENTER ends it; a refused one beeps and is asked again.

#include <cstddef>
#include <string>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "monthchart/chart_state.hpp"

namespace monthchart {

// The longest name for which header line 2 of the chart and the
// another-period question both fit the 80 columns (checked where they are
// built); a longer one is refused like any other bad answer.
inline constexpr std::size_t kLongestName = 33;

enum class BirthDateOutcome { Accepted, StartOver };
enum class PeriodOutcome { Accepted, BeforeBirthMonth };

// The normalised name; empty is the request to leave.
std::string askName(console::TextScreen& screen, console::ProgramLine& line);
// Fills the birth year, month and day; StartOver after the message for a
// 29 February in a year that is not a leap year.
BirthDateOutcome askBirthDate(console::TextScreen& screen, console::ProgramLine& line,
                              BirthData& birth);
// Fills the period; BeforeBirthMonth when the period lies before the birth
// month, refused silently.
PeriodOutcome askPeriod(console::TextScreen& screen, console::ProgramLine& line,
                        const BirthData& birth, TargetDate& target);

}  // namespace monthchart
