#include "terminals/curses/curses_terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "console/keys.hpp"
#include "console/program_end.hpp"
#include "terminals/curses/curses_capability.hpp"
#include "terminals/curses/posix_files.hpp"
#include "terminals/curses/terminal_signals.hpp"

namespace terminals::curses {

using namespace console;
using namespace shared;

namespace {

constexpr std::size_t kReadSize = 4096;  // bytes of keyboard input one read takes
// Cancels an escape sequence the terminal may be in the middle of, when an
// ending signal cut the output short.
constexpr char kCancelSequence = '\030';

// Curses' cursor visibility for each shape, where the terminal has no
// cursor styles: the normal cursor and the very visible one.
constexpr int cursorVisibility(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hidden: return 0;
        case CursorShape::Underline: return 1;
        case CursorShape::HalfBlock: return 2;
    }
    return 0;
}

bool isCapability(const char* string) {
    return string != nullptr && string != reinterpret_cast<char*>(-1);
}

std::string terminalTypeName() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

// A terminfo string capability without its padding ("$<5>"), or empty where
// the entry has none. These bytes are written without tputs, after curses
// has ended or from a signal handler; the delays mean nothing to a terminal
// emulator.
std::string capability(const char* value) {
    if (!isCapability(value)) return {};
    std::string bytes = value;
    for (std::size_t at = bytes.find("$<"); at != std::string::npos; at = bytes.find("$<", at)) {
        const std::size_t end = bytes.find('>', at);
        if (end == std::string::npos) break;
        bytes.erase(at, end + 1 - at);
    }
    return bytes;
}

// Ss expanded for the two shapes, and Se, where the entry has both.
EntryCursorStyles entryCursorStyles() {
    const char* set = tigetstr("Ss");
    const char* reset = tigetstr("Se");
    if (!isCapability(set) || !isCapability(reset)) return {};
    const auto style = [set](CursorShape shape) {
        return capability(
            tparm(const_cast<char*>(set), cursorStyleNumber(shape), 0, 0, 0, 0, 0, 0, 0, 0));
    };
    return {style(CursorShape::Underline), style(CursorShape::HalfBlock), capability(reset)};
}

std::string cursorTo(int row, int column) {
    return capability(tparm(cursor_address, row, column, 0, 0, 0, 0, 0, 0, 0));
}

// Column 1 of the row below row (1-based); below row 25 of a 25-row window
// the line feed scrolls, so the shell gets a fresh line.
std::string belowRowMove(int row) { return cursorTo(row - 1, 0) + "\n"; }

// What gives the user's own cursor back: its shape and its colour.
std::string userCursor(const CursorBytes& cursor) { return cursor.styleReset + cursor.colourReset; }

// What an ending signal writes before the cursor move: endwin's undoing of
// attributes, cursor visibility and keypad mode, and the user's own cursor.
std::string undoOutputModes(const CursorBytes& cursor) {
    return kCancelSequence + capability(exit_attribute_mode) + capability(cursor_normal) +
           capability(keypad_local) + userCursor(cursor);
}

// The size the terminal reports now; 0 where it reports none.
WindowSize reportedWindowSize() {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_row, size.ws_col};
}

// Sets an environment variable for a while, and puts it back as it was.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, int value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        setenv(name, std::to_string(value).c_str(), 1);
    }
    EnvironmentValue(const EnvironmentValue&) = delete;
    EnvironmentValue& operator=(const EnvironmentValue&) = delete;
    ~EnvironmentValue() {
        if (before_) {
            setenv(name_, before_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> before_;
};

// newterm takes its size from LINES and COLUMNS where they are set, else from
// the terminal. Set to the part of the window curses is told, they keep a
// stale value a shell exported from deciding, and a huge window from costing
// curses its copies of every cell.
SCREEN* startScreenSized(WindowSize reported) {
    if (reported.height <= 0 || reported.width <= 0) return newterm(nullptr, stdout, stdin);
    const WindowSize usable = usableWindowSize(reported);
    const EnvironmentValue rowsSetting("LINES", usable.height);
    const EnvironmentValue columnsSetting("COLUMNS", usable.width);
    return newterm(nullptr, stdout, stdin);
}

void tellCursesTheSize(WindowSize window) {
    const WindowSize usable = usableWindowSize(window);
    if (usable.height != LINES || usable.width != COLS) resize_term(usable.height, usable.width);
}

// Through stdout's own buffer, as putp writes, flushed at once: it stays in
// order with what curses sends.
void writeToTerminal(const std::string& bytes) {
    std::fputs(bytes.c_str(), stdout);
    std::fflush(stdout);
}

// vidputs' output: stdout, like putp's.
int putByte(int byte) { return std::putchar(byte); }

// Puts the terminal's attributes and colours back to its own, and tells
// curses so; from whatever curses believed they were (after SIGSTOP the
// terminal may hold anything), at least the step to normal is sent.
void resetAttributes() {
    vidputs(A_BOLD, putByte);
    vidputs(A_NORMAL, putByte);
    std::fflush(stdout);
}

// A row of cells has no padding, so rows compare as bytes: a key typed at a
// prompt changes one or two rows of the 25.
static_assert(std::has_unique_object_representations_v<Cell>);
bool sameRow(const Row& a, const Row& b) { return std::memcmp(a.data(), b.data(), sizeof a) == 0; }

// Turns the terminal's flow control off at once, without waiting for output
// to drain: a Ctrl+S typed ahead may have stopped the output already, and
// turning IXON off starts it again (one the kernel was still looking at as
// the modes changed is the output guard's).
void stopFlowControl(const termios& modes) {
    termios withoutFlowControl = modes;
    withoutFlowControl.c_iflag &= ~tcflag_t(IXON);
    tcsetattr(STDOUT_FILENO, TCSANOW, &withoutFlowControl);
}

chtype cellLook(const Cell& cell, ColourSupport support) {
    const CellColours colours = cellColours(cell.foreground, cell.background, support);
    const char shown = colours.hideCharacter ? ' ' : shownCharacter(cell.character);
    chtype look = static_cast<unsigned char>(shown) | COLOR_PAIR(colours.pair);
    if (colours.bold) look |= A_BOLD;
    if (colours.reverse) look |= A_REVERSE;
    return look;
}

// Leaves the alternate screen that newterm's first refresh entered and makes
// sure curses never enters it again, so the last screen stays in the
// terminal's normal screen after the end.
void stayOnNormalScreen() {
    refresh();
    if (exit_ca_mode != nullptr) putp(exit_ca_mode);
    std::fflush(stdout);
    enter_ca_mode = nullptr;
    exit_ca_mode = nullptr;
    clearok(curscr, TRUE);
}

// The key sequences of the terminal's entry, each with its key.
std::vector<KeySequence> entryKeySequences() {
    return keySequencesOfEntry([](const std::string& name) -> const char* {
        const char* sequence = tigetstr(name.c_str());
        return isCapability(sequence) ? sequence : nullptr;
    });
}

// Milliseconds on the steady clock, the time the key reader is given.
KeyReader::Time readerTime() {
    return std::chrono::duration_cast<KeyReader::Time>(
        std::chrono::steady_clock::now().time_since_epoch());
}

// Pair 0 stays the terminal's default colours (so endwin leaves the bottom
// row alone); the palette's pairs come after it.
ColourSupport startColours() {
    if (!has_colors() || start_color() == ERR) return {};
    use_default_colors();
    const ColourSupport support{COLORS, COLOR_PAIRS};
    const int lastPair = palettePairCount(support);
    for (int fg = 0; fg < 16; ++fg) {
        for (int bg = 0; bg < 8; ++bg) {
            const CellColours colours = cellColours(fg, bg, support);
            if (colours.pair > 0 && colours.pair <= lastPair) {
                init_pair(colours.pair, colours.terminalForeground, colours.terminalBackground);
            }
        }
    }
    return support;
}

}  // namespace

CursesStartResult startCurses(RestoreSteps& restore, const StartSeams& seams) {
    termios modes{};
    const bool modesRead = tcgetattr(STDOUT_FILENO, &modes) == 0;
    const WindowSize reported = reportedWindowSize();
    // The user's character set, so that a character beyond ASCII is read as
    // one key; the rest of the locale stays C, which number reading needs.
    std::setlocale(LC_CTYPE, "");
    CursesStart start;
    if (modesRead) {
        // Before anything changes the modes: an ending signal from here on
        // puts them back. The restore step runs after endwin, which puts
        // back the modes newterm found, flow control already off.
        prepareEmergencyRestore(STDOUT_FILENO, modes);
        restore.add([modes] { tcsetattr(STDOUT_FILENO, TCSANOW, &modes); });
        stopFlowControl(modes);
        guardOutputFlow();
        start.shellModes = modes;
    }
    SCREEN* screen = startScreenSized(reported);
    if (screen == nullptr) {
        return {std::nullopt, "unknown terminal type \"" + terminalTypeName() + "\" (check TERM)"};
    }
    // newterm has written nothing yet; the keyboard's modes come before the
    // first byte.
    raw();
    noecho();
    nonl();
    if (seams.afterModesChange) seams.afterModesChange();
    // endwin undoes keypad transmit and the cursor's visibility.
    restore.add([screen] {
        endwin();
        delscreen(screen);
    });
    if (cursor_address == nullptr) {
        return {std::nullopt,
                "terminal type \"" + terminalTypeName() + "\" cannot place the cursor"};
    }

    // Before any output, so that an ending signal from here on finds what
    // it needs to undo it. A terminal entry whose bytes do not fit the room
    // the signal handler has is refused rather than restored in part.
    const std::string type = terminalTypeName();
    const TerminalIdentity identity{type,
                                    defaultForegroundOf(std::getenv("COLORFGBG")),
                                    isXtermItself(std::getenv("XTERM_VERSION"),
                                                  std::getenv("VTE_VERSION"),
                                                  std::getenv("KONSOLE_VERSION"))};
    const CursorBytes cursor = cursorBytes(identity, entryCursorStyles());
    try {
        for (int row = 1; row <= kRows; ++row) prepareEndCursorMove(row, belowRowMove(row));
        prepareEmergencyOutput(undoOutputModes(cursor));
    } catch (const std::length_error& tooLong) {
        return {std::nullopt, "terminal type \"" + terminalTypeName() + "\": " + tooLong.what()};
    }

    // A dimension the terminal leaves at 0 takes the one curses found.
    start.window = effectiveWindowSize(reported, {LINES, COLS});
    tellCursesTheSize(start.window);
    start.colours = startColours();
    stayOnNormalScreen();
    keypad(stdscr, TRUE);
    // The keys are read and handled here before a paint; curses' own look at
    // the keyboard during a refresh would only cut a paint short, and leave
    // its rest to a refresh that may not come before the program waits.
    typeahead(-1);
    start.keySequences = entryKeySequences();
    const int cursorBefore = curs_set(0);
    if (cursorBefore != ERR) restore.add([cursorBefore] { curs_set(cursorBefore); });
    start.cursor = cursor;
    // The user's own cursor comes back before the visibility.
    if (!userCursor(cursor).empty()) {
        restore.add([cursor] { writeToTerminal(userCursor(cursor)); });
    }
    writeToTerminal(cursor.colour);
    def_prog_mode();  // the modes a continue after a stop puts back
    return {std::move(start), {}};
}

// startCurses has hidden the cursor.
CursesTerminal::CursesTerminal(CursesStart start)
    : colours_(start.colours),
      cursor_(std::move(start.cursor)),
      keys_(std::move(start.keySequences), start.escapeDelay),
      window_(start.window),
      shellModes_(start.shellModes),
      cursorShown_(CursorShape::Hidden) {}

// Keys read already are handled before the page is painted: a paste costs
// a paint for each read, not for each key. Whatever the program drew shows
// once it has no key left to handle (nextKey), and at the end.
void CursesTerminal::present(const ScreenImage& image) {
    unpainted_ = image;
    if (!holdsWholeKey()) showLastImage();
}

void CursesTerminal::showLastImage() {
    if (!unpainted_) return;
    ScreenImage image = std::move(*unpainted_);
    unpainted_.reset();
    switch (page_.paintFor(image, window_)) {
        case Paint::Nothing: page_.shows(std::move(image)); return;
        case Paint::Notice:
            page_.shows(std::move(image));
            showEnlargeNotice();
            return;
        case Paint::Page:
            page_.shows(std::move(image));
            repaintAll();
            return;
        case Paint::Changes: break;
    }
    paintChangedCells(page_.image()->grid, image.grid);
    page_.shows(std::move(image));
    placeCursor(*page_.image());
    std::fflush(stdout);  // bells before the change, as they came
    refresh();
    setEndCursorRow(page_.endRow());
}

void CursesTerminal::paintChangedCells(const Grid& before, const Grid& after) {
    for (int row = 0; row < kRows; ++row) {
        if (sameRow(before[row], after[row])) continue;
        for (int column = 0; column < kColumns;) {
            if (before[row][column] == after[row][column]) {
                ++column;
                continue;
            }
            const int first = column;
            std::array<chtype, kColumns + 1> run{};  // ends in 0, as curses wants
            for (; column < kColumns && !(before[row][column] == after[row][column]); ++column) {
                run[column - first] = cellLook(after[row][column], colours_);
            }
            mvaddchnstr(row, first, run.data(), column - first);
        }
    }
}

void CursesTerminal::paintAllCells(const Grid& grid) {
    for (int row = 0; row < kRows; ++row) {
        std::array<chtype, kColumns + 1> line{};
        for (int column = 0; column < kColumns; ++column) {
            line[column] = cellLook(grid[row][column], colours_);
        }
        mvaddchnstr(row, 0, line.data(), kColumns);
    }
}

void CursesTerminal::placeCursor(const ScreenImage& image) {
    move(std::clamp(image.cursorRow, 1, kRows) - 1,
         std::clamp(image.cursorColumn, 1, kColumns) - 1);
    showCursor(image.cursor);
}

// With cursor styles the visible shapes differ by style; without, by
// visibility, which many terminals show alike.
void CursesTerminal::showCursor(CursorShape shape) {
    if (cursorShown_ == shape) return;
    const std::string& style =
        shape == CursorShape::HalfBlock ? cursor_.halfBlock : cursor_.underline;
    if (shape == CursorShape::Hidden || style.empty()) {
        curs_set(cursorVisibility(shape));
    } else {
        curs_set(1);
        writeToTerminal(style);
    }
    cursorShown_ = shape;
}

// On a cleared window, in light grey on black like the page's own text.
void CursesTerminal::showEnlargeNotice() {
    erase();
    const std::vector<std::string> notice = windowNoticeLines(window_);
    for (std::size_t row = 0; row < notice.size(); ++row) {
        for (std::size_t column = 0; column < notice[row].size(); ++column) {
            const Cell cell{notice[row][column], 7, 0};
            mvaddch(static_cast<int>(row), static_cast<int>(column), cellLook(cell, colours_));
        }
    }
    showCursor(CursorShape::Hidden);
    refresh();
    page_.noticeShown(notice.size());
    setEndCursorRow(page_.endRow());
}

void CursesTerminal::repaintAll() {
    if (page_.repaintFor(window_) == Paint::Notice) {
        showEnlargeNotice();
        return;
    }
    page_.pageShown();
    erase();
    if (page_.image()) {
        paintAllCells(page_.image()->grid);
        placeCursor(*page_.image());
    }
    refresh();
    setEndCursorRow(page_.endRow());
}

std::string CursesTerminal::endCursorMove(EndCursor where) const {
    const EndPosition end = page_.endPosition(where);
    return cursorTo(end.row - 1, end.column - 1) + (end.lineFeed ? "\n" : "");
}

// The size as the terminal reports it now; curses is told the part the page
// can use, and the next refresh clears the whole window.
void CursesTerminal::applyWindowSize() {
    window_ = effectiveWindowSize(reportedWindowSize(), window_);
    tellCursesTheSize(window_);
    clearok(curscr, TRUE);
}

bool CursesTerminal::takesKey(const Key& key) {
    switch (page_.keyUse(key, isStopKey(key))) {
        case KeyUse::Take: return true;
        case KeyUse::Break: endProgram(0);
        case KeyUse::Refuse: break;
    }
    ::beep();
    return false;
}

bool CursesTerminal::isStopKey(const Key& key) const {
    return key == charKey(ascii::CtrlZ) && stopAllowed();
}

bool CursesTerminal::holdsWholeKey() const {
    return (!page_.noticeShowing() && !heldKeys_.empty()) || keys_.holdsWholeKey();
}

// All the keyboard holds in one read, as many bytes as have come; it is not
// read while it holds nothing, so the read itself never waits.
bool CursesTerminal::readAvailable() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0) return false;
    std::array<char, kReadSize> bytes{};
    const ssize_t count = read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count <= 0) return false;
    keys_.add(std::string_view(bytes.data(), static_cast<std::size_t>(count)), readerTime());
    return true;
}

// A key begun but not whole stays in the reader for the next read.
void CursesTerminal::holdTypedAhead() {
    while (readAvailable()) {
    }
    for (std::optional<Key> key; (key = keys_.next(readerTime()));) {
        if (takesKey(*key)) heldKeys_.push_back(std::move(*key));
    }
}

// The notes are flags the handlers set: reading them costs nothing, so they
// are looked at before every key, also while the program only polls.
void CursesTerminal::attendToSignals() {
    if (takeStopNote()) suspend();
    // A stop by SIGSTOP cannot be caught: the modes may have changed meanwhile.
    if (takeContinueNote()) comeBackAfterStop();
    if (takeResizeNote()) {
        holdTypedAhead();  // typed before the change, they keep their place
        applyWindowSize();
        repaintAll();
    }
}

// The terminal is left as at the end while the program is stopped; the keys
// it held are read first, so that neither the shell nor the stop loses them.
void CursesTerminal::suspend() {
    if (!stopAllowed()) return;
    holdTypedAhead();
    showLastImage();
    leaveForStop();
    stopProcess();
    comeBackAfterStop();
}

// As the end leaves the terminal, but with curses still running: after
// endwin the next refresh would enter the alternate screen again (ncurses
// resumes from its own copy of the terminal's entry), and every end after
// that would leave the page behind on it.
void CursesTerminal::leaveForStop() {
    const std::string move = endCursorMove(EndCursor::BelowPage);
    vidputs(A_NORMAL, putByte);
    std::fflush(stdout);
    curs_set(1);
    keypad(stdscr, FALSE);
    writeToTerminal(userCursor(cursor_));
    writeToTerminal(move);
    if (shellModes_) tcsetattr(STDOUT_FILENO, TCSANOW, &*shellModes_);
    terminalRestored();  // the shell's while stopped: an ending signal only ends
}

// The program's modes and keypad transmit come back, then the page in full,
// in the size the window has now, with the cursor's shape sent again. Flow
// control goes off with the modes, so the output guard watches the writes.
void CursesTerminal::comeBackAfterStop() {
    terminalTakenBack();
    reset_prog_mode();
    guardOutputFlow();
    keypad(stdscr, TRUE);
    resetAttributes();
    curs_set(1);
    curs_set(0);
    writeToTerminal(cursor_.colour);
    cursorShown_ = CursorShape::Hidden;
    applyWindowSize();
    repaintAll();
}

// Before a key begun is judged by its time, whatever has come since is read:
// its rest may be among it. While a key is begun (a lone Esc, part of a
// sequence or of a character), a poll waits for its rest as a wait does, at
// most until the escape delay has passed since its last byte: an Esc typed
// ahead of busy work then meets the work's first poll, and a key split by a
// slow line stays one key. With nothing begun a poll never waits; a wait
// sleeps until input or a signal.
std::optional<Key> CursesTerminal::nextKey(Wait wait) {
    for (;;) {
        attendToSignals();
        if (!keys_.holdsWholeKey() && readAvailable()) continue;
        if (std::optional<Key> key = takeQueuedKey()) {
            if (isStopKey(*key)) {
                suspend();
                continue;
            }
            return key;
        }
        showLastImage();
        std::fflush(stdout);  // the bells
        const std::optional<KeyReader::Time> deadline = keys_.deadline();
        if (wait == Wait::No && !deadline) return std::nullopt;
        int timeoutMs = -1;
        if (deadline) {
            timeoutMs = static_cast<int>(
                std::max<KeyReader::Time::rep>(0, (*deadline - readerTime()).count()));
        }
        // A hung-up terminal: no key will ever come.
        if (!waitForInputOrSignal(STDIN_FILENO, timeoutMs)) endBySignal(SIGHUP);
    }
}

// Keys held back while the notice showed come first, then those read since.
std::optional<Key> CursesTerminal::takeQueuedKey() {
    if (!page_.noticeShowing() && !heldKeys_.empty()) {
        Key key = std::move(heldKeys_.front());
        heldKeys_.pop_front();
        return key;
    }
    for (std::optional<Key> key; (key = keys_.next(readerTime()));) {
        if (takesKey(*key)) return key;
    }
    return std::nullopt;
}

std::optional<Key> CursesTerminal::pollKey() { return nextKey(Wait::No); }

Key CursesTerminal::waitForKey() { return *nextKey(Wait::Yes); }

// The bell goes out with the next output or before the program next waits
// or finds no key, so that a long paste of refused keys does not cost a
// write for each.
void CursesTerminal::beep() {
    if (isCapability(bell)) {
        putp(bell);
    } else {
        ::beep();  // curses flashes the screen instead
    }
}

void CursesTerminal::discardTypedAhead() {
    showLastImage();
    std::fflush(stdout);  // the bells, before the pause
    napms(kTypedAheadPauseMs);
    flushinp();
    keys_.reset();
    heldKeys_.clear();
}

const ProgramFiles& CursesTerminal::programFiles() const { return posixProgramFiles(); }

}  // namespace terminals::curses
