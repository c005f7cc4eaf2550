#include "console/text_screen.hpp"

#include "console/line_editor.hpp"
#include "console/run_error.hpp"

namespace console {

namespace {
constexpr int kLastColumn = kColumns;
constexpr int kPendingWrap = kColumns + 1;

void requireInRange(int value, int low, int high) {
    if (value < low || value > high) raiseRunError(code::IllegalFunctionCall);
}
}  // namespace

TextScreen::TextScreen(Terminal& terminal) : terminal_(terminal) {}

void TextScreen::setTextMode() {
    foreground_ = 7;
    background_ = 0;
    cursorVisible_ = false;
    clearScreen();
}

void TextScreen::setColor(int foreground, int background) {
    requireInRange(foreground, 0, 15);
    requireInRange(background, 0, 7);
    foreground_ = static_cast<std::uint8_t>(foreground);
    background_ = static_cast<std::uint8_t>(background);
}

void TextScreen::moveCursor(std::optional<int> row, std::optional<int> column) {
    if (row) requireInRange(*row, 1, kRows);
    if (column) requireInRange(*column, 1, kLastColumn);
    if (row) row_ = *row;
    if (column) column_ = *column;
}

void TextScreen::setCursorVisible(bool visible) { cursorVisible_ = visible; }

void TextScreen::clearScreen() {
    const Cell blank{' ', foreground_, background_};
    for (Row& row : grid_) row.fill(blank);
    row_ = 1;
    column_ = 1;
}

// Fit rule: a text that would end beyond column 80 starts on the next row,
// unless the cursor already stands in column 1.
void TextScreen::fitText(std::size_t length) {
    if (length > 0 && column_ != 1 && column_ + static_cast<long>(length) - 1 > kLastColumn)
        newRow();
}

// A character goes to the cursor; a pending wrap is taken first. After
// column 80 the cursor waits in column 81 until the next character.
void TextScreen::putCharacter(char c) {
    if (column_ == kPendingWrap) newRow();
    writeCell(row_, column_, c);
    ++column_;
}

// New-row rule: down one row; from row 24 or 25 rows 1..24 scroll and the
// row below is row 24. Row 25 itself never scrolls.
TextScreen::OpenedRow TextScreen::openRowBelow(int row) {
    if (row < kScrollRows) return {row + 1, false};
    scrollUp();
    return {kScrollRows, true};
}

void TextScreen::newRow() {
    row_ = openRowBelow(row_).row;
    column_ = 1;
}

void TextScreen::writeCell(int row, int column, char c) {
    grid_[row - 1][column - 1] = Cell{c, foreground_, background_};
}

void TextScreen::placeCursor(int row, int column) {
    row_ = row;
    column_ = column;
}

void TextScreen::scrollUp() {
    for (int row = 1; row < kScrollRows; ++row) grid_[row - 1] = grid_[row];
    grid_[kScrollRows - 1].fill(Cell{' ', foreground_, background_});
}

void TextScreen::writeAtCursor(std::string_view text) {
    for (char c : text) putCharacter(c);
}

void TextScreen::printText(std::string_view text) {
    fitText(text.size());
    writeAtCursor(text);
}

void TextScreen::printLine(std::string_view text) {
    fitText(text.size());
    writeAtCursor(text);
    newRow();
}

// Blanks up to column ((n - 1) mod 80) + 1; a column left of the cursor is
// reached on the next row.
void TextScreen::advanceToColumn(int n) {
    const int target = n >= 1 ? (n - 1) % kColumns + 1 : 1;
    int blanks = target - column_;
    if (column_ > target) {
        newRow();
        blanks = target - 1;
    }
    for (int i = 0; i < blanks; ++i) putCharacter(' ');
}

// Blanks up to the next 14-column zone; when that zone would not fit on the
// row, the line is ended instead.
void TextScreen::advanceToNextZone() {
    const int blanks = kPrintZoneWidth - (column_ - 1) % kPrintZoneWidth;
    if (column_ - 1 + blanks + kPrintZoneWidth > kLastColumn) {
        newRow();
        return;
    }
    for (int i = 0; i < blanks; ++i) putCharacter(' ');
}

std::string TextScreen::readLine() { return editLine(*this); }

void TextScreen::waitForEnter() {
    for (;;) {
        printText("? ");
        const std::string line = readLine();
        bool quoted = false;
        bool severalItems = false;
        for (char c : line) {
            if (c == '"') quoted = !quoted;
            if (c == ',' && !quoted) severalItems = true;
        }
        if (!severalItems) return;
        newRow();
        printText("Redo from start");
        newRow();
    }
}

Key TextScreen::pollKey() {
    present();
    return terminal_.pollKey().value_or(Key{});
}

Key TextScreen::waitForKey() {
    present();
    return terminal_.waitForKey();
}

void TextScreen::beep() {
    present();
    terminal_.beep();
}

void TextScreen::clearFunctionKeyText(int n) {
    requireInRange(n, 1, 10);
    functionKeyText_[n - 1].clear();
}

ScreenImage TextScreen::image() const {
    ScreenImage image{grid_};  // the grid copied once, not first filled with blanks
    image.cursorRow = row_;
    image.cursorColumn = column_ > kLastColumn ? kLastColumn : column_;
    image.textColours = pcAttribute(Cell{' ', foreground_, background_});
    if (editCursor_ != CursorShape::Hidden) {
        image.cursor = editCursor_;
    } else {
        image.cursor = cursorVisible_ ? CursorShape::Underline : CursorShape::Hidden;
    }
    return image;
}

void TextScreen::present() { terminal_.present(image()); }

void TextScreen::finishPage() { terminal_.pageFinished(image()); }

void TextScreen::reportRefusal(const Refusal& refusal) { terminal_.answerRefused(refusal); }

}  // namespace console
