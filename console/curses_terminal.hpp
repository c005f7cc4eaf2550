#pragma once
// The real terminal through ncurses: the screen model painted on explicit
// colour pairs at the terminal's top left, keys read in raw mode and turned
// into PC key texts, and every terminal mode undone on the way out.
// The ncurses and terminal behaviour it relies on: docs/terminal_facts.md.

#include <csignal>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cell.hpp"
#include "colour_mapping.hpp"
#include "key_decoding.hpp"
#include "key_translation.hpp"
#include "terminal.hpp"

namespace console {

// The undo steps of the start-up, run last-in, first-out. A step that fails
// does not stop the ones after it. Whatever is left runs on destruction.
class RestoreSteps {
public:
    RestoreSteps() = default;
    RestoreSteps(const RestoreSteps&) = delete;
    RestoreSteps& operator=(const RestoreSteps&) = delete;
    ~RestoreSteps() { runAll(); }

    void add(std::function<void()> undo) { steps_.push_back(std::move(undo)); }
    void runAll() noexcept;

private:
    std::vector<std::function<void()>> steps_;
};

// The signals that end a program from outside (under raw mode Ctrl+C and
// Ctrl+\ are keys, not signals).
// Catches them without SA_RESTART, so that a blocking read returns, and with
// handlers that only note the signal. Signals the parent left ignored stay
// ignored. Must run before curses starts, which then leaves them alone.
void catchEndingSignals(RestoreSteps& restore);
// The ending signal caught so far, 0 when none.
int caughtSignal();
// Blocks the ending signals and SIGWINCH from now on and returns the mask
// under which they may arrive: only while waiting for a key. Registers the
// restore of the previous mask.
sigset_t blockSignalsOutsideWaits(RestoreSteps& restore);
// Ends the process by the signal with its default action, as if uncaught.
[[noreturn]] void reraiseWithDefaultAction(int signal);

// The terminal's cursor-style capabilities (terminfo's Ss and Se, which
// xterm, tmux and most emulators have): both set, or neither.
struct CursorStyles {
    const char* set = nullptr;    // Ss: the style numbered by its parameter
    const char* reset = nullptr;  // Se: the terminal's own style
};

// What curses found out about the terminal at start-up.
struct CursesStart {
    ColourSupport colours;
    CursorStyles cursorStyles;
    std::vector<KeyCodeScan> extendedKeys;
    // The signal mask to wait for keys under: the ending signals and SIGWINCH
    // are blocked everywhere else and let in only while the wait blocks.
    sigset_t waitMask;
};

// Starts curses on stdin/stdout: raw keyboard, no echo, keypad, a short Esc
// delay, the PC palette on colour pairs, and no alternate screen, so that the
// last screen stays visible after the end. Registers the undo steps. On a
// terminal it cannot draw on, `start` is empty and `problem` says why.
struct CursesStartResult {
    std::optional<CursesStart> start;
    std::string problem;
};
CursesStartResult startCurses(RestoreSteps& restore);

// The Terminal on the running curses screen. While the window is smaller
// than 80x25 it shows a notice instead of the page and holds the keys typed
// meanwhile, in order, until the window is large enough again.
class CursesTerminal final : public Terminal {
public:
    // curses must be running (startCurses).
    explicit CursesTerminal(CursesStart start);

    void present(const ScreenImage& image) override;
    std::optional<Key> pollKey() override;
    Key waitForKey() override;
    void beep() override;
    void discardTypedAhead() override;

private:
    enum class Wait { No, Yes };
    // One key, or nothing when no key is waiting (Wait::No). Throws
    // ProgramEnds when an ending signal was caught.
    std::optional<Key> nextKey(Wait wait);
    // Blocks until input arrives or a signal is delivered.
    void waitForInputOrSignal();
    // Ends the key the decoder has begun once no more input comes in time.
    void finishBegunKey();
    void repaintAll();
    void paintChangedCells(const Grid& before, const Grid& after);
    void paintAllCells(const Grid& grid);
    void placeCursor(const ScreenImage& image);
    void showCursor(CursorShape shape);
    void showEnlargeNotice();

    ColourSupport colours_;
    CursorStyles cursorStyles_;
    std::vector<KeyCodeScan> extendedKeys_;
    KeyDecoder keyDecoder_{extendedKeys_};
    std::deque<Key> decodedKeys_;  // read off the terminal, not yet taken
    bool waitedForRestOfKey_ = false;
    sigset_t waitMask_;
    std::optional<ScreenImage> shown_;  // the last image presented
    bool noticeShown_ = false;          // the window is too small and says so
    std::optional<CursorShape> cursorShown_;
    std::deque<Key> heldKeys_;  // keys read while the window was too small
};

}  // namespace console
