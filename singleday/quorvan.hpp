#pragma once
// The single-day program: start-up, the title screen, the main loop over its
// states and the closing question.

#include "console/text_screen.hpp"

namespace singleday {

// The whole program on a screen; it ends by unwinding with console::ProgramEnds.
void runQuorvan(console::TextScreen& screen);

void showTitleScreen(console::TextScreen& screen);
// True for Y, false for N; every other key beeps.
bool askAnotherDay(console::TextScreen& screen);

}  // namespace singleday
