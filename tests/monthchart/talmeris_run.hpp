#pragma once
// Whole runs of the month chart program on the scripted terminal, in an empty
// directory of their own (the menu program's file is looked for in the
// current one), and the screen read back as text and colour letters.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scratch_directory.hpp"
#include "scripted_terminal.hpp"
#include "talmeris.hpp"

namespace monthchart::testing {

// One letter per colour pair the program paints with, so an expected page
// lines up cell for cell with its text rows. The pages in files and the
// end-to-end test use the same letters.
inline char colourLetter(const console::Cell& cell) {
    struct Pair {
        int foreground, background;
        char letter;
    };
    static constexpr std::array<Pair, 10> pairs{{
        {7, 0, '.'},   // light grey: cleared screen, dash lines
        {0, 7, '#'},   // black on light grey: header line 1, banner, notice
        {14, 0, 'y'},  // yellow: header lines 2 and 3, rulers
        {15, 0, 'w'},  // white: labels, typed answers
        {12, 0, 'r'},  // light red: POSITIVE, NEGATIVE
        {2, 0, 'g'},   // green: physical marks, prompts
        {3, 0, 'c'},   // cyan: emotional marks, version labels
        {5, 0, 'm'},   // magenta: intellectual marks
        {11, 0, 'C'},  // light cyan: the another-period question
        {13, 0, 'M'},  // light magenta: messages
    }};
    for (const Pair& pair : pairs) {
        if (cell.foreground == pair.foreground && cell.background == pair.background) return pair.letter;
    }
    return '?';
}

// A page as the eye reads it: 25 text rows, then 25 rows of colour letters.
struct Page {
    std::array<std::string, console::kRows> text;
    std::array<std::string, console::kRows> colours;
};

// A page kept beside the tests: lines starting with "#" are comments, every
// other line is one row between bars, 25 text rows and then 25 colour rows.
inline Page loadPage(const std::string& fileName) {
    std::ifstream file(std::string(MONTHCHART_TEST_PAGES) + "/" + fileName);
    std::vector<std::string> rows;
    for (std::string line; std::getline(file, line);) {
        if (line.starts_with("#")) continue;
        if (line.size() == console::kColumns + 2 && line.front() == '|' && line.back() == '|') {
            rows.push_back(line.substr(1, console::kColumns));
        } else {
            ADD_FAILURE() << fileName << ": not a row of 80 cells between bars: \"" << line << "\"";
        }
    }
    Page page;
    if (rows.size() != 2 * console::kRows) {
        ADD_FAILURE() << fileName << ": " << rows.size() << " rows, want " << 2 * console::kRows;
        return page;
    }
    for (int r = 0; r < console::kRows; ++r) {
        page.text[r] = rows[r];
        page.colours[r] = rows[console::kRows + r];
    }
    return page;
}

class TalmerisRun : public ::testing::Test {
protected:
    // Types the text and ENTER.
    void answer(std::string_view text) {
        terminal.type(text);
        terminal.type("\r");
    }
    void answers(std::initializer_list<std::string_view> texts) {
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
    void run() { ending = console::runHeadless(terminal, "TALMERIS", runTalmeris); }

    const console::Grid& grid() const { return terminal.shown().grid; }
    std::string row(int r) const { return console::rowText(grid(), r); }
    std::string trimmedRow(int r) const {
        std::string text = row(r);
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    std::string colourRow(int r) const {
        std::string letters;
        for (const console::Cell& cell : grid()[r - 1]) letters += colourLetter(cell);
        return letters;
    }
    const console::Cell& cell(int r, int c) const { return grid()[r - 1][c - 1]; }

    // Compares row by row, so a failure names the row and shows both.
    void expectPage(const Page& page) const {
        for (int r = 1; r <= console::kRows; ++r) {
            EXPECT_EQ(row(r), page.text[r - 1]) << "text of row " << r;
            EXPECT_EQ(colourRow(r), page.colours[r - 1]) << "colours of row " << r;
        }
        if (::testing::Test::HasFailure()) ADD_FAILURE() << "whole screen:\n" << console::renderGrid(grid());
    }

    testsupport::ScratchDirectory directory{"talmeris_test"};
    console::ScriptedTerminal terminal;
    std::optional<console::Ending> ending;
};

}  // namespace monthchart::testing
