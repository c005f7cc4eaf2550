#pragma once
// The 25x80 colour text console the programs print through. Every placement
// rule lives here: the fit rule, the pending wrap at column 81, the new-row
// rule with rows 1..24 scrolling and row 25 fixed, and the advance operations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cell.hpp"
#include "keys.hpp"
#include "terminal.hpp"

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

    const Grid& grid() const { return grid_; }
    const Cell& cell(int row, int column) const { return grid_[row - 1][column - 1]; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }  // 81 means a pending wrap
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    ScreenImage image() const;

private:
    friend class LineEditor;

    void putCharacter(char c);  // rule 2: write at the cursor, wrap first if pending
    void newRow();              // rule 4: next row, or scroll rows 1..24
    void scrollUp();
    void printRaw(std::string_view text);  // characters only, no fit rule
    void fitText(std::size_t length);      // rule 1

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
