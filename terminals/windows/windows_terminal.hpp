#pragma once
// The Win32 console as the programs' terminal: the page written into the
// console buffer at the window's top left, only the cells that changed, key
// events read as the programs' keys, and every console setting put back at
// the end.

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "console/cell.hpp"
#include "console/terminal.hpp"
#include "terminals/shared/page_state.hpp"
#include "terminals/shared/restore_steps.hpp"
#include "terminals/shared/window_size.hpp"

namespace terminals::windows {

using console::CursorShape;
using console::Grid;
using console::Key;
using console::ProgramFiles;
using console::ScreenImage;
using console::Terminal;
using shared::RestoreSteps;
using shared::WindowSize;

// The console as the program found it, and where the page stands in its buffer.
struct ConsoleStart {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    CONSOLE_CURSOR_INFO cursor{};
    WORD attributes = 0;
    COORD origin{};                // the buffer cell at the window's top left: row 1, column 1
    bool virtualTerminal = false;  // the output takes escape sequences (cursor styles)
};

// Takes the console over: input without line editing, echo or processed
// Ctrl+C, window-size events on, virtual-terminal output where the console
// has it, and the control handler, which turns a Ctrl+C it is given into the
// Ctrl+C key and closing the window, logoff and shutdown into a hang-up.
// Registers the undo of each setting it changes, and of what the terminal
// changes later (the cursor's size, visibility and style, the colours).
// Empty, with the reason, when stdin or stdout is no console.
struct ConsoleStartResult {
    std::optional<ConsoleStart> start;
    std::string problem;
};
ConsoleStartResult startConsole(RestoreSteps& restore);

// What a hang-up (closing the window, logoff, shutdown) ends the program
// with: the status of SIGHUP in the terminal edition.
inline constexpr int kHangUpSignal = 1;

// The console's ending signal; 0 while none came.
int hangUpSignalNoted();

// After the hand-off: Ctrl+C and Ctrl+Break belong to the program started
// next, which shares the console.
void leaveControlEventsToNextProgram();

// Sounds bells one after the other on a thread of its own: a tone (Beep
// blocks for as long as it lasts) never holds the keys up, and every bell
// asked for sounds, one for each refused key, as in the terminal edition.
class BellRinger {
public:
    explicit BellRinger(std::function<void()> sound);
    BellRinger(const BellRinger&) = delete;
    BellRinger& operator=(const BellRinger&) = delete;
    ~BellRinger();

    // One bell more; returns at once.
    void ring();
    // Returns once every bell asked for has sounded.
    void finish();
    // Forgets the bells not sounding yet.
    void dropWaiting();

private:
    void soundWaitingBells();

    std::function<void()> sound_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;      // bells asked for, not sounded yet
    bool ending_ = false;  // finish has been called: the thread ends once none waits
    std::thread thread_;   // started at the first bell
};

// Keys read together are handled before the page is painted, as in the
// terminal edition: a paste costs a paint for each read, not for each key.
class WindowsTerminal final : public Terminal {
public:
    // `soundBell` sounds one bell (a test counts them); by default a short
    // tone through Beep. It runs on the bell's own thread.
    explicit WindowsTerminal(const ConsoleStart& start, std::function<void()> soundBell = {});
    WindowsTerminal(const WindowsTerminal&) = delete;
    WindowsTerminal& operator=(const WindowsTerminal&) = delete;

    void present(const ScreenImage& image) override;
    std::optional<Key> pollKey() override;
    Key waitForKey() override;
    void beep() override;
    void discardTypedAhead() override;
    const ProgramFiles& programFiles() const override;

    // Paints the image presented last, waits for the bells still to sound
    // (after a hang-up only for the one sounding), runs the restore steps
    // (the modes, the cursor's size and visibility and the colours come
    // back), then places the cursor.
    void end(RestoreSteps& restore, terminals::shared::EndCursor where);

private:
    enum class Wait { No, Yes };
    std::optional<Key> nextKey(Wait wait);
    // Reads every waiting console event; keys go to keys_, a size change
    // is applied where it stands among them.
    void readEvents();
    void takeKey(Key key);
    // Paints the image presented last, where keys read ahead held it back.
    void showLastImage();
    void applyWindowSize();
    void repaintAll();
    void paintRows(const Grid& grid, const Grid* before);
    void placeCursor(const ScreenImage& image);
    void showCursor(CursorShape shape);
    void showEnlargeNotice();
    COORD bufferCell(int row, int column) const;

    ConsoleStart start_;
    WindowSize window_;
    terminals::shared::PageState page_;     // the last image painted, or the notice
    std::optional<ScreenImage> unpainted_;  // presented since, not painted yet
    std::optional<CursorShape> cursorShown_;
    std::deque<Key> keys_;  // keys read ahead of the program
    BellRinger bells_;
};

}  // namespace terminals::windows
