// The line editor fed any key sequence, several lines in a row.
//
// Input: 12 header bytes, three for each of four line starts (row, column,
// colours; the lines after the fourth reuse them; one column value keeps
// the cursor where the previous line left it), then the keys. A 0 byte
// and the byte after it are the key without a character with that scan
// code; every other byte, and a 0 at the very end, is an ordinary key.
//
// Properties, checked on every image the terminal is shown and after every
// line:
// - every cell holds a character 32..126, a foreground 0..15 and a
//   background 0..7;
// - the cursor stays in rows 1..25 and columns 1..81 (the image shows 1..80),
//   and while a line is read the editing cursor is shown;
// - a finished line has at most 255 characters, all printable, stands on
//   the screen in the current colours from its start cell by the printing
//   rules, and leaves the cursor in column 1;
// - Ctrl+C ends the program with status 0 and leaves "*Break*" on the screen;
// - when the keys run out, the terminal shows the screen as it is.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/cell.hpp"
#include "console/keys.hpp"
#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/fuzz_screen.hpp"

namespace {

using namespace console;
using fuzz::checkGrid;
using fuzz::isPrintable;
using fuzz::require;
using terminals::scripted::ScriptedTerminal;

constexpr std::size_t kStarts = 4;
constexpr std::size_t kHeaderSize = 3 * kStarts;
constexpr int kMaxLines = 8;
constexpr int kPendingWrap = kColumns + 1;
constexpr int kWhereTheCursorIs = kColumns + 2;  // a start that keeps the cursor

struct LineStart {
    int row;     // [1, 25]
    int column;  // [1, 82]; 81 is a pending wrap, 82 keeps the cursor where it is
    int foreground;
    int background;
};

LineStart lineStart(const std::uint8_t* header) {
    return {header[0] % kRows + 1,
            header[1] % kWhereTheCursorIs + 1,
            header[2] & 0x0f,
            (header[2] >> 4) & 0x07};
}

// Checks every image as it is shown.
class CheckingTerminal : public ScriptedTerminal {
public:
    void present(const ScreenImage& image) override {
        checkGrid(image.grid);
        require(image.cursorRow >= 1 && image.cursorRow <= kRows, "the shown cursor row is 1..25");
        require(image.cursorColumn >= 1 && image.cursorColumn <= kColumns,
                "the shown cursor column is 1..80");
        require(image.cursor != CursorShape::Hidden,
                "the editing cursor is shown while a line is read");
        ScriptedTerminal::present(image);
    }
};

void checkCursor(const TextScreen& screen) {
    require(screen.cursorRow() >= 1 && screen.cursorRow() <= kRows,
            "the cursor row stays in 1..25");
    require(screen.cursorColumn() >= 1 && screen.cursorColumn() <= kPendingWrap,
            "the cursor column stays in 1..81");
}

// Reading a line of at most 255 characters opens at most four rows, and
// ending it one more: the screen scrolls at most five times meanwhile.
constexpr int kMostScrolls = 5;

struct Place {
    int row;
    int column;
};

// Where the printing rules put the line's characters when the screen
// scrolled `scrolls` times while it was read: from the start cell to column
// 80, then from column 1 of rows of their own. From row 25 the line goes on
// in row 24, which scrolls, while row 25 stays. Empty when that many scrolls
// cannot leave the line on the screen.
std::vector<Place> lineCells(const LineStart& start, std::size_t length, int scrolls) {
    const bool pending = start.column == kPendingWrap;
    const std::size_t firstSegment =
        pending ? 0 : static_cast<std::size_t>(kPendingWrap - start.column);
    const bool fromLastRow = start.row == kRows && !pending;
    Place at{fromLastRow ? kRows : start.row - scrolls, start.column};
    if (pending) at = {std::min(start.row + 1, kRows) - scrolls, 1};
    std::vector<Place> cells;
    for (std::size_t i = 0; i < length; ++i) {
        if (at.column > kColumns) at = {at.row == kRows ? kRows - scrolls : at.row + 1, 1};
        const int lowestRow = fromLastRow && i < firstSegment ? kRows : kScrollRows;
        if (at.row < 1 || at.row > lowestRow) return {};
        cells.push_back(at);
        ++at.column;
    }
    return cells;
}

// The line stands in its cells in the current colours; every other cell
// holds what it held before the line, moved up by the scrolling (row 25
// never moves), or a blank in the current colours (a cell the line covered
// for a while, or a row the scrolling opened).
bool screenShowsLine(const TextScreen& screen, const Grid& before, std::string_view line,
                     const std::vector<Place>& cells, int scrolls) {
    if (cells.size() != line.size()) return false;
    const Cell blank{' ',
                     static_cast<std::uint8_t>(screen.foreground()),
                     static_cast<std::uint8_t>(screen.background())};
    std::array<std::array<bool, kColumns>, kRows> covered{};
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Place at = cells[i];
        Cell expected = blank;
        expected.character = line[i];
        if (screen.cell(at.row, at.column) != expected) return false;
        covered[at.row - 1][at.column - 1] = true;
    }
    for (int row = 1; row <= kRows; ++row) {
        const int rowBefore = row == kRows ? kRows : row + scrolls;
        for (int column = 1; column <= kColumns; ++column) {
            if (covered[row - 1][column - 1]) continue;
            const Cell& now = screen.cell(row, column);
            const bool kept = (row == kRows || rowBefore <= kScrollRows) &&
                              now == before[rowBefore - 1][column - 1];
            if (now != blank && !kept) return false;
        }
    }
    return true;
}

// ENTER ends the line by the new-row rule: below its last row, or on row 24
// when that row was 25.
bool cursorBelow(const TextScreen& screen, const std::vector<Place>& cells) {
    if (cells.empty()) return true;
    const int lastRow = cells.back().row;
    return lastRow == kRows ? screen.cursorRow() == kScrollRows : screen.cursorRow() > lastRow;
}

// The places of the line for every number of scrolls that explains the
// screen; a line of blanks, for one, may fit several.
std::vector<std::vector<Place>> placesOfLine(const TextScreen& screen, const Grid& before,
                                             const LineStart& start, std::string_view line) {
    std::vector<std::vector<Place>> places;
    for (int scrolls = 0; scrolls <= kMostScrolls; ++scrolls) {
        std::vector<Place> cells = lineCells(start, line.size(), scrolls);
        if (screenShowsLine(screen, before, line, cells, scrolls))
            places.push_back(std::move(cells));
    }
    return places;
}

// Sets the colours and the cursor for a line and says where it starts.
LineStart placeCursor(TextScreen& screen, const LineStart& start) {
    screen.setColor(start.foreground, start.background);
    if (start.column == kWhereTheCursorIs) {
        return {screen.cursorRow(), screen.cursorColumn(), start.foreground, start.background};
    }
    if (start.column == kPendingWrap) {
        screen.moveCursor(start.row, kColumns);
        screen.printText("#");  // fills column 80 and leaves the wrap pending
    } else {
        screen.moveCursor(start.row, start.column);
    }
    return start;
}

void checkLine(const TextScreen& screen, const Grid& before, const LineStart& start,
               const std::string& line) {
    require(line.size() <= kLineLimit, "a line has at most 255 characters", line);
    require(std::all_of(line.begin(), line.end(), isPrintable),
            "a line holds printable characters only",
            line);
    require(screen.cursorColumn() == 1, "a finished line leaves the cursor in column 1", line);
    const auto places = placesOfLine(screen, before, start, line);
    require(!places.empty(),
            "the line stands on the screen from its start cell, the rest as it was or blank",
            line);
    require(std::any_of(places.begin(),
                        places.end(),
                        [&](const auto& cells) { return cursorBelow(screen, cells); }),
            "a finished line leaves the cursor below it",
            line);
}

std::string rowsText(const Grid& grid, int firstRow, int lastRow, int step) {
    std::string text;
    for (int row = firstRow; row != lastRow + step; row += step) text += rowText(grid, row);
    return text;
}

void checkBreak(const TextScreen& screen, const Ending& ending) {
    require(ending == Ending{Ending::Kind::Exit, 0, {}, 0},
            "Ctrl+C ends the program with status 0");
    const Grid& grid = screen.grid();
    const bool shown = rowsText(grid, 1, kRows, 1).find("*Break*") != std::string::npos ||
                       rowsText(grid, kRows, kScrollRows, -1).find("*Break*") != std::string::npos;
    require(shown, "Ctrl+C leaves \"*Break*\" on the screen");
}

void queueKeys(ScriptedTerminal& terminal, const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && i + 1 < size) {
            terminal.press(scanKey(data[i + 1]));
            ++i;
        } else {
            terminal.press(charKey(static_cast<char>(data[i])));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint8_t header[kHeaderSize] = {};
    std::copy_n(data, std::min(size, kHeaderSize), header);

    CheckingTerminal terminal;
    if (size > kHeaderSize) queueKeys(terminal, data + kHeaderSize, size - kHeaderSize);
    TextScreen screen(terminal);

    for (int lineNumber = 0; lineNumber < kMaxLines; ++lineNumber) {
        const LineStart start = placeCursor(screen, lineStart(header + 3 * (lineNumber % kStarts)));
        const Grid before = screen.grid();
        try {
            const std::string line = screen.readLine();
            checkGrid(screen.grid());
            checkCursor(screen);
            checkLine(screen, before, start, line);
        } catch (const ProgramEnds& end) {
            checkGrid(screen.grid());
            checkCursor(screen);
            checkBreak(screen, end.ending);
            return 0;
        } catch (const ScriptedTerminal::OutOfKeys&) {
            checkGrid(screen.grid());
            checkCursor(screen);
            const ScreenImage& shown = terminal.shown();
            if (terminal.presents() > 0) {
                require(shown.grid == screen.grid(), "the terminal shows the screen as it is");
                require(shown.cursorRow == screen.cursorRow() &&
                            shown.cursorColumn == std::min(screen.cursorColumn(), kColumns),
                        "the terminal shows the cursor where it is");
            }
            return 0;
        }
    }
    return 0;
}
