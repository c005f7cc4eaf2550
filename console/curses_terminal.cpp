#include "curses_terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "curses_capability.hpp"
#include "program_end.hpp"

namespace console {
namespace {

constexpr int kEscapeDelayMs = 25;    // a lone Esc acts within 50 ms
constexpr int kTypedAheadPauseMs = 300;
constexpr std::string_view kEnlargeNotice = "Please enlarge the window to 80x25";

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// The one piece of state a signal handler may write; everything else learns
// of the signal by reading it between reads of the keyboard.
volatile std::sig_atomic_t gCaughtSignal = 0;

extern "C" void noteEndingSignal(int signal) { gCaughtSignal = signal; }

// The sequences xterm sends for the PC's keys; tmux sends them too, whatever
// TERM says inside it. Where the terminfo entry leaves one undefined (xterm's
// entry inside tmux: Home and End; vt100: F5-F12, Ins, Del, PgUp, PgDn;
// linux: F1-F4; tmux's and screen's: the keypad) or binds it to a code that
// stands for no PC key (xterm's: the keypad's digits and operators), it is
// taught to curses, so that the key does not arrive as Esc and a few
// characters (of which Esc erases the line being typed).
struct KeySequence {
    const char* sequence;
    int code;  // a curses key code, or a character
};
constexpr KeySequence kXtermKeySequences[] = {
    {"\033OP", KEY_F(1)},    {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},
    {"\033OS", KEY_F(4)},    {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
    {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
    {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
    {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[H", KEY_HOME},
    {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},     {"\033[5~", KEY_PPAGE},
    {"\033[6~", KEY_NPAGE},  {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},
    {"\033[C", KEY_RIGHT},   {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},
    {"\033OB", KEY_DOWN},    {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},
    // The keypad in application mode, which keypad transmit turns on: the
    // PC keypad with NumLock off, its Enter the ENTER key, its operators
    // their characters.
    {"\033OM", KEY_ENTER},   {"\033Oj", '*'},         {"\033Ok", '+'},
    {"\033Ol", ','},         {"\033Om", '-'},         {"\033Oo", '/'},
    {"\033OX", '='},         {"\033Ow", KEY_A1},      {"\033Ox", KEY_UP},
    {"\033Oy", KEY_A3},      {"\033Ot", KEY_LEFT},    {"\033Ou", KEY_B2},
    {"\033Ov", KEY_RIGHT},   {"\033Oq", KEY_C1},      {"\033Or", KEY_DOWN},
    {"\033Os", KEY_C3},      {"\033Op", KEY_IC},      {"\033On", KEY_DC},
    {"\033OE", KEY_B2},
};

// Key codes for sequences we define ourselves: far above the codes curses
// hands out for terminfo's extended keys, and within the 16 bits it keeps.
constexpr int kFirstOwnKeyCode = 0x2000;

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

// The cursor style (DECSCUSR's numbers, as terminfo's Ss takes them) for
// each visible shape: an underline for overwrite, a block for insert, both
// blinking as on the PC.
constexpr int kBlinkingBlockStyle = 1;
constexpr int kBlinkingUnderlineStyle = 3;
constexpr int cursorStyle(CursorShape shape) {
    return shape == CursorShape::HalfBlock ? kBlinkingBlockStyle : kBlinkingUnderlineStyle;
}

bool isCapability(const char* string) { return string != nullptr && string != reinterpret_cast<char*>(-1); }

// putp goes through stdout's own buffer, not curses' output: flushed at
// once, it stays in order with what curses sends.
void sendCapability(const char* string) {
    if (string == nullptr) return;
    putp(string);
    std::fflush(stdout);
}

// Ss and Se, and the restore of the terminal's own style at the end.
CursorStyles lookUpCursorStyles(RestoreSteps& restore) {
    const char* set = tigetstr("Ss");
    const char* reset = tigetstr("Se");
    if (!isCapability(set) || !isCapability(reset)) return {};
    restore.add([reset] { sendCapability(reset); });
    return {set, reset};
}

std::string terminalTypeName() {
    const char* type = std::getenv("TERM");
    return type != nullptr ? type : "";
}

bool windowLargeEnough() { return LINES >= kRows && COLS >= kColumns; }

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

// Binds the sequence to the code where the entry leaves it undefined or
// binds it to a code that stands for no PC key; `known` holds the extended
// keys found so far.
bool teachKey(const char* sequence, int code, std::span<const KeyCodeScan> known) {
    const int bound = key_defined(sequence);
    if (bound < 0) return false;  // the start of a longer sequence the entry defines
    if (bound > 0 && translateKey(bound, known) != scanKey(kUnknownScanCode)) return false;
    return define_key(sequence, code) == OK;
}

void defineMissingKeys(std::span<const KeyCodeScan> extendedKeys) {
    for (const KeySequence& key : kXtermKeySequences) teachKey(key.sequence, key.code, extendedKeys);
}

// The codes the extended keys come with: terminfo's where it names them,
// codes of our own for the xterm sequences it leaves without a meaning.
std::vector<KeyCodeScan> lookUpExtendedKeys() {
    std::vector<KeyCodeScan> found;
    for (const ExtendedKeyName& key : kExtendedKeyNames) {
        const std::string name(key.terminfoName);
        const char* sequence = tigetstr(name.c_str());
        if (!isCapability(sequence)) continue;
        const int code = key_defined(sequence);
        if (code > 0) found.push_back({code, key.scanCode});
    }
    int ownCode = kFirstOwnKeyCode;
    for (const ExtendedKeySequence& key : xtermModifiedKeys()) {
        if (!teachKey(key.sequence.c_str(), ownCode, found)) continue;
        found.push_back({ownCode, key.scanCode});
        ++ownCode;
    }
    return found;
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

void RestoreSteps::runAll() noexcept {
    while (!steps_.empty()) {
        const std::function<void()> undo = std::move(steps_.back());
        steps_.pop_back();
        try {
            undo();
        } catch (const std::exception&) {
            // The remaining steps must run all the same.
        }
    }
}

void catchEndingSignals(RestoreSteps& restore) {
    for (const int signal : kEndingSignals) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;

        struct sigaction noting {};
        noting.sa_handler = noteEndingSignal;
        sigemptyset(&noting.sa_mask);
        noting.sa_flags = 0;  // no SA_RESTART: the blocking read must return
        if (sigaction(signal, &noting, nullptr) == 0) {
            restore.add([signal, previous] { sigaction(signal, &previous, nullptr); });
        }
    }
}

int caughtSignal() { return gCaughtSignal; }

sigset_t blockSignalsOutsideWaits(RestoreSteps& restore) {
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int signal : kEndingSignals) sigaddset(&blocked, signal);
    sigaddset(&blocked, SIGWINCH);
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &blocked, &previous);
    restore.add([previous] { sigprocmask(SIG_SETMASK, &previous, nullptr); });
    sigset_t waitMask = previous;
    for (const int signal : kEndingSignals) sigdelset(&waitMask, signal);
    sigdelset(&waitMask, SIGWINCH);
    return waitMask;
}

void reraiseWithDefaultAction(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // The default action of every ending signal ends the process; this is
    // only reached if something blocks it.
    std::_Exit(128 + signal);
}

CursesStartResult startCurses(RestoreSteps& restore) {
    // The user's character set, so that a character beyond ASCII is read as
    // one key; the rest of the locale stays C, which number reading needs.
    std::setlocale(LC_CTYPE, "");
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        return {std::nullopt, "unknown terminal type \"" + terminalTypeName() + "\" (check TERM)"};
    }
    // endwin restores the modes the terminal had before newterm: cooked
    // keyboard with echo, keypad transmit off, cursor visible.
    restore.add([screen] {
        endwin();
        delscreen(screen);
    });
    if (cursor_address == nullptr) {
        return {std::nullopt, "terminal type \"" + terminalTypeName() + "\" cannot place the cursor"};
    }

    CursesStart start;
    start.colours = startColours();
    stayOnNormalScreen();
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    set_escdelay(kEscapeDelayMs);
    start.extendedKeys = lookUpExtendedKeys();
    defineMissingKeys(start.extendedKeys);
    start.waitMask = blockSignalsOutsideWaits(restore);
    timeout(0);  // reads never block; waiting is done by waitForInputOrSignal
    const int cursorBefore = curs_set(0);
    if (cursorBefore != ERR) restore.add([cursorBefore] { curs_set(cursorBefore); });
    start.cursorStyles = lookUpCursorStyles(restore);  // undone before the visibility
    return {std::move(start), {}};
}

// startCurses has hidden the cursor.
CursesTerminal::CursesTerminal(CursesStart start)
    : colours_(start.colours),
      cursorStyles_(start.cursorStyles),
      extendedKeys_(std::move(start.extendedKeys)),
      waitMask_(start.waitMask),
      cursorShown_(CursorShape::Hidden) {}

void CursesTerminal::present(const ScreenImage& image) {
    const std::optional<ScreenImage> before = std::exchange(shown_, image);
    if (!windowLargeEnough()) {
        if (!noticeShown_) showEnlargeNotice();
        return;
    }
    if (noticeShown_ || !before) {
        repaintAll();
        return;
    }
    paintChangedCells(before->grid, image.grid);
    placeCursor(image);
    refresh();
}

void CursesTerminal::paintChangedCells(const Grid& before, const Grid& after) {
    for (int row = 0; row < kRows; ++row) {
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
    move(std::clamp(image.cursorRow, 1, kRows) - 1, std::clamp(image.cursorColumn, 1, kColumns) - 1);
    showCursor(image.cursor);
}

// With cursor styles the visible shapes differ by style; without, by
// visibility, which many terminals show alike.
void CursesTerminal::showCursor(CursorShape shape) {
    if (cursorShown_ == shape) return;
    if (shape == CursorShape::Hidden || cursorStyles_.set == nullptr) {
        curs_set(cursorVisibility(shape));
    } else {
        curs_set(1);
        sendCapability(tparm(const_cast<char*>(cursorStyles_.set), cursorStyle(shape), 0, 0, 0, 0, 0, 0, 0, 0));
    }
    cursorShown_ = shape;
}

// On a cleared window, in light grey on black like the page's own text.
void CursesTerminal::showEnlargeNotice() {
    erase();
    const int length = std::min<int>(COLS, kEnlargeNotice.size());
    for (int column = 0; column < length; ++column) {
        const Cell cell{kEnlargeNotice[column], 7, 0};
        mvaddch(0, column, cellLook(cell, colours_));
    }
    showCursor(CursorShape::Hidden);
    refresh();
    noticeShown_ = true;
}

void CursesTerminal::repaintAll() {
    if (!windowLargeEnough()) {
        showEnlargeNotice();
        return;
    }
    noticeShown_ = false;
    erase();
    if (shown_) {
        paintAllCells(shown_->grid);
        placeCursor(*shown_);
    }
    refresh();
}

std::optional<Key> CursesTerminal::nextKey(Wait wait) {
    for (;;) {
        if (const int signal = caughtSignal(); signal != 0) endBySignal(signal);
        if (windowLargeEnough() && !noticeShown_ && !heldKeys_.empty()) {
            Key key = std::move(heldKeys_.front());
            heldKeys_.pop_front();
            return key;
        }
        if (!decodedKeys_.empty()) {
            Key key = std::move(decodedKeys_.front());
            decodedKeys_.pop_front();
            if (noticeShown_) {
                heldKeys_.push_back(std::move(key));
                continue;
            }
            return key;
        }
        errno = 0;
        const int code = getch();
        if (code == ERR) {
            if (keyDecoder_.awaiting() != KeyDecoder::Awaiting::Nothing) {
                finishBegunKey();
                continue;
            }
            if (wait == Wait::No) return std::nullopt;
            waitForInputOrSignal();
            continue;
        }
        waitedForRestOfKey_ = false;
        if (code == KEY_RESIZE) {
            repaintAll();  // LINES and COLS are already the new size
            continue;
        }
        // getch gives the bytes curses did not recognise as 0..255, the
        // sequences it did as key codes above that.
        const KeyInput input = code <= 255 ? byteInput(static_cast<unsigned char>(code)) : keyCodeInput(code);
        for (Key& key : keyDecoder_.take(input)) decodedKeys_.push_back(std::move(key));
    }
}

// curses hands an Esc on only once its escape delay has passed or more
// input came, so nothing after an Esc means a lone Esc at once. The rest of
// a sequence or a character may still be on its way (a slow line splits
// writes): it gets the escape delay once to come; input that curses then
// finds no byte in (end of file) ends the key too.
void CursesTerminal::finishBegunKey() {
    if (keyDecoder_.awaiting() == KeyDecoder::Awaiting::RestOfKey && !waitedForRestOfKey_) {
        waitedForRestOfKey_ = true;
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, kEscapeDelayMs) > 0 && (input.revents & POLLIN) != 0) return;
    }
    for (Key& key : keyDecoder_.take(kPause)) decodedKeys_.push_back(std::move(key));
}

// The signals can only arrive here, atomically with the wait, so none is
// missed between looking at the flags and blocking: a resize or an ending
// signal always wakes the wait, and ncurses reports the resize on the next read.
void CursesTerminal::waitForInputOrSignal() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ppoll(&input, 1, nullptr, &waitMask_);
    if (ready < 0) {
        if (errno == EINTR) return;
        endBySignal(SIGHUP);  // the terminal cannot be waited on any more
    }
    // A hung-up terminal: no key will ever come.
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) endBySignal(SIGHUP);
}

std::optional<Key> CursesTerminal::pollKey() { return nextKey(Wait::No); }

Key CursesTerminal::waitForKey() { return *nextKey(Wait::Yes); }

void CursesTerminal::beep() { ::beep(); }

void CursesTerminal::discardTypedAhead() {
    napms(kTypedAheadPauseMs);
    flushinp();
    heldKeys_.clear();
    decodedKeys_.clear();
    keyDecoder_.reset();
}

}  // namespace console
