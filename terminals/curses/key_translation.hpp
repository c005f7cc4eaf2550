#pragma once
// From the codes curses' getch returns to the key texts the programs see.
// Pure: the codes of the terminal's extended keys (Ctrl+Left and friends,
// which terminfo numbers differently per terminal) are looked up at start-up
// and passed in.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

namespace console {

// A getch code and the PC scan code it stands for.
struct KeyCodeScan {
    int code;
    int scanCode;
};

// An extended key by its terminfo name and the PC scan code it stands for.
struct ExtendedKeyName {
    std::string_view terminfoName;
    int scanCode;
};

// The extended keys looked up by name at start-up.
inline constexpr ExtendedKeyName kExtendedKeyNames[] = {
    {"kLFT5", scan::CtrlLeft},
    {"kRIT5", scan::CtrlRight},
    {"kEND5", scan::CtrlEnd},
    {"kHOM5", scan::CtrlHome},
};

// A sequence a terminal sends and the PC scan code it stands for.
struct ExtendedKeySequence {
    std::string sequence;
    int scanCode;
};

// A sequence and the getch code curses is to give for it: a curses key code,
// or a character.
struct XtermKeySequence {
    std::string sequence;
    int code;
};

// The sequences xterm sends for the PC's keys unmodified: the cursor,
// editing and function keys, and the keypad in application mode. Where a
// terminfo entry leaves one undefined (xterm's entry inside tmux: Home and
// End; vt100: F5-F12, Ins, Del, PgUp, PgDn; linux: F1-F4; tmux's and
// screen's: the keypad) or binds it to a code that stands for no PC key
// (xterm's: the keypad's digits and operators), the curses terminal teaches
// it to curses, so that the key does not arrive as Esc and a few characters
// (of which Esc erases the line being typed). They come from the same list
// as the modified keys below.
std::vector<XtermKeySequence> xtermPlainKeys();

// The sequences xterm-like terminals (tmux among them) send for the cursor,
// editing and function keys held with Shift, Alt or Ctrl: "ESC [ 1 ; m X"
// and "ESC [ n ; m ~", m from 2 (Shift) to 8 (Shift+Alt+Ctrl). Terminals
// whose terminfo entry names none of them (screen, linux) get them taught at
// start-up, so that they do not arrive as Esc and five characters. As on the
// PC, a shifted cursor or editing key is the plain key, Ctrl+Left, Ctrl+Right,
// Ctrl+End and Ctrl+Home have codes of their own, and every other one is a
// key without a meaning (scan::Unknown).
std::vector<ExtendedKeySequence> xtermModifiedKeys();

// The key a getch code stands for; nothing for codes that are no key press
// (ERR, KEY_RESIZE, KEY_MOUSE). `extended` holds the start-up look-ups.
std::optional<Key> translateKey(int code, std::span<const KeyCodeScan> extended = {});

}  // namespace console
