#pragma once
// The line editor: one typed line, edited in place on the screen.

#include <string>

#include "console/text_screen.hpp"

namespace console {

// Reads a line at the cursor (TextScreen::readLine): the editing keys move
// and change it, Enter ends it and moves to the row below, Ctrl+C breaks the
// program off.
std::string editLine(TextScreen& screen);

// Whether the line editor does something with the key: a character it types,
// or a key of its editing table (Ctrl+C's break included). Refused keys, at
// which it beeps, and keys it ignores on purpose do nothing. A terminal that
// shares its keyboard with other users (a browser's shortcuts) hands them
// only the keys that do something.
bool lineEditorActsOn(const Key& key);

}  // namespace console
