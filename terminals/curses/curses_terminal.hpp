#pragma once
// The real terminal through ncurses: the screen model painted on explicit
// colour pairs at the terminal's top left, keys read in raw mode and turned
// into PC key texts, and every terminal mode undone on the way out. The
// ncurses and terminal behaviour this relies on: docs/terminal_facts.md.

#include <termios.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/cell.hpp"
#include "console/terminal.hpp"
#include "terminals/curses/colour_mapping.hpp"
#include "terminals/curses/key_reader.hpp"
#include "terminals/curses/terminal_features.hpp"
#include "terminals/shared/page_state.hpp"
#include "terminals/shared/restore_steps.hpp"
#include "terminals/shared/window_size.hpp"

namespace terminals::curses {

using console::CursorShape;
using console::Grid;
using console::Key;
using console::ProgramFiles;
using console::ScreenImage;
using console::Terminal;
using shared::RestoreSteps;
using shared::WindowSize;

// What curses found out about the terminal at start-up.
struct CursesStart {
    ColourSupport colours;
    CursorBytes cursor;  // the cursor's shapes and colour, and the user's own back
    std::vector<KeySequence> keySequences;  // the keys of the terminal's entry
    WindowSize window;                      // as the terminal reports it
    std::optional<termios> shellModes;      // the modes before the start, for a stop
    // How long a key begun waits for its rest; a test may lengthen it.
    KeyReader::Time escapeDelay = KeyReader::kEscapeDelay;
};

// Starts curses on stdin/stdout: raw keyboard without flow control, no echo,
// keypad, a short Esc delay, the PC palette on colour pairs, and no alternate
// screen, so that the last screen stays visible after the end. The modes are
// set before the first byte is written, and an ending signal puts them back
// from before the first change on. Registers the undo steps and prepares what
// an ending signal writes. catchTerminalSignals has run. On a terminal it
// cannot draw on, `start` is empty and `problem` says why.
struct CursesStartResult {
    std::optional<CursesStart> start;
    std::string problem;
};
// Where a test can step into the start-up.
struct StartSeams {
    std::function<void()> afterModesChange;  // right after curses has set the keyboard's modes
};
CursesStartResult startCurses(RestoreSteps& restore, const StartSeams& seams = {});

// The Terminal on the running curses screen. While the window is smaller
// than 80x25 it shows a notice instead of the page; keys typed meanwhile
// sound the bell and are dropped, except Ctrl+C, which ends the program.
// Keys typed before the window became too small, or before a stop, are
// kept in order. Ctrl+Z stops the program as SIGTSTP does, at the notice
// too; where SIGTSTP was ignored at the start, it is a key like any other.
// A stop leaves the terminal as the end does, and the continue brings the
// page back as it was, on the normal screen. pollKey waits only for the rest
// of a key begun (a lone Esc, part of a sequence), at most until the escape
// delay has passed since its last byte; otherwise it never waits.
class CursesTerminal final : public Terminal {
public:
    // curses must be running (startCurses).
    explicit CursesTerminal(CursesStart start);
    CursesTerminal(const CursesTerminal&) = delete;
    CursesTerminal& operator=(const CursesTerminal&) = delete;
    CursesTerminal(CursesTerminal&&) = delete;
    CursesTerminal& operator=(CursesTerminal&&) = delete;

    void present(const ScreenImage& image) override;
    std::optional<Key> pollKey() override;
    Key waitForKey() override;
    void beep() override;
    void discardTypedAhead() override;
    const ProgramFiles& programFiles() const override;

    // Paints the image presented last, where keys read ahead held it back;
    // the end calls it before curses ends.
    void showLastImage();

    // The bytes that put the cursor there; written once curses has ended.
    std::string endCursorMove(terminals::shared::EndCursor where) const;

private:
    enum class Wait { No, Yes };
    // One key, or nothing when no key is waiting (Wait::No). Throws
    // ProgramEnds for Ctrl+C at the notice and for a hung-up terminal.
    std::optional<Key> nextKey(Wait wait);
    // A key read earlier that goes to the program, if there is one.
    std::optional<Key> takeQueuedKey();
    // Whether a key read already is whole, for the program to handle next.
    bool holdsWholeKey() const;
    // Whether a key read now goes to the program; at the notice it does not.
    bool takesKey(const Key& key);
    bool isStopKey(const Key& key) const;
    // Reads what the keyboard holds now; false when it holds nothing.
    bool readAvailable();
    void attendToSignals();
    // Reads the keys the terminal holds into heldKeys_.
    void holdTypedAhead();
    void suspend();
    void leaveForStop();
    void comeBackAfterStop();
    void applyWindowSize();
    void repaintAll();
    void paintChangedCells(const Grid& before, const Grid& after);
    void paintAllCells(const Grid& grid);
    void placeCursor(const ScreenImage& image);
    void showCursor(CursorShape shape);
    void showEnlargeNotice();

    ColourSupport colours_;
    CursorBytes cursor_;
    KeyReader keys_;
    WindowSize window_;
    std::optional<termios> shellModes_;
    terminals::shared::PageState page_;     // the last image painted, or the notice
    std::optional<ScreenImage> unpainted_;  // presented since, not painted yet
    std::optional<CursorShape> cursorShown_;
    std::deque<Key> heldKeys_;  // keys read ahead of the program
};

}  // namespace terminals::curses
