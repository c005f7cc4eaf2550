#pragma once
// The month chart program: start-up, title screen, the loop over persons and
// periods, the another-period question and the way out to the menu.

#include <string>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "monthchart/chart_state.hpp"

namespace monthchart {

// The program's body, run by the console's runner; ends by unwinding.
void runTalmeris(console::TextScreen& screen);

// Draws the title screen from the record and leaves the cursor at row 6,
// column 1 for the first prompt.
void showTitleScreen(console::TextScreen& screen, const ChartState& chart);

// Asks on row 25, under the chart, until Y or N (either case) arrives.
bool askAnotherPeriod(console::TextScreen& screen, console::ProgramLine& line,
                      const std::string& name);

}  // namespace monthchart
