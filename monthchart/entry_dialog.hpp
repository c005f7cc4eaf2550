#pragma once
// The line-by-line dialog that asks for the person and the period. Every
// answer is checked as ENTER ends it; a refused one beeps and is asked again.

#include <cstddef>
#include <string>
#include <string_view>

#include "chart_state.hpp"

namespace monthchart {

// The longest name for which header line 2 of the chart and the
// another-period question both fit the 80 columns (checked where they are
// built); a longer one is refused like any other bad answer.
inline constexpr std::size_t kLongestName = 33;

enum class BirthDateOutcome { Accepted, StartOver };
enum class PeriodOutcome { Accepted, BeforeBirthMonth };

// Prints the prompt, reads one line, returns it upper-cased and trimmed.
std::string readEntry(console::TextScreen& screen, std::string_view prompt);

// The normalised name; empty is the request to leave.
std::string askName(ChartProgram& program);
// Fills the birth year, month and day of the record; StartOver after the
// message for a 29 February in a year that is not a leap year.
BirthDateOutcome askBirthDate(ChartProgram& program);
// Fills the period of the record; BeforeBirthMonth when the period lies
// before the birth month, refused silently.
PeriodOutcome askPeriod(ChartProgram& program);

}  // namespace monthchart
