// The line editor: every key of its table, insert and overwrite, the limit,
// the bell, Ctrl+C, and lines that run over several rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/ending_printer.hpp"
#include "tests/support/screen_page.hpp"

namespace console {
namespace {

using terminals::scripted::runHeadless;
using terminals::scripted::ScriptedTerminal;

Key ctrl(char letter) { return ctrlKey(letter); }
Key scanned(int code) { return scanKey(code); }

// One row of the table in KeysOfTheTable. The result is the text readLine returns, without the
// ENTER. The bell count is compared for each row, so a row that leaves it at 0 demands silence.
struct EditCase {
    const char* name;
    std::vector<Key> keys;  // ENTER is added at the end
    std::string result;
    int bells = 0;
};

std::vector<Key> typed(std::string_view text) {
    std::vector<Key> keys;
    for (char c : text) keys.push_back(charKey(c));
    return keys;
}

// Joins key lists so that a row reads in typing order. The left list is taken by value, so a chain
// of + appends to its own temporary and leaves named lists alone. A bare braced list cannot be an
// operand of +, hence std::vector{...} in the rows.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class LineEditorTest : public ::testing::Test {
protected:
    // Queues the whole script before reading, because readLine takes its keys from the terminal
    // and throws OutOfKeys when they run out; the final '\r' lets it return. Calls within one test
    // share the screen and the bell count, so a second call starts where the first line ended.
    std::string edit(const std::vector<Key>& keys) {
        for (const Key& key : keys) terminal.press(key);
        terminal.press(charKey('\r'));
        return screen.readLine();
    }
    std::string rowTrimmed(int r) const { return testsupport::trimmedRow(screen.grid(), r); }

    // Must stay above screen, which is built from it: members are initialised in the order they
    // are declared.
    ScriptedTerminal terminal;
    TextScreen screen{terminal};
};

TEST_F(LineEditorTest, KeysOfTheTable) {
    const Key left = scanned(scan::Left), right = scanned(scan::Right), home = scanned(scan::Home),
              end = scanned(scan::End), ins = scanned(scan::Insert), del = scanned(scan::Delete),
              wordLeft = scanned(scan::CtrlLeft), wordRight = scanned(scan::CtrlRight),
              toEnd = scanned(scan::CtrlEnd), bs = charKey(8), tab = charKey(9), esc = charKey(27);
    // Each row is chosen so that a wrong rule changes the text. After HOME, INS, RIGHT on "abc", Z
    // replaces b and gives "aZc"; were insert still on, it would be "aZbc". After HOME, INS, DEL
    // on "abcd", X goes in front of "bcd"; in overwrite it would give "Xcd". Tab fills to the next
    // multiple of 8: five blanks after three characters, eight after eight. With no word further
    // right, word right goes to the line's end, so X is appended to "one two".
    const EditCase cases[] = {
        {"blanks kept", typed("  Jan "), "  Jan "},
        {"overwrite", typed("abc") + std::vector{left, left} + typed("X"), "aXc"},
        {"insert", typed("abc") + std::vector{left, left, ins} + typed("XY"), "aXYbc"},
        {"insert ends after a move",
         typed("abc") + std::vector{home, ins, right} + typed("Z"),
         "aZc"},
        {"insert survives backspace and del",
         typed("abcd") + std::vector{home, ins, del} + typed("X"),
         "Xbcd"},
        {"backspace", typed("abc") + std::vector{bs}, "ab"},
        {"backspace mid-line", typed("abc") + std::vector{left, bs}, "ac"},
        {"backspace at start deletes first", typed("abc") + std::vector{home, bs}, "bc"},
        {"backspace on empty line", std::vector{bs}, ""},
        {"del", typed("abc") + std::vector{home, del}, "bc"},
        {"del at end does nothing", typed("abc") + std::vector{del}, "abc"},
        {"right at end enters a blank",
         typed("ab") + std::vector{right, right} + typed("c"),
         "ab  c"},
        {"home and end",
         typed("bc") + std::vector{home} + typed("a") + std::vector{end} + typed("d"),
         "acd"},
        {"esc erases", typed("hello") + std::vector{esc} + typed("yo"), "yo"},
        {"ctrl+end deletes to the end",
         typed("hello") + std::vector{left, left, left, toEnd},
         "he"},
        {"word left", typed("one two") + std::vector{wordLeft} + typed("X"), "one Xwo"},
        {"word left twice",
         typed("one, two") + std::vector{wordLeft, wordLeft} + typed("X"),
         "Xne, two"},
        {"word right",
         typed("one two three") + std::vector{home, wordRight} + typed("X"),
         "one Xwo three"},
        {"word right at last word",
         typed("one two") + std::vector{home, wordRight, wordRight} + typed("X"),
         "one twoX"},
        {"tab from 0", std::vector{tab} + typed("x"), "        x"},
        {"tab from 3", typed("abc") + std::vector{tab} + typed("x"), "abc     x"},
        {"tab from 8", typed("12345678") + std::vector{tab} + typed("x"), "12345678        x"},
        {"function keys have no text",
         typed("a") + std::vector{scanned(scan::F1), scanned(scan::F10)},
         "a"},
        {"ctrl+j ignored", typed("a") + std::vector{charKey(10)} + typed("b"), "ab"},
        {"ctrl+t ignored", typed("a") + std::vector{ctrl('t')} + typed("b"), "ab"},
        {"up and down beep",
         typed("a") + std::vector{scanned(scan::Up), scanned(scan::Down)},
         "a",
         2},
        {"page keys beep", std::vector{scanned(scan::PageUp), scanned(scan::PageDown)}, "", 2},
        {"unused ctrl letters beep", std::vector{ctrl('a'), ctrl('g'), ctrl('z')}, "", 3},
        {"characters beyond 126 beep",
         std::vector{charKey('\x7f'), charKey('\xe9'), charKey('\xff')},
         "",
         3},
        // The control-letter aliases.
        {"ctrl+b word left", typed("one two") + std::vector{ctrl('b')} + typed("X"), "one Xwo"},
        {"ctrl+f word right",
         typed("one two") + std::vector{home, ctrl('f')} + typed("X"),
         "one Xwo"},
        {"ctrl+k home", typed("bc") + std::vector{ctrl('k')} + typed("a"), "ac"},
        {"ctrl+n end", typed("ab") + std::vector{home, ctrl('n')} + typed("c"), "abc"},
        {"ctrl+e deletes to end", typed("hello") + std::vector{left, left, ctrl('e')}, "hel"},
        {"ctrl+r insert", typed("ac") + std::vector{left, ctrl('r')} + typed("b"), "abc"},
        {"ctrl+u erases", typed("hello") + std::vector{ctrl('u')}, ""},
        {"ctrl+backslash right", typed("ab") + std::vector{home, charKey(28)} + typed("X"), "aX"},
        {"ctrl+bracket left", typed("ab") + std::vector{charKey(29)} + typed("X"), "aX"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // These hide the fixture's members of the same names, so that bells, leftover keys and
        // screen contents of one row cannot reach the next.
        ScriptedTerminal terminal;
        TextScreen screen(terminal);
        for (const Key& key : c.keys) terminal.press(key);
        terminal.press(charKey('\r'));
        EXPECT_EQ(screen.readLine(), c.result);
        EXPECT_EQ(terminal.bells(), c.bells);
        // An ENTER still queued would mean that an earlier key had ended the line.
        EXPECT_EQ(terminal.keysLeft(), 0u);
    }
}

TEST_F(LineEditorTest, ScreenImageFollowsTheLine) {
    screen.moveCursor(3, 5);
    screen.setColor(15, 0);
    // The six letters take columns 5 to 10. HOME and two deletes pull "cdef" back to column 5, and
    // the two cells freed at the end must be blanked, or the row would read "cdefef".
    edit(typed("abcdef") +
         std::vector{scanned(scan::Home), scanned(scan::Delete), scanned(scan::Delete)});
    EXPECT_EQ(rowTrimmed(3), "    cdef");
    EXPECT_EQ(screen.cell(3, 5).foreground, 15);
    // ENTER leaves the cursor at column 1 of the next row, not below the column where the line
    // began.
    EXPECT_EQ(screen.cursorRow(), 4);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(LineEditorTest, EscBlanksTheTypedCells) {
    screen.printText("PROMPT: ");
    // "ok" covers only the first two of the five erased cells. Had ESC cleared the text but not
    // the screen, the row would end in "okllo".
    edit(typed("hello") + std::vector{charKey(27)} + typed("ok"));
    EXPECT_EQ(rowTrimmed(1), "PROMPT: ok");
}

TEST_F(LineEditorTest, CursorShapeShowsTheMode) {
    terminal.type("a");
    terminal.press(scanKey(scan::Insert));
    // No ENTER is queued, so readLine runs dry while the line is still open. The exception leaves
    // the terminal showing the last image presented, with the cursor as it stood in the middle of
    // editing.
    EXPECT_THROW(screen.readLine(), ScriptedTerminal::OutOfKeys);
    EXPECT_EQ(terminal.shown().cursor, CursorShape::HalfBlock);
    EXPECT_EQ(terminal.shown().cursorColumn, 2);

    ScriptedTerminal plain;
    TextScreen other(plain);
    EXPECT_THROW(other.readLine(), ScriptedTerminal::OutOfKeys);
    EXPECT_EQ(plain.shown().cursor, CursorShape::Underline);
}

TEST_F(LineEditorTest, CursorIsHiddenAgainAfterTheLine) {
    edit(typed("x"));
    EXPECT_EQ(screen.image().cursor, CursorShape::Hidden);
}

TEST_F(LineEditorTest, InsertModeIsOffAtEveryNewLine) {
    edit(std::vector{scanned(scan::Insert)});
    // The first line switched insert on and ended empty. X must replace b here; a mode carried
    // over would give "aXb".
    EXPECT_EQ(edit(typed("ab") + std::vector{scanned(scan::Left)} + typed("X")), "aX");
}

TEST_F(LineEditorTest, The256thCharacterBeepsAndDoesNotAppear) {
    const std::string full(255, 'k');
    // Z is refused, not swapped for the last character: the text stays at 255 and the cell after
    // it stays blank.
    EXPECT_EQ(edit(typed(full) + typed("Z")), full);
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(screen.cell(4, 15).character,
              'k');  // 255 cells from row 1: rows 1-3 full, 15 on row 4
    EXPECT_EQ(screen.cell(4, 16).character, ' ');
}

TEST_F(LineEditorTest, LimitHoldsForInsertRightAndTab) {
    const std::string full(255, 'k');
    const std::vector<Key> extra = {scanned(scan::Home),
                                    scanned(scan::Insert),
                                    charKey('a'),
                                    scanned(scan::End),
                                    scanned(scan::Right),
                                    charKey(9)};
    EXPECT_EQ(edit(typed(full) + extra), full);
    // One bell each for the inserted 'a', for RIGHT at the end, which would enter a blank, and for
    // the tab. HOME, INS and END add nothing to the line and stay silent.
    EXPECT_EQ(terminal.bells(), 3);
}

TEST_F(LineEditorTest, OverwriteAtAFullLineIsAllowed) {
    const std::string full(255, 'k');
    // The limit is on the length, which replacing a character does not change.
    const std::string result = edit(typed(full) + std::vector{scanned(scan::Home)} + typed("Z"));
    EXPECT_EQ(result, "Z" + full.substr(1));
    EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(LineEditorTest, LongLineContinuesOnFollowingRowsAndScrolls) {
    // Labels the rows so that the number of scrolls can be read off afterwards: "R3" on row 1
    // means two.
    for (int r = 1; r <= 24; ++r) {
        screen.moveCursor(r, 1);
        screen.printText("R" + std::to_string(r));
    }
    // Ten cells are left on row 23, so the a's fill it, the 80 b's fill row 24 and "cc" needs a
    // third row.
    screen.moveCursor(23, 71);
    const std::string text = std::string(10, 'a') + std::string(80, 'b') + "cc";
    EXPECT_EQ(edit(typed(text)), text);
    // The line took row 23 from column 71 and row 24; its third part scrolled
    // rows 1-24 up once, and ENTER on row 24 once more.
    EXPECT_EQ(rowTrimmed(21).substr(70), std::string(10, 'a'));
    EXPECT_EQ(rowTrimmed(22), std::string(80, 'b'));
    EXPECT_EQ(rowTrimmed(23), "cc");
    EXPECT_EQ(rowTrimmed(24), "");
    EXPECT_EQ(rowTrimmed(1), "R3");
    EXPECT_EQ(screen.cursorRow(), 24);
}

TEST_F(LineEditorTest, EditingAcrossARowBoundary) {
    // Six cells are left on row 2, so "012345" stands there and "6789" on row 3. Deleting the 0
    // must pull the 6 back across the boundary and blank the cell the 9 leaves.
    screen.moveCursor(2, 75);
    const std::string result =
        edit(typed("0123456789") + std::vector{scanned(scan::Home), scanned(scan::Delete)});
    EXPECT_EQ(result, "123456789");
    EXPECT_EQ(rowText(screen.grid(), 2).substr(74), "123456");
    EXPECT_EQ(rowTrimmed(3), "789");
    // ENTER is pressed with the cursor on row 2, yet the next output starts below the last row of
    // the line, not below the cursor.
    EXPECT_EQ(screen.cursorRow(), 4);
}

TEST_F(LineEditorTest, LineEndingInColumn80EndsOnTheNextRow) {
    screen.moveCursor(2, 71);
    // Ten characters from column 71 fill the row exactly. ENTER then moves down one row, not two,
    // although the text has already reached the edge.
    edit(typed("0123456789"));
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST_F(LineEditorTest, StartingAtAPendingWrapTypesOnTheNextRow) {
    screen.moveCursor(2, 1);
    // Eighty characters leave the cursor waiting to wrap: row 2 is full, but row 3 is not yet
    // begun. The first typed key must go to row 3.
    screen.printText(std::string(80, '-'));
    edit(typed("ab"));
    EXPECT_EQ(rowTrimmed(3), "ab");
    EXPECT_EQ(screen.cursorRow(), 4);
}

TEST_F(LineEditorTest, EmptyLineAtAPendingWrapEndsOneRowDown) {
    screen.moveCursor(2, 1);
    screen.printText(std::string(80, '-'));
    // With nothing typed, the pending wrap and the ENTER together count as one row down.
    EXPECT_EQ(edit({}), "");
    EXPECT_EQ(screen.cursorRow(), 3);
}

TEST(LineEditorBreak, CtrlCPrintsBreakAndEndsWithStatus0) {
    ScriptedTerminal terminal;
    terminal.type("ab");
    terminal.press(charKey(ascii::CtrlC));
    // Queued behind the Ctrl+C, which ends the program inside readLine before these keys can
    // complete the line.
    terminal.type("more\r");
    const auto ending = runHeadless(terminal, "TEST", [](TextScreen& screen) {
        screen.printText("? ");
        screen.readLine();
        screen.printText("not reached");
    });
    // Stops the test here when there is no ending, since the next line dereferences it.
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    // The break text follows the typed characters directly: 2 for the prompt, 2 for "ab" and 7 for
    // "*Break*" make 11.
    EXPECT_EQ(rowText(terminal.shown().grid, 1).substr(0, 11), "? ab*Break*");
    EXPECT_EQ(terminal.shown().cursor, CursorShape::Hidden);
}

}  // namespace
}  // namespace console
