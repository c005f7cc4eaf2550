// The placement rules of the text screen: fit rule, pending wrap, new-row
// rule with row 25 fixed, the advance operations, clearing and the cursor.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/number_format.hpp"
#include "console/run_error.hpp"
#include "console/text_screen.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/run_error_code.hpp"
#include "tests/support/screen_page.hpp"

namespace console {
namespace {

using terminals::scripted::ScriptedTerminal;

// Google Test builds a new fixture for each TEST_F, so no test sees another's text, colours or
// keys. Cases looped over inside one test do share a single screen, which is why those loops clear
// it or move the cursor before each case.
class ScreenTest : public ::testing::Test {
protected:
    std::string row(int r) const { return rowText(screen.grid(), r); }
    // The row's text with trailing blanks cut, for short expectations.
    std::string rowTrimmed(int r) const { return testsupport::trimmedRow(screen.grid(), r); }
    // The column may be 81: that is how the screen reports a pending wrap, with column 80 filled
    // and the row not yet left. Failures are reported from in here, so looping callers add a
    // SCOPED_TRACE to name their case.
    void expectCursor(int r, int c) const {
        EXPECT_EQ(screen.cursorRow(), r);
        EXPECT_EQ(screen.cursorColumn(), c);
    }
    // Labels rows 1..24 with their own number so scrolling can be seen.
    void numberRows() {
        for (int r = 1; r <= 24; ++r) {
            screen.moveCursor(r, 1);
            // printText and not printLine, since ending the line on row 24 would scroll the labels
            // just written. Row 25 is left for the test to fill.
            screen.printText("R" + std::to_string(r));
        }
    }

    // Declared before the screen because members are built in this order: the terminal must exist
    // when the screen is given it, and must outlive it.
    ScriptedTerminal terminal;
    TextScreen screen{terminal};
};

TEST_F(ScreenTest, StartsGreyOnBlackAtHomeWithCursorHidden) {
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(screen.background(), 0);
    expectCursor(1, 1);
    EXPECT_EQ(screen.image().cursor, CursorShape::Hidden);
}

// Text stays where it is if column + length - 1 is at most 80, otherwise it starts in column 1 of
// the next row. The seven characters of " 58500 " end in column 80 from 74, but would end in 81
// from 75 and so move to row 6.
TEST_F(ScreenTest, FitRuleMovesTextThatWouldPassColumn80) {
    struct Case {
        int column;
        std::string text;
        int row;  // where the text starts
        int startColumn;
    };
    const Case cases[] = {
        {75, "ABCDEFGHIJ", 6, 1},   // 10 characters from 75 would end at 84
        {71, "ABCDEFGHIJ", 5, 71},  // ends exactly in column 80
        {74, " 58500 ", 5, 74},     // a printed number counts its trailing blank
        {75, " 58500 ", 6, 1},
        {1, std::string(85, 'x'), 5, 1},  // longer than a row: starts in column 1 anyway
        {30, std::string(85, 'y'), 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("column " + std::to_string(c.column) + ", length " +
                     std::to_string(c.text.size()));
        screen.clearScreen();
        screen.moveCursor(5, c.column);
        screen.printText(c.text);
        // Only the part on the starting row is compared. From column 1 that is at most 80 cells,
        // so the last 5 of the 85 characters are not looked at; for short text the min keeps the
        // row's trailing blanks out of the comparison.
        EXPECT_EQ(row(c.row).substr(c.startColumn - 1,
                                    std::min<std::size_t>(c.text.size(), 81 - c.startColumn)),
                  c.text.substr(0, 81 - c.startColumn));
    }
}

TEST_F(ScreenTest, PrintedNumbersMoveByTheirPrintForm) {
    screen.moveCursor(5, 74);
    screen.printText(numberPrintForm(58500));
    expectCursor(5, 81);
    screen.moveCursor(7, 75);
    screen.printText(numberPrintForm(58500));
    EXPECT_EQ(rowTrimmed(8), " 58500");
}

TEST_F(ScreenTest, PendingWrapAfterColumn80) {
    screen.moveCursor(5, 1);
    screen.printText(std::string(80, 'a'));
    expectCursor(5, 81);
    // The image keeps the column on the screen, at 80, while cursorColumn() says 81.
    EXPECT_EQ(screen.image().cursorColumn, 80);
    screen.printText("b");
    EXPECT_EQ(screen.cell(6, 1).character, 'b');
    expectCursor(6, 2);
}

// The line end uses up the pending wrap instead of adding a second new row, so the cursor lands on
// row 6, not 7. The empty printLine after it then moves down by one row as usual.
TEST_F(ScreenTest, PrintLineOf80AbsorbsThePendingWrap) {
    screen.moveCursor(5, 1);
    screen.printLine(std::string(80, 'a'));
    expectCursor(6, 1);
    screen.printLine();
    expectCursor(7, 1);
}

TEST_F(ScreenTest, MoveCursorColumnReplacesPendingWrap) {
    screen.moveCursor(5, 1);
    screen.printText(std::string(80, 'a'));
    // An omitted row keeps row 5, and the given column replaces the 81, so "b" goes to column 10
    // of the same row instead of wrapping to row 6.
    screen.moveCursor(std::nullopt, 10);
    screen.printText("b");
    EXPECT_EQ(screen.cell(5, 10).character, 'b');
    // With the column omitted, the cursor keeps column 11, where printing "b" left it.
    screen.moveCursor(9);
    expectCursor(9, 11);
}

// Rows 1 to 25 and columns 1 to 80 are accepted. Column 81 is refused as a request even though the
// cursor reports it during a pending wrap, and one bad coordinate is enough when the other is
// omitted.
TEST_F(ScreenTest, MoveCursorRefusesPositionsOffTheScreen) {
    struct Case {
        std::optional<int> row, column;
        bool accepted;
    };
    const Case cases[] = {
        {25, 20, true},
        {1, 1, true},
        {25, 80, true},
        {26, 1, false},
        {0, 1, false},
        {3, 0, false},
        {3, 81, false},
        {-1, std::nullopt, false},
        {std::nullopt, 90, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row.value_or(-99)) + "," +
                     std::to_string(c.column.value_or(-99)));
        // A known starting place, so that a refused move can be seen to leave the cursor
        // untouched.
        screen.moveCursor(2, 2);
        const std::optional<std::int16_t> code =
            testsupport::runErrorCodeOf([&] { screen.moveCursor(c.row, c.column); });
        if (c.accepted) {
            EXPECT_EQ(code, std::nullopt);
        } else {
            EXPECT_EQ(code, code::IllegalFunctionCall);
            expectCursor(2, 2);
        }
    }
}

TEST_F(ScreenTest, PrintLineOnRow24ScrollsRows1To24Only) {
    numberRows();
    screen.moveCursor(25, 1);
    screen.printText("BOTTOM");
    // Set after the labels and before the scroll, so colour 2 on row 24 can only come from the row
    // being opened, not from text printed there.
    screen.setColor(2, 0);
    screen.moveCursor(24, 5);
    screen.printLine("X");
    EXPECT_EQ(rowTrimmed(1), "R2");
    EXPECT_EQ(rowTrimmed(23), "R24 X");
    EXPECT_EQ(rowTrimmed(24), "");
    EXPECT_EQ(screen.cell(24, 1).foreground, 2) << "the opened row takes the current colours";
    EXPECT_EQ(rowTrimmed(25), "BOTTOM");
    expectCursor(24, 1);
}

TEST_F(ScreenTest, TextOnRow25RunningPastColumn80ContinuesOnRow24) {
    numberRows();
    screen.moveCursor(25, 75);
    screen.printText("ABCDEF");  // fits the rule? 75+6-1 = 80: yes, ends in column 80
    // Column 81 is pending here, so "GH" needs a new row. Row 25 has none below it: rows 1 to 24
    // scroll up by one, R1 is lost, and the text goes on in the opened row 24.
    screen.printText("GH");      // does not fit: new row from 25
    EXPECT_EQ(row(25).substr(74), "ABCDEF");
    EXPECT_EQ(rowTrimmed(24), "GH");
    EXPECT_EQ(rowTrimmed(23), "R24");
    EXPECT_EQ(rowTrimmed(1), "R2");
    expectCursor(24, 3);
}

// The text is 84 characters long and already starts in column 1, so it is split: 80 fill row 25
// and "tail" goes to row 24. R24 on row 23 shows that exactly one scroll took place.
TEST_F(ScreenTest, LongTextFromRow25WrapsIntoRow24) {
    numberRows();
    screen.moveCursor(25, 1);
    screen.printText(std::string(80, 'z') + "tail");
    EXPECT_EQ(row(25), std::string(80, 'z'));
    EXPECT_EQ(rowTrimmed(24), "tail");
    EXPECT_EQ(rowTrimmed(23), "R24");
}

// A target below 1 counts as 1, and one above 80 wraps round by 80, so 81 means 1 and 90 means 10.
// If the cursor is already past the target, it goes to that column on the next row: from 20, a
// target of 90 ends at row 6, column 10. Standing on the target moves nothing.
TEST_F(ScreenTest, AdvanceToColumn) {
    struct Case {
        int from;  // cursor column on row 5
        int n;
        int row, column;  // where the cursor ends
    };
    const Case cases[] = {
        {30, 30, 5, 30},
        {35, 30, 6, 30},
        {1, 0, 5, 1},
        {1, -7, 5, 1},
        {10, 0, 6, 1},
        {1, 81, 5, 1},
        {5, 81, 6, 1},
        {1, 90, 5, 10},
        {20, 90, 6, 10},
        {1, 60, 5, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from) + " to " + std::to_string(c.n));
        screen.clearScreen();
        screen.moveCursor(5, c.from);
        screen.advanceToColumn(c.n);
        expectCursor(c.row, c.column);
    }
}

TEST_F(ScreenTest, AdvanceToColumnBlanksInCurrentColours) {
    screen.moveCursor(5, 1);
    screen.printText(std::string(40, '#'));
    screen.moveCursor(5, 10);
    screen.setColor(0, 7);
    screen.advanceToColumn(20);
    // Columns 10 to 19 are overwritten with blanks; the target column 20 keeps both its character
    // and its old colours.
    EXPECT_EQ(row(5).substr(9, 11), std::string(10, ' ') + "#");
    EXPECT_EQ(screen.cell(5, 10).background, 7);
    EXPECT_EQ(screen.cell(5, 20).background, 0);
}

// The pending column 81 counts as past 80, so the target is reached on the next row.
TEST_F(ScreenTest, AdvanceToColumnFromPendingWrap) {
    screen.moveCursor(5, 1);
    screen.printText(std::string(80, 'a'));
    screen.advanceToColumn(80);
    expectCursor(6, 80);
}

// A cursor already at the start of a zone moves on a whole zone, from 15 to 29, while one at 14
// moves a single column.
TEST_F(ScreenTest, AdvanceToNextZone) {
    struct Case {
        int from;
        int row, column;
    };
    // Zones start at 1, 15, 29, 43, 57 and 71; from column 57 on the zone at
    // 71 would not fit, so the line ends instead.
    const Case cases[] = {
        {1, 5, 15},
        {4, 5, 15},
        {14, 5, 15},
        {15, 5, 29},
        {56, 5, 57},
        {57, 6, 1},
        {58, 6, 1},
        {80, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.from));
        screen.clearScreen();
        screen.moveCursor(5, c.from);
        screen.advanceToNextZone();
        expectCursor(c.row, c.column);
    }
}

TEST_F(ScreenTest, AdvanceToNextZoneAfterAPrintedNumber) {
    screen.printText(numberPrintForm(5));
    screen.advanceToNextZone();
    expectCursor(1, 15);
}

TEST_F(ScreenTest, ClearScreenUsesCurrentColoursOnAllRowsIncludingRow25) {
    screen.printText("junk");
    screen.setColor(0, 7);
    screen.moveCursor(25, 3);
    screen.clearScreen();
    expectCursor(1, 1);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            // ASSERT stops at the first wrong cell, where EXPECT could report all 2000.
            ASSERT_EQ(screen.cell(r, c), (Cell{' ', 0, 7})) << r << "," << c;
        }
    }
}

TEST_F(ScreenTest, ClearFunctionKeyTextChecksTheKeyNumber) {
    struct Case {
        int key;
        std::optional<std::int16_t> code;
    };
    const Case cases[] = {{1, std::nullopt},
                          {10, std::nullopt},
                          {0, code::IllegalFunctionCall},
                          {11, code::IllegalFunctionCall},
                          {-1, code::IllegalFunctionCall}};
    for (const Case& c : cases) {
        EXPECT_EQ(testsupport::runErrorCodeOf([&] { screen.clearFunctionKeyText(c.key); }), c.code)
            << "key " << c.key;
    }
}

TEST_F(ScreenTest, BeepPresentsAndRingsWithoutTouchingTheScreen) {
    screen.printText("HELLO");
    // A copy, so that it still holds the earlier state when compared after the beep.
    const Grid before = screen.grid();
    screen.beep();
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(screen.grid(), before);
    expectCursor(1, 6);
    EXPECT_EQ(terminal.shown().grid, before);
}

TEST_F(ScreenTest, PollKeyGivesEmptyTextOrTheKey) {
    EXPECT_EQ(screen.pollKey(), "");
    terminal.press(scanKey(scan::F1));
    const Key key = screen.pollKey();
    // Must stop the test on a wrong size, because the next lines index both characters. A function
    // key arrives as a zero character followed by its scan code, 59 for F1.
    ASSERT_EQ(key.size(), 2u);
    EXPECT_EQ(key[0], '\0');
    EXPECT_EQ(key[1], 59);
    // The key was taken by the poll before, so a press is delivered once.
    EXPECT_EQ(screen.pollKey(), "");
}

TEST_F(ScreenTest, VisibleCursorIsShownOnlyWhenAsked) {
    screen.setCursorVisible(true);
    EXPECT_EQ(screen.image().cursor, CursorShape::Underline);
    screen.setCursorVisible(false);
    EXPECT_EQ(screen.image().cursor, CursorShape::Hidden);
}

// What a terminal shows a word still being composed in: the colours the
// next character written takes, not those of the cell under the cursor.
TEST_F(ScreenTest, ImageCarriesTheColoursOfTheNextText) {
    EXPECT_EQ(screen.image().textColours, 0x07);
    screen.setColor(2, 0);
    screen.printText("NAME ? ");
    screen.setColor(15, 1);
    // Background in the high four bits, foreground in the low: 1 * 16 + 15 is 0x1f.
    EXPECT_EQ(screen.image().textColours, 0x1f);
    // "NAME ? " fills columns 1 to 7, so column 8 is the cell under the cursor. It still has its
    // starting colours, which shows that textColours is not read from it.
    EXPECT_EQ(pcAttribute(screen.cell(1, 8)), 0x07);
}

// The keys are queued beforehand because the wait reads until it has an acceptable line. The bare
// comma makes two items and is asked for again; inside quotes the comma belongs to a single item,
// which is accepted.
TEST_F(ScreenTest, WaitForEnterRedoesAListOfItems) {
    terminal.type("1,2\r");
    terminal.type("\"a,b\"\r");
    screen.waitForEnter();
    EXPECT_EQ(rowTrimmed(1), "? 1,2");
    EXPECT_EQ(rowTrimmed(3), "Redo from start");
    EXPECT_EQ(rowTrimmed(4), "? \"a,b\"");
    expectCursor(5, 1);
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

TEST(GridRendering, ShowsTextAndColoursOfEveryRow) {
    ScriptedTerminal terminal;
    TextScreen screen(terminal);
    screen.setColor(14, 0);
    screen.printText("Hi");
    const std::string dump = renderGrid(screen.grid());
    // Each cell's colours are two hex digits, foreground first: E0 for each of the two letters in
    // colour 14 on 0, then 70 for the first untouched cell.
    EXPECT_EQ(dump.substr(0, 3), "Hi ");
    EXPECT_NE(dump.find("E0E070"), std::string::npos);
}

// Where the shell's prompt may start after the end: below the text that runs
// down from the cursor's row. A coloured blank is not text; an empty row ends
// the run, even with text below it (the title's notice line on row 25).
struct TextBelowCursor {
    const char* what;
    std::vector<int> textRows;
    int cursorRow;
    int lastRow;
};

// Rows count from 1. The cursor's own row is the least possible answer, even when it is empty, as
// on the empty screen.
const TextBelowCursor kTextBelowCursor[] = {
    {"an empty screen", {}, 1, 1},
    {"text on the cursor's row only", {10}, 10, 10},
    {"text right below the cursor runs on", {21, 22, 23, 24}, 22, 24},
    {"an empty row ends the run", {10, 25}, 10, 10},
    {"text down to row 25", {23, 24, 25}, 23, 25},
    {"the cursor on row 25", {25}, 25, 25},
    {"text above the cursor does not count", {1, 2, 3}, 2, 3},
};

TEST(LastTextRowFromCursor, EndsAtTheFirstRowWithoutText) {
    for (const TextBelowCursor& test : kTextBelowCursor) {
        ScreenImage image;
        // Gives every row a cell that differs from a default one without holding text, so a search
        // that went by colour would run on to row 25.
        for (Row& row : image.grid) row[0].background = 1;  // coloured blanks everywhere
        for (int row : test.textRows) image.grid[row - 1][40].character = 'x';
        image.cursorRow = test.cursorRow;
        EXPECT_EQ(lastTextRowFromCursor(image), test.lastRow) << test.what;
    }
}

}  // namespace
}  // namespace console
