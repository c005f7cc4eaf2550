#pragma once
// One character cell of the 25x80 text screen, and the screen grid as a value.

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollRows = 24;  // rows 1..24 scroll; row 25 never does

struct Cell {
    char character = ' ';
    std::uint8_t foreground = 7;  // [0, 15]
    std::uint8_t background = 0;  // [0, 7]
    friend bool operator==(const Cell&, const Cell&) = default;
};
static_assert(std::is_trivially_copyable_v<Cell>);

using Row = std::array<Cell, kColumns>;
using Grid = std::array<Row, kRows>;  // Grid[row - 1][column - 1]

// How the terminal should show the cursor when the screen is presented.
enum class CursorShape : std::uint8_t { Hidden, Underline, HalfBlock };

// What a terminal is asked to show: the cells and where the cursor stands.
struct ScreenImage {
    Grid grid{};
    int cursorRow = 1;     // [1, 25]
    int cursorColumn = 1;  // [1, 80]; a pending wrap is shown in column 80
    CursorShape cursor = CursorShape::Hidden;
    // The colours text written next takes (the PC attribute byte, below): a
    // terminal that shows a word still being composed shows it in these.
    std::uint8_t textColours = 0x07;
    friend bool operator==(const ScreenImage&, const ScreenImage&) = default;
};

// The character a cell shows, on every terminal: the printable ASCII
// characters as they are; anything else, which a terminal could take for a
// control, as '?'.
constexpr char shownCharacter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code >= 32 && code <= 126) ? c : '?';
}

// A cell's colours as the PC's attribute byte: the foreground in the low four
// bits, the background in the next three. The Win32 console's attributes and
// the page's cells take it as it is.
constexpr std::uint8_t pcAttribute(const Cell& cell) {
    return static_cast<std::uint8_t>((cell.foreground & 0x0f) | (cell.background & 0x07) << 4);
}

// The text of one row, 80 characters.
std::string rowText(const Grid& grid, int row);
// The colours of one row, one "FB" pair per cell as hex digits: "70" is 7 on 0.
std::string rowColours(const Grid& grid, int row);
// The whole grid as 25 text rows followed by 25 colour rows, for test messages.
std::string renderGrid(const Grid& grid);

// The row the text runs down to from the cursor's row, up to the first row
// with no character on it; mostly the cursor's own row. What follows the
// program in the terminal starts below it, so that it covers nothing drawn.
int lastTextRowFromCursor(const ScreenImage& image);

}  // namespace console
