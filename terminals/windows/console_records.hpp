#pragma once
// The Win32 console's records and the programs' cells, keys and cursor
// shapes. Pure: what the console sends and takes, turned into the model's
// values and back, so that every mapping can be checked without a console.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/cell.hpp"
#include "console/keys.hpp"

namespace terminals::windows {

using console::Cell;
using console::CursorShape;
using console::Key;

// A cell's colours as a console attribute. The console's colour numbers are
// the PC's (blue 1, green 2, red 4, bright 8), so they map straight:
// foreground in the low four bits, background in the next three.
WORD cellAttributes(const Cell& cell);

// A cell as the console buffer holds it; a character outside 32..126 shows
// as '?', as on every terminal.
CHAR_INFO cellCharInfo(const Cell& cell);

// The console's cursor for a shape: an underline (25% of the cell) in
// overwrite mode, a half-height block (50%) in insert mode; hidden keeps the
// underline's size.
CONSOLE_CURSOR_INFO cursorInfo(CursorShape shape);

// The cursor-style sequence (DECSCUSR) for a visible shape, for consoles
// that process virtual-terminal sequences: a blinking underline or a
// blinking block, as the terminal edition sends them. Empty for Hidden.
std::wstring cursorStyleSequence(CursorShape shape);
// Gives the cursor back its own style.
inline constexpr std::wstring_view kDefaultCursorStyle = L"\x1b[0 q";

// The key one key event stands for, or nothing for an event that carries no
// key: a release, a modifier or lock key on its own, the second half of a
// character beyond the 16-bit range. The PC's base keys (function, cursor
// and editing keys, Tab, Enter, Backspace, Esc) come by their scan code and
// the modifiers held, through the table every terminal shares (pc_keys.hpp);
// Esc, which wine's console sends without its character, is Esc all the
// same. Alt and a character, and a character outside ASCII, are keys without
// a meaning (scan::Unknown), as in the terminal edition. The event's repeat
// count is not looked at (keyRepeats).
std::optional<Key> keyOfEvent(const KEY_EVENT_RECORD& event);

// How many times a key event's key was typed: its repeat count, at least 1.
int keyRepeats(const KEY_EVENT_RECORD& event);

// The key event the console gives for Ctrl+C with processed input off; fed
// into the input where the console reports Ctrl+C to the control handler
// instead, so that it takes the same path.
INPUT_RECORD ctrlCKeyRecord();

}  // namespace terminals::windows
