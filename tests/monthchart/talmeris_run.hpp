#pragma once
// Whole runs of the month chart program on the scripted terminal (whose
// current directory holds no menu program's file until a test places one),
// and the screen read back as text and colour letters.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "monthchart/talmeris.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/ending_printer.hpp"
#include "tests/support/screen_page.hpp"

namespace monthchart::tests {

using testsupport::Page;

// A page kept beside the tests, in the page format of screen_page.hpp.
inline Page loadPage(const std::string& fileName) {
    return testsupport::loadPage(std::string(MONTHCHART_TEST_PAGES) + "/" + fileName);
}

class TalmerisRun : public ::testing::Test {
protected:
    // Types the text and ENTER.
    void answer(std::string_view text) {
        terminal.type(text);
        terminal.type("\r");
    }
    void answers(const std::vector<std::string_view>& texts) {
        for (std::string_view text : texts) answer(text);
    }
    // The dialog of the worked example, up to the chart of MARCH 1950.
    void answerWorkedExample() { answers({"John Doe", "1950", "MAR", "10", "1950", "MAR"}); }

    // Time passing while a chart of that many days is drawn: each day's poll
    // finds no key, so the keys typed next reach what follows the chart.
    void waitWhileTheChartIsDrawn(int days) {
        for (int day = 0; day < days; ++day) terminal.pause();
    }
    static constexpr int kWorkedExampleDays = 22;  // 10 to 31 March

    // Runs until the program ends or waits for a key the script does not have.
    void run() { ending = terminals::scripted::runHeadless(terminal, "TALMERIS", runTalmeris); }

    const console::Grid& grid() const { return terminal.shown().grid; }
    std::string rowText(int r) const { return console::rowText(grid(), r); }
    std::string trimmedRow(int r) const { return testsupport::trimmedRow(grid(), r); }
    std::string colourRow(int r) const { return testsupport::colourRow(grid(), r); }
    const console::Cell& cell(int r, int c) const { return grid()[r - 1][c - 1]; }
    void expectPage(const Page& page) const { testsupport::expectPage(grid(), page); }

    terminals::scripted::ScriptedTerminal terminal;
    std::optional<console::Ending> ending;
};

}  // namespace monthchart::tests
