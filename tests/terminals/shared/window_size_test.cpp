// The window's size as the programs see it: what curses is told, and the
// notice a too-small window shows, for any size a terminal may report.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminals/shared/window_size.hpp"

namespace terminals::shared {

namespace {

TEST(WindowSize, TheUsablePartIsAtMost80x25AndAtLeast1x1) {
    struct Case {
        WindowSize window;
        WindowSize told;
    };
    const Case cases[] = {
        {{25, 80}, {25, 80}},
        {{24, 80}, {24, 80}},
        {{30, 100}, {25, 80}},
        {{32768, 80}, {25, 80}},
        {{1, 65535}, {1, 80}},
        {{65535, 65535}, {25, 80}},
        {{0, 0}, {1, 1}},
        {{10, 0}, {10, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.height) + "x" + std::to_string(c.window.width));
        EXPECT_EQ(usableWindowSize(c.window), c.told);
        EXPECT_EQ(holdsPage(c.window), c.window.height >= 25 && c.window.width >= 80);
    }
}

TEST(WindowSize, ADimensionReportedAs0KeepsTheOneKnown) {
    EXPECT_EQ(effectiveWindowSize({0, 0}, {24, 80}), (WindowSize{24, 80}));
    EXPECT_EQ(effectiveWindowSize({0, 132}, {24, 80}), (WindowSize{24, 132}));
    EXPECT_EQ(effectiveWindowSize({30, 100}, {24, 80}), (WindowSize{30, 100}));
    EXPECT_EQ(effectiveWindowSize({0, 0}, {-1, -2}), (WindowSize{0, 0}));
}

TEST(WindowNotice, WrapsAtWordsToTheWindowAndCutsToItsRows) {
    struct Case {
        WindowSize window;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{24, 80},
         {"This program needs a window of 80x25; this one is 80x24. Enlarge it, or press",
          "Ctrl+C to leave."}},
        {{20, 60},
         {"This program needs a window of 80x25; this one is 60x20.",
          "Enlarge it, or press Ctrl+C to leave."}},
        {{3, 20}, {"This program needs a", "window of 80x25;", "this one is 20x3."}},
        // Wider than the page: wrapped to the 80 columns curses is told.
        {{10, 200},
         {"This program needs a window of 80x25; this one is 200x10. Enlarge it, or press",
          "Ctrl+C to leave."}},
        {{1, 5}, {"This"}},
        {{2, 4}, {"This", "prog"}},  // a word longer than the width is cut
        {{0, 0}, {"T"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.height) + "x" + std::to_string(c.window.width));
        const std::vector<std::string> lines = windowNoticeLines(c.window);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines)
            EXPECT_LE(line.size(), std::size_t(usableWindowSize(c.window).width));
    }
}

}  // namespace
}  // namespace terminals::shared
