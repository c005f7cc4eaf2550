#pragma once
// The line editor: one typed line, edited in place on the screen.

#include <string>

#include "console/text_screen.hpp"

namespace console {

// Reads a line at the cursor (TextScreen::readLine): the editing keys move
// and change it, Enter ends it and moves to the row below, Ctrl+C breaks the
// program off.
std::string editLine(TextScreen& screen);

}  // namespace console
