#include "terminals/windows/windows_terminal.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <string_view>
#include <utility>
#include <vector>

#include "console/program_end.hpp"
#include "terminals/windows/console_records.hpp"
#include "terminals/windows/windows_files.hpp"

namespace terminals::windows {

using namespace console;
using namespace shared;

namespace {

// The bell: a short tone, as the PC speaker gave it, and a short silence, so
// that bells one after the other are heard as so many. Beep is the console's
// own bell (wine's writes a BEL to its terminal); writing "\a" as well would
// ring a second time where it works.
constexpr DWORD kBellHertz = 800;
constexpr DWORD kBellMilliseconds = 150;
constexpr DWORD kBellPauseMilliseconds = 50;

void soundTone() {
    Beep(kBellHertz, kBellMilliseconds);
    Sleep(kBellPauseMilliseconds);
}

// How long the control handler holds a close, logoff or shutdown back while
// the program restores the console and exits with the hang-up's status,
// which ends the handler's thread too (the system ends the process after 5 s).
constexpr DWORD kHangUpGraceMs = 4000;

constexpr DWORD kInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// The key wait looks at the input again after this long even when the
// console has not signalled it: wine's console does not always signal input
// that came in just before the wait began.
constexpr DWORD kInputRecheckMs = 100;

// What the control handler, which runs on a thread of its own, shares with
// the program: the console's input, for the Ctrl+C key it feeds in, and the
// event that wakes the key wait on a hang-up. The Win32 handler takes no
// context, hence a variable of the file.
struct ControlEvents {
    HANDLE input = nullptr;
    HANDLE hangUp = nullptr;
    std::atomic<int> signal{0};
    std::atomic<bool> nextProgramsOwn{false};
};
ControlEvents controlEvents;

BOOL WINAPI onControlEvent(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT: {
            // Both are the PC's break keys; after the hand-off they are the
            // next program's.
            if (controlEvents.nextProgramsOwn) return TRUE;
            const INPUT_RECORD record = ctrlCKeyRecord();
            DWORD written = 0;
            WriteConsoleInputW(controlEvents.input, &record, 1, &written);
            return TRUE;
        }
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            if (controlEvents.nextProgramsOwn) return FALSE;
            controlEvents.signal = kHangUpSignal;
            SetEvent(controlEvents.hangUp);
            Sleep(kHangUpGraceMs);
            return TRUE;
        default: return FALSE;
    }
}

WindowSize windowOf(const CONSOLE_SCREEN_BUFFER_INFO& info) {
    return {info.srWindow.Bottom - info.srWindow.Top + 1,
            info.srWindow.Right - info.srWindow.Left + 1};
}

void writeText(HANDLE output, std::wstring_view text) {
    if (text.empty()) return;
    DWORD written = 0;
    WriteConsoleW(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Whether the console acts on an escape sequence instead of printing it:
// some take the virtual-terminal flag and then write the sequence into the
// buffer as text (wine's does), which moves the cursor. The sequence tried
// is the cursor's own style, harmless where it acts; where it is printed,
// it lands on the old screen, which the first page covers.
bool takesEscapeSequences(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    if (!GetConsoleScreenBufferInfo(output, &before)) return false;
    writeText(output, kDefaultCursorStyle);
    if (!GetConsoleScreenBufferInfo(output, &after)) return false;
    return after.dwCursorPosition.X == before.dwCursorPosition.X &&
           after.dwCursorPosition.Y == before.dwCursorPosition.Y;
}

}  // namespace

ConsoleStartResult startConsole(RestoreSteps& restore) {
    ConsoleStart start;
    start.input = GetStdHandle(STD_INPUT_HANDLE);
    start.output = GetStdHandle(STD_OUTPUT_HANDLE);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!GetConsoleMode(start.input, &start.inputMode) ||
        !GetConsoleMode(start.output, &start.outputMode) ||
        !GetConsoleScreenBufferInfo(start.output, &info) ||
        !GetConsoleCursorInfo(start.output, &start.cursor)) {
        return {std::nullopt, "needs a console window (stdin and stdout must be the console)"};
    }
    start.attributes = info.wAttributes;
    start.origin = {info.srWindow.Left, info.srWindow.Top};
    restore.add([start] { SetConsoleMode(start.output, start.outputMode); });
    restore.add([start] { SetConsoleMode(start.input, start.inputMode); });
    restore.add([start] { SetConsoleTextAttribute(start.output, start.attributes); });
    restore.add([start] { SetConsoleCursorInfo(start.output, &start.cursor); });
    controlEvents.input = start.input;
    if (controlEvents.hangUp == nullptr)
        controlEvents.hangUp = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(onControlEvent, TRUE);
    // Quick edit (selecting with the mouse) stays as the user has it.
    SetConsoleMode(start.input, kInputMode | (start.inputMode & ENABLE_QUICK_EDIT_MODE));
    start.virtualTerminal =
        ((start.outputMode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
         SetConsoleMode(start.output, start.outputMode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) !=
             0) &&
        takesEscapeSequences(start.output);
    if (!start.virtualTerminal) SetConsoleMode(start.output, start.outputMode);
    // The cursor's own style comes back before its size and visibility.
    if (start.virtualTerminal)
        restore.add([start] { writeText(start.output, kDefaultCursorStyle); });
    return {start, {}};
}

int hangUpSignalNoted() { return controlEvents.signal; }

void leaveControlEventsToNextProgram() { controlEvents.nextProgramsOwn = true; }

BellRinger::BellRinger(std::function<void()> sound) : sound_(std::move(sound)) {}

BellRinger::~BellRinger() { finish(); }

void BellRinger::ring() {
    {
        const std::lock_guard lock(mutex_);
        ++waiting_;
        if (!thread_.joinable()) thread_ = std::thread([this] { soundWaitingBells(); });
    }
    changed_.notify_one();
}

void BellRinger::soundWaitingBells() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ > 0 || ending_; });
        if (waiting_ == 0) return;
        --waiting_;
        lock.unlock();
        sound_();
        lock.lock();
    }
}

// A bell asked for after this starts the thread again.
void BellRinger::finish() {
    {
        const std::lock_guard lock(mutex_);
        if (!thread_.joinable()) return;
        ending_ = true;
    }
    changed_.notify_one();
    thread_.join();
    const std::lock_guard lock(mutex_);
    ending_ = false;
}

void BellRinger::dropWaiting() {
    const std::lock_guard lock(mutex_);
    waiting_ = 0;
}

WindowsTerminal::WindowsTerminal(const ConsoleStart& start, std::function<void()> soundBell)
    : start_(start), bells_(soundBell ? std::move(soundBell) : soundTone) {
    applyWindowSize();
    showCursor(CursorShape::Hidden);
}

COORD WindowsTerminal::bufferCell(int row, int column) const {
    return {static_cast<SHORT>(start_.origin.X + column - 1),
            static_cast<SHORT>(start_.origin.Y + row - 1)};
}

void WindowsTerminal::applyWindowSize() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(start_.output, &info)) window_ = windowOf(info);
}

// Whatever the program drew shows once it has no key left to handle
// (nextKey), and at the end.
void WindowsTerminal::present(const ScreenImage& image) {
    unpainted_ = image;
    if (keys_.empty()) showLastImage();
}

void WindowsTerminal::showLastImage() {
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
    paintRows(image.grid, &page_.image()->grid);
    page_.shows(std::move(image));
    placeCursor(*page_.image());
}

// One write per row that changed, from its first changed cell to its last.
void WindowsTerminal::paintRows(const Grid& grid, const Grid* before) {
    for (int row = 0; row < kRows; ++row) {
        int first = 0;
        int last = kColumns - 1;
        if (before != nullptr) {
            while (first < kColumns && grid[row][first] == (*before)[row][first]) ++first;
            if (first == kColumns) continue;
            while (grid[row][last] == (*before)[row][last]) --last;
        }
        std::array<CHAR_INFO, kColumns> cells{};
        for (int column = first; column <= last; ++column) {
            cells[column - first] = cellCharInfo(grid[row][column]);
        }
        const COORD at = bufferCell(row + 1, first + 1);
        SMALL_RECT region{at.X, at.Y, static_cast<SHORT>(at.X + last - first), at.Y};
        WriteConsoleOutputW(start_.output,
                            cells.data(),
                            {static_cast<SHORT>(last - first + 1), 1},
                            {0, 0},
                            &region);
    }
}

void WindowsTerminal::placeCursor(const ScreenImage& image) {
    SetConsoleCursorPosition(start_.output,
                             bufferCell(std::clamp(image.cursorRow, 1, kRows),
                                        std::clamp(image.cursorColumn, 1, kColumns)));
    showCursor(image.cursor);
}

void WindowsTerminal::showCursor(CursorShape shape) {
    if (cursorShown_ == shape) return;
    const CONSOLE_CURSOR_INFO info = cursorInfo(shape);
    SetConsoleCursorInfo(start_.output, &info);
    if (start_.virtualTerminal) writeText(start_.output, cursorStyleSequence(shape));
    cursorShown_ = shape;
}

void WindowsTerminal::repaintAll() {
    if (page_.repaintFor(window_) == Paint::Notice) {
        showEnlargeNotice();
        return;
    }
    page_.pageShown();
    if (!page_.image()) return;
    paintRows(page_.image()->grid, nullptr);
    placeCursor(*page_.image());
}

// On the cleared window, in light grey on black like the page's own text.
void WindowsTerminal::showEnlargeNotice() {
    const WindowSize usable = usableWindowSize(window_);
    const std::vector<std::string> notice = windowNoticeLines(window_);
    for (int row = 1; row <= usable.height; ++row) {
        std::vector<CHAR_INFO> cells(static_cast<std::size_t>(usable.width), cellCharInfo(Cell{}));
        if (row <= static_cast<int>(notice.size())) {
            const std::string& line = notice[static_cast<std::size_t>(row - 1)];
            for (std::size_t column = 0; column < line.size() && column < cells.size(); ++column) {
                cells[column] = cellCharInfo(Cell{line[column], 7, 0});
            }
        }
        const COORD at = bufferCell(row, 1);
        SMALL_RECT region{at.X, at.Y, static_cast<SHORT>(at.X + usable.width - 1), at.Y};
        WriteConsoleOutputW(
            start_.output, cells.data(), {static_cast<SHORT>(usable.width), 1}, {0, 0}, &region);
    }
    showCursor(CursorShape::Hidden);
    page_.noticeShown(notice.size());
}

// At the notice only Ctrl+C is taken, and it ends the program; any other key
// beeps and is dropped.
void WindowsTerminal::takeKey(Key key) {
    switch (page_.keyUse(key)) {
        case KeyUse::Take: keys_.push_back(std::move(key)); return;
        case KeyUse::Break: endProgram(0);
        case KeyUse::Refuse: beep(); return;
    }
}

void WindowsTerminal::readEvents() {
    std::array<INPUT_RECORD, 64> records{};
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(start_.input, &waiting) && waiting > 0) {
        DWORD read = 0;
        if (!ReadConsoleInputW(
                start_.input, records.data(), static_cast<DWORD>(records.size()), &read) ||
            read == 0) {
            return;
        }
        for (DWORD i = 0; i < read; ++i) {
            const INPUT_RECORD& record = records[i];
            if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
                applyWindowSize();
                repaintAll();
            } else if (record.EventType == KEY_EVENT) {
                const KEY_EVENT_RECORD& event = record.Event.KeyEvent;
                if (const std::optional<Key> key = keyOfEvent(event)) {
                    for (int n = keyRepeats(event); n > 0; --n) takeKey(*key);
                }
            }
        }
    }
}

std::optional<Key> WindowsTerminal::nextKey(Wait wait) {
    for (;;) {
        if (const int signal = hangUpSignalNoted()) endBySignal(signal);
        readEvents();
        if (!keys_.empty()) {
            Key key = std::move(keys_.front());
            keys_.pop_front();
            return key;
        }
        showLastImage();
        if (wait == Wait::No) return std::nullopt;
        const HANDLE events[] = {start_.input, controlEvents.hangUp};
        // A console that is gone: no key will ever come.
        if (WaitForMultipleObjects(2, events, FALSE, kInputRecheckMs) == WAIT_FAILED) {
            endBySignal(kHangUpSignal);
        }
    }
}

std::optional<Key> WindowsTerminal::pollKey() { return nextKey(Wait::No); }

Key WindowsTerminal::waitForKey() { return *nextKey(Wait::Yes); }

void WindowsTerminal::beep() { bells_.ring(); }

void WindowsTerminal::discardTypedAhead() {
    showLastImage();
    Sleep(kTypedAheadPauseMs);
    FlushConsoleInputBuffer(start_.input);
    keys_.clear();
}

const ProgramFiles& WindowsTerminal::programFiles() const {
    return terminals::windows::windowsProgramFiles();
}

void WindowsTerminal::end(RestoreSteps& restore, EndCursor where) {
    showLastImage();
    // A closing window leaves the program a few seconds to end (kHangUpGraceMs).
    if (hangUpSignalNoted() != 0) bells_.dropWaiting();
    bells_.finish();
    restore.runAll();
    const EndPosition end = page_.endPosition(where);
    SetConsoleCursorPosition(start_.output, bufferCell(end.row, end.column));
    // The line feed scrolls where the row is the buffer's last, so the shell
    // always gets a fresh line.
    if (end.lineFeed) writeText(start_.output, L"\n");
}

}  // namespace terminals::windows
