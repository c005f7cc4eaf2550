#pragma once
// The terminal window's size as the programs see it: the page needs 80x25 at
// the top left, a smaller window shows a notice instead, and curses is only
// ever told the part of the window the page can use. Shared by the curses
// terminal and the Windows console's.

#include <string>
#include <vector>

namespace terminals::shared {

struct WindowSize {
    int height = 0;  // rows
    int width = 0;   // columns
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The size the terminal reported, where a dimension it leaves at 0 (a
// pseudo-terminal nobody sized) takes the one known before.
WindowSize effectiveWindowSize(WindowSize reported, WindowSize known);

bool holdsPage(WindowSize window);

// The part of the window a terminal works with: the window cut to 80x25,
// and at least 1x1. A larger one is never needed (and curses keeps several
// copies of what it is told).
WindowSize usableWindowSize(WindowSize window);

// The notice of a window too small for the page, word-wrapped to the width
// and cut to the rows of the window.
std::vector<std::string> windowNoticeLines(WindowSize window);

}  // namespace terminals::shared
