#pragma once
// The 25x80 colour text console the programs print through. Every placement
// rule lives here: the fit rule, the pending wrap at column 81, the new-row
// rule with rows 1..24 scrolling and row 25 fixed, and the advance operations.
// The line editor lays its line out through the few cell and row operations
// at the end of the public part; it derives no placement rule of its own.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/cell.hpp"
#include "console/keys.hpp"
#include "console/terminal.hpp"

namespace console {

inline constexpr int kPrintZoneWidth = 14;
inline constexpr std::size_t kLineLimit = 255;

class TextScreen {
public:
    explicit TextScreen(Terminal& terminal);

    // 80x25 colour text mode: colours 7 on 0, cursor home and hidden.
    void setTextMode();
    void setColor(int foreground, int background);
    // Either argument may be omitted; outside 1..25 / 1..80 is RunError 5.
    void moveCursor(std::optional<int> row, std::optional<int> column = std::nullopt);
    void setCursorVisible(bool visible);
    void clearScreen();
    void printText(std::string_view text);
    void printLine(std::string_view text = {});
    void advanceToColumn(int n);
    void advanceToNextZone();
    std::string readLine();
    void waitForEnter();
    Key pollKey();
    Key waitForKey();
    void beep();
    // The key labels are never shown on this console: nothing to hide.
    void hideKeyLabels() {}
    void clearFunctionKeyText(int n);

    // Hands the current image to the terminal.
    void present();
    // The platform's answers about the program a hand-off starts.
    const ProgramFiles& programFiles() const { return terminal_.programFiles(); }
    // Tells the terminal that the page is complete (Terminal::pageFinished).
    void finishPage();
    // Tells the terminal why a dialog refused an answer (Terminal::answerRefused).
    void reportRefusal(const Refusal& refusal);

    const Grid& grid() const { return grid_; }
    const Cell& cell(int row, int column) const { return grid_[row - 1][column - 1]; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }  // 81 means a pending wrap
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    ScreenImage image() const;

    // For the line editor, which keeps its line in step with the screen.
    // Writes one cell (row 1..25, column 1..80) in the current colours; the
    // cursor stays.
    void writeCell(int row, int column, char c);
    // The new-row rule from the given row: the row below, or, from row 24 or
    // 25, rows 1..24 scrolled up one and row 24. Scrolled tells the caller
    // that every row it holds above row 25 has moved up one.
    struct OpenedRow {
        int row;
        bool scrolled;
    };
    OpenedRow openRowBelow(int row);
    // Puts the cursor anywhere, column 81 (a pending wrap) included.
    void placeCursor(int row, int column);
    // The cursor shape while a line is edited; Hidden when none is.
    void setEditCursor(CursorShape shape) { editCursor_ = shape; }
    const std::string& functionKeyText(int n) const { return functionKeyText_[n - 1]; }
    // Characters at the cursor by the pending-wrap rule, without the fit
    // rule: what the break of a running program leaves on the screen.
    void writeAtCursor(std::string_view text);

private:
    void putCharacter(char c);  // write at the cursor, wrap first if pending
    void newRow();              // the new-row rule from the cursor's row
    void scrollUp();
    void fitText(std::size_t length);  // the fit rule

    Terminal& terminal_;
    Grid grid_{};
    int row_ = 1;
    int column_ = 1;
    std::uint8_t foreground_ = 7;
    std::uint8_t background_ = 0;
    bool cursorVisible_ = false;
    CursorShape editCursor_ = CursorShape::Hidden;  // shown only while readLine waits
    std::array<std::string, 10> functionKeyText_{};
};

}  // namespace console
