#pragma once
// What a terminal emulator is known to take beyond its terminfo entry, by the
// TERM name it sets (a small table beside terminfo, as tmux keeps one), and
// the cursor bytes that follow from the entry and that table: the line
// editor's two shapes, the user's own cursor given back at the end, and a
// cursor colour where the emulator would draw the cursor in the page's
// black. Pure, so every terminal type can be checked without one; what each
// emulator was seen to do: docs/terminal_facts.md.

#include <optional>
#include <string>
#include <string_view>

namespace terminals::curses {

// Features a terminal takes whatever its entry says.
struct TerminalFeatures {
    // DECSCUSR (ESC [ n SP q): underline, block and bar, and 0 for the
    // user's configured shape.
    bool cursorStyles = false;
    // DECSCUSR 0 is a blinking block here, as on DEC's terminals, not the
    // configured shape; the emulator's own default is a steady block (2).
    // Seen in xterm 379 and rxvt-unicode 9.30.
    bool zeroIsBlinkingBlock = false;
    // The cursor is drawn in the emulator's default foreground unless it is
    // given a colour (OSC 12, which takes a palette number too); there is
    // no sequence that gives the user's colour back (OSC 112).
    bool cursorInDefaultForeground = false;
    friend bool operator==(const TerminalFeatures&, const TerminalFeatures&) = default;
};

// The features of the terminal type named; none for a name the table does
// not know (linux, vt100, dumb, screen among them). A name counts when it is
// a table entry or begins with one and a '-' (xterm-256color is xterm's).
TerminalFeatures knownFeatures(std::string_view terminalName);

// The cursor styles the terminal's entry has: Ss expanded for the
// underline's and the half block's style numbers, and Se. Empty where the
// entry lacks them.
struct EntryCursorStyles {
    std::string underline;
    std::string halfBlock;
    std::string reset;
};

// What the environment tells of the emulator's colours: the default
// foreground's palette number from COLORFGBG ("0;default;15"), which
// rxvt-unicode and konsole set for their child; nothing where it names no
// palette colour.
std::optional<int> defaultForegroundOf(const char* colorFgBg);

// The terminal the program runs on, as its environment names it.
struct TerminalIdentity {
    std::string_view name;                 // TERM
    std::optional<int> defaultForeground;  // defaultForegroundOf(COLORFGBG)
    // xterm itself, which sets XTERM_VERSION for its child, rather than one
    // of the emulators that set TERM=xterm-256color too (VTE's and
    // konsole's set variables of their own, also when started from xterm).
    bool xterm = false;
};
bool isXtermItself(const char* xtermVersion, const char* vteVersion, const char* konsoleVersion);

// The bytes for the cursor, each empty where nothing is sent. Without the
// shapes' bytes the shapes differ by visibility alone (cnorm, cvvis).
struct CursorBytes {
    std::string underline;    // overwrite mode's cursor
    std::string halfBlock;    // insert mode's cursor
    std::string styleReset;   // the user's own shape back, at every end and stop
    std::string colour;       // a cursor that shows on the page's black, while the program runs
    std::string colourReset;  // the emulator's cursor colour back, at every end and stop
    friend bool operator==(const CursorBytes&, const CursorBytes&) = default;
};

// Ss and Se where the entry has both, else DECSCUSR where the table knows
// the terminal takes it. Either way a shape changed by DECSCUSR is given
// back as the user configured it (ESC [ 0 SP q), not as Se's fixed style,
// except where 0 is a blinking block: there the emulator's default steady
// block comes back (xterm's Se). An Se of another kind is kept. The colour
// is set only where the terminal would draw the cursor in a black
// foreground on the page's black cells.
CursorBytes cursorBytes(const TerminalIdentity& terminal, const EntryCursorStyles& entry);

// Whether the bytes are one DECSCUSR sequence, ESC [ digits SP q.
bool isCursorStyleSequence(std::string_view bytes);

}  // namespace terminals::curses
