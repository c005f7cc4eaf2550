#pragma once
// The Win32 console as the programs' terminal: the page written into the
// console buffer at the window's top left, only the cells that changed, key
// events read as the programs' keys, and every console setting put back at
// the end.

#include <windows.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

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

// Bells are batched, as in the terminal edition: Beep blocks for as long as
// its tone lasts, so the bells the program asked for go out as one, once it
// has handled every key it has and before it waits. A paste of refused keys
// costs one tone, not one for each key.
class WindowsTerminal final : public Terminal {
public:
    // `soundBell` sounds one bell (a test counts them); by default a short
    // tone through Beep.
    explicit WindowsTerminal(const ConsoleStart& start, std::function<void()> soundBell = {});
    WindowsTerminal(const WindowsTerminal&) = delete;
    WindowsTerminal& operator=(const WindowsTerminal&) = delete;

    void present(const ScreenImage& image) override;
    std::optional<Key> pollKey() override;
    Key waitForKey() override;
    void beep() override;
    void discardTypedAhead() override;
    const ProgramFiles& programFiles() const override;

    // Runs the restore steps (the modes, the cursor's size and visibility
    // and the colours come back), then places the cursor.
    void end(RestoreSteps& restore, terminals::shared::EndCursor where);

private:
    enum class Wait { No, Yes };
    std::optional<Key> nextKey(Wait wait);
    // Reads every waiting console event; keys go to keys_, a size change
    // is applied where it stands among them.
    void readEvents();
    void takeKey(Key key);
    void soundWaitingBell();
    void applyWindowSize();
    void repaintAll();
    void paintRows(const Grid& grid, const Grid* before);
    void placeCursor(const ScreenImage& image);
    void showCursor(CursorShape shape);
    void showEnlargeNotice();
    COORD bufferCell(int row, int column) const;

    ConsoleStart start_;
    WindowSize window_;
    terminals::shared::PageState page_;  // the last image painted, or the notice
    std::optional<CursorShape> cursorShown_;
    std::deque<Key> keys_;
    std::function<void()> soundBell_;
    bool bellWaiting_ = false;
};

}  // namespace terminals::windows
