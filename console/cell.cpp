/*
 * Writes a screen grid out as text and colour digits, and finds where the text below the cursor
 * ends, without changing the grid.
 */
#include "console/cell.hpp"

#include <algorithm>

namespace console {

namespace {
char hexDigit(int value) { return "0123456789ABCDEF"[value & 0xf]; }

// Colours don't count: a row of blanks on a coloured background is empty.
bool holdsCharacter(const Row& row) {
    return std::any_of(
        row.begin(), row.end(), [](const Cell& cell) { return cell.character != ' '; });
}
}  // namespace

std::string rowText(const Grid& grid, int row) {
    std::string text;
    text.reserve(kColumns);
    // Needs `row` in 1..25, since nothing checks it here.
    for (const Cell& cell : grid[row - 1]) text += cell.character;
    return text;
}

std::string rowColours(const Grid& grid, int row) {
    std::string colours;
    colours.reserve(2 * kColumns);
    for (const Cell& cell : grid[row - 1]) {
        colours += hexDigit(cell.foreground);
        colours += hexDigit(cell.background);
    }
    return colours;
}

std::string renderGrid(const Grid& grid) {
    std::string out;
    // The bar keeps trailing blanks visible.
    for (int row = 1; row <= kRows; ++row) out += rowText(grid, row) + "|\n";
    for (int row = 1; row <= kRows; ++row) out += rowColours(grid, row) + "\n";
    return out;
}

int lastTextRowFromCursor(const ScreenImage& image) {
    // The cursor's own row is never tested: from row 5, with text on 6 and 7 and 8 blank, the
    // result is 7.
    int row = std::clamp(image.cursorRow, 1, kRows);
    while (row < kRows && holdsCharacter(image.grid[row])) ++row;  // grid[row] is row + 1
    return row;
}

}  // namespace console
