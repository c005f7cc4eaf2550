#pragma once
// Screens as tests read them: rows of text, rows of colour letters, and
// expected pages in one format, whether kept in a .page file or in a test.
//
// The page format: lines starting with "#" are comments; every other line is
// one row of 80 cells between bars, 25 text rows and then 25 colour rows,
// one letter per cell. The letters stand for the colour pairs the programs
// paint with (foreground on background):
//   . 7 on 0   # 0 on 7   y 14 on 0   w 15 on 0   r 12 on 0
//   g 2 on 0   c 3 on 0   m 5 on 0    C 11 on 0   M 13 on 0
// and "?" for any other pair, which no expected page holds.

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.hpp"

namespace testsupport {

inline char colourLetter(const console::Cell& cell) {
    struct Pair {
        int foreground, background;
        char letter;
    };
    static constexpr std::array<Pair, 10> pairs{{
        {7, 0, '.'},
        {0, 7, '#'},
        {14, 0, 'y'},
        {15, 0, 'w'},
        {12, 0, 'r'},
        {2, 0, 'g'},
        {3, 0, 'c'},
        {5, 0, 'm'},
        {11, 0, 'C'},
        {13, 0, 'M'},
    }};
    for (const Pair& pair : pairs) {
        if (cell.foreground == pair.foreground && cell.background == pair.background)
            return pair.letter;
    }
    return '?';
}

// The text without its trailing blanks.
inline std::string trimEnd(std::string_view text) {
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(0, last == std::string_view::npos ? 0 : last + 1));
}

// The row's text without its trailing blanks. row: [1, 25]
inline std::string trimmedRow(const console::Grid& grid, int row) {
    return trimEnd(console::rowText(grid, row));
}

// The colour letters of a row, one per cell. row: [1, 25]
inline std::string colourRow(const console::Grid& grid, int row) {
    std::string letters;
    for (const console::Cell& cell : grid[static_cast<std::size_t>(row - 1)])
        letters += colourLetter(cell);
    return letters;
}

struct Page {
    std::array<std::string, console::kRows> text;
    std::array<std::string, console::kRows> colours;
};

// A page in the page format; a malformed line or a wrong count of rows is a
// test failure that names the page.
inline Page parsePage(std::string_view pageText, std::string_view name) {
    std::istringstream lines{std::string(pageText)};
    std::vector<std::string> rows;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with("#")) continue;
        if (line.size() == console::kColumns + 2 && line.front() == '|' && line.back() == '|') {
            rows.push_back(line.substr(1, console::kColumns));
        } else {
            ADD_FAILURE() << name << ": not a row of 80 cells between bars: \"" << line << "\"";
        }
    }
    Page page;
    if (rows.size() != 2 * console::kRows) {
        ADD_FAILURE() << name << ": " << rows.size() << " rows, want " << 2 * console::kRows;
        return page;
    }
    for (std::size_t r = 0; r < console::kRows; ++r) {
        page.text[r] = rows[r];
        page.colours[r] = rows[console::kRows + r];
    }
    return page;
}

inline Page loadPage(const std::string& path) {
    std::ifstream file(path);
    if (!file) ADD_FAILURE() << path << ": cannot be read";
    std::ostringstream content;
    content << file.rdbuf();
    return parsePage(content.str(), path);
}

inline Page pageOf(const console::Grid& grid) {
    Page page;
    for (int r = 1; r <= console::kRows; ++r) {
        page.text[static_cast<std::size_t>(r - 1)] = console::rowText(grid, r);
        page.colours[static_cast<std::size_t>(r - 1)] = colourRow(grid, r);
    }
    return page;
}

// The page in the page format, without comments.
inline std::string renderPage(const Page& page) {
    std::string out;
    for (const std::string& row : page.text) out += "|" + row + "|\n";
    for (const std::string& row : page.colours) out += "|" + row + "|\n";
    return out;
}

// Compares row by row, so a failure names the row; after a failure both
// pages are shown whole.
inline void expectPage(const console::Grid& grid, const Page& expected) {
    const Page shown = pageOf(grid);
    bool same = true;
    for (std::size_t r = 0; r < console::kRows; ++r) {
        EXPECT_EQ(shown.text[r], expected.text[r]) << "text of row " << r + 1;
        EXPECT_EQ(shown.colours[r], expected.colours[r]) << "colours of row " << r + 1;
        same = same && shown.text[r] == expected.text[r] && shown.colours[r] == expected.colours[r];
    }
    if (!same)
        ADD_FAILURE() << "shown:\n" << renderPage(shown) << "expected:\n" << renderPage(expected);
}

}  // namespace testsupport
