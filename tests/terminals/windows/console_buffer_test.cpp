// The Windows terminal on a real console: a page written through it is read
// back from the console buffer cell by cell, with its attributes; keys fed
// into the console's input come out as the programs' keys; the end puts the
// console back as it was. Runs in a console of 80x25 (run_in_console.py).

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "terminals/windows/console_records.hpp"
#include "terminals/windows/windows_terminal.hpp"

namespace terminals::windows {

using namespace console;
namespace {

// The console's cells from the page's top left: rows x columns.
std::vector<CHAR_INFO> readCells(const ConsoleStart& start, int rows, int columns) {
    std::vector<CHAR_INFO> cells(static_cast<std::size_t>(rows * columns));
    // SMALL_RECT edges are inclusive, hence the - 1: 80 columns from an origin at X 0 span 0 to
    // 79. The rectangle is in buffer coordinates, so both corners start from the origin.
    SMALL_RECT region{start.origin.X,
                      start.origin.Y,
                      static_cast<SHORT>(start.origin.X + columns - 1),
                      static_cast<SHORT>(start.origin.Y + rows - 1)};
    // The call stores the rectangle it really read in region, so region cannot be const. A failed
    // read fails the test but still returns the vector, its cells zeroed.
    EXPECT_TRUE(ReadConsoleOutputW(start.output,
                                   cells.data(),
                                   {static_cast<SHORT>(columns), static_cast<SHORT>(rows)},
                                   {0, 0},
                                   &region));
    return cells;
}

// Every colour pair and a run of characters: row r, column c holds
// foreground c % 16 on background r % 8.
ScreenImage colourPage() {
    ScreenImage image;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // The characters run from '!' (33) to '~' (126), 94 of them and no blank, so an
            // unpainted blank cell cannot pass for a painted one. With 80 columns, row 4, column 2
            // holds 33 + 322 % 94 = 73, an 'I', in colour 2 on 4.
            image.grid[row][column] = Cell{static_cast<char>('!' + (row * kColumns + column) % 94),
                                           static_cast<std::uint8_t>(column % 16),
                                           static_cast<std::uint8_t>(row % 8)};
        }
    }
    // The cursor counts rows and columns from 1 while the grid counts from 0, so this is the cell
    // grid[11][33].
    image.cursorRow = 12;
    image.cursorColumn = 34;
    image.cursor = CursorShape::Underline;
    return image;
}

// The position counts from 0 in buffer coordinates, so callers compare it with start.origin plus
// an offset.
COORD cursorPosition(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    EXPECT_TRUE(GetConsoleScreenBufferInfo(output, &info));
    return info.dwCursorPosition;
}

CONSOLE_CURSOR_INFO cursorShown(HANDLE output) {
    CONSOLE_CURSOR_INFO info{};
    EXPECT_TRUE(GetConsoleCursorInfo(output, &info));
    return info;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves this helper, not the test
// that called it.
void feedKeys(HANDLE input, const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteConsoleInputW(input, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
}

// The defaults describe one press of an unmodified key. The parameters follow what the tests vary
// most, not the order of KEY_EVENT_RECORD, so the initializer below has to reorder them: virtual
// key before scan code, state last.
INPUT_RECORD keyRecord(WORD scanCode, wchar_t character, DWORD state = 0, WORD virtualKey = 0,
                       BOOL down = TRUE, WORD repeats = 1) {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    record.Event.KeyEvent = {down, repeats, virtualKey, scanCode, {character}, state};
    return record;
}

class ConsoleBufferTest : public ::testing::Test {
protected:
    // A fatal failure in here makes gtest skip the test body, so the tests can use start without
    // checking it again.
    void SetUp() override {
        ConsoleStartResult started = startConsole(restore);
        ASSERT_TRUE(started.start) << started.problem;
        start = *started.start;
        // Keys or other events still queued would be read ahead of the fed ones and break the
        // tests that expect an exact sequence followed by no key.
        FlushConsoleInputBuffer(start.input);
    }

    // Filled by startConsole and handed to terminal.end() by each test. As a fixture member it
    // outlives the terminal, which is local to the test body.
    RestoreSteps restore;
    ConsoleStart start;
};

TEST_F(ConsoleBufferTest, APageReadsBackCellForCellWithItsColours) {
    WindowsTerminal terminal(start);
    const ScreenImage page = colourPage();
    terminal.present(page);
    const std::vector<CHAR_INFO> cells = readCells(start, kRows, kColumns);
    // Only the first five wrong cells are described; the rest are just counted, so a page that is
    // wrong throughout does not flood the log.
    int wrong = 0;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const CHAR_INFO& got = cells[static_cast<std::size_t>(row * kColumns + column)];
            // The expected cell comes from the same conversion that console_records_test.cpp
            // checks value by value, so this test is about what reaches the console, not about the
            // mapping.
            const CHAR_INFO want = cellCharInfo(page.grid[row][column]);
            if (got.Char.UnicodeChar != want.Char.UnicodeChar ||
                got.Attributes != want.Attributes) {
                if (++wrong <= 5) {
                    ADD_FAILURE() << "row " << row + 1 << " column " << column + 1 << ": "
                                  << static_cast<int>(got.Char.UnicodeChar) << " attributes "
                                  << got.Attributes << ", want "
                                  << static_cast<int>(want.Char.UnicodeChar) << " attributes "
                                  << want.Attributes;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    const COORD cursor = cursorPosition(start.output);
    // Column 34 and row 12, counted from 1, are offsets 33 and 11 from the origin.
    EXPECT_EQ(cursor.X, start.origin.X + 33);
    EXPECT_EQ(cursor.Y, start.origin.Y + 11);
    terminal.end(restore, terminals::shared::EndCursor::Kept);
}

TEST_F(ConsoleBufferTest, OnlyTheChangedCellsAreWritten) {
    WindowsTerminal terminal(start);
    ScreenImage page = colourPage();
    terminal.present(page);
    // A cell changed behind the terminal's back stays as it is unless the
    // page changes there.
    CHAR_INFO stranger{};
    stranger.Char.UnicodeChar = L'#';
    // Colour 14 on background 1: 1 * 16 + 14 = 0x1E, the same attributes the changed cell gets
    // below.
    stranger.Attributes = 0x1E;
    // Left equals right and top equals bottom, so this is one cell: row 4, column 2, in the same
    // row as the cell changed next. A terminal that rewrote the whole row would wipe out the '#'.
    SMALL_RECT region{static_cast<SHORT>(start.origin.X + 2),
                      static_cast<SHORT>(start.origin.Y + 4),
                      static_cast<SHORT>(start.origin.X + 2),
                      static_cast<SHORT>(start.origin.Y + 4)};
    ASSERT_TRUE(WriteConsoleOutputW(start.output, &stranger, {1, 1}, {0, 0}, &region));
    page.grid[4][70] = Cell{'@', 14, 1};
    terminal.present(page);
    const std::vector<CHAR_INFO> cells = readCells(start, kRows, kColumns);
    const CHAR_INFO& untouched = cells[4 * kColumns + 2];
    EXPECT_EQ(untouched.Char.UnicodeChar, L'#');
    EXPECT_EQ(untouched.Attributes, 0x1E);
    const CHAR_INFO& changed = cells[4 * kColumns + 70];
    EXPECT_EQ(changed.Char.UnicodeChar, L'@');
    EXPECT_EQ(changed.Attributes, 0x1E);
    terminal.end(restore, terminals::shared::EndCursor::Kept);
}

TEST_F(ConsoleBufferTest, TheCursorTakesEachShapesSize) {
    WindowsTerminal terminal(start);
    ScreenImage page;
    struct Case {
        CursorShape shape;
        DWORD percent;
        BOOL visible;
    };
    // HalfBlock comes a second time after Hidden to show that the cursor becomes visible again and
    // gets its size back. Hidden still has a size, since the console accepts only 1 to 100
    // percent.
    const Case cases[] = {
        {CursorShape::HalfBlock, 50, TRUE},
        {CursorShape::Underline, 25, TRUE},
        {CursorShape::Hidden, 25, FALSE},
        {CursorShape::HalfBlock, 50, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        page.cursor = c.shape;
        // The column stays within 1 to kColumns: 5 becomes 6, and the last column wraps to 1.
        page.cursorColumn = page.cursorColumn % kColumns + 1;  // each present differs
        terminal.present(page);
        const CONSOLE_CURSOR_INFO shown = cursorShown(start.output);
        EXPECT_EQ(shown.dwSize, c.percent);
        EXPECT_EQ(shown.bVisible, c.visible);
    }
    terminal.end(restore, terminals::shared::EndCursor::Kept);
}

TEST_F(ConsoleBufferTest, KeyEventsInTheInputBecomeKeysInOrder) {
    WindowsTerminal terminal(start);
    terminal.present(ScreenImage{});
    INPUT_RECORD focus{};
    focus.EventType = FOCUS_EVENT;
    focus.Event.FocusEvent.bSetFocus = TRUE;
    INPUT_RECORD mouse{};
    mouse.EventType = MOUSE_EVENT;
    // Eight records make five keys: Shift alone, the release of A, the focus and the mouse records
    // give none, and the repeat count of 2 gives b twice.
    feedKeys(start.input,
             {
                 keyRecord(0x2A, 0, SHIFT_PRESSED, VK_SHIFT),
                 keyRecord(0x1E, L'A', SHIFT_PRESSED, 'A'),
                 keyRecord(0x1E, L'A', SHIFT_PRESSED, 'A', FALSE),
                 focus,
                 mouse,
                 keyRecord(0x30, L'b', 0, 'B', TRUE, 2),
                 keyRecord(0x4B, 0, LEFT_CTRL_PRESSED, VK_LEFT),
                 ctrlCKeyRecord(),
             });
    const Key expected[] = {
        charKey('A'), charKey('b'), charKey('b'), scanKey(scan::CtrlLeft), charKey(ascii::CtrlC)};
    for (const Key& key : expected) EXPECT_EQ(terminal.waitForKey(), key);
    // Polling returns at once when nothing is left, so a surplus key shows up here without the
    // test hanging.
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    terminal.end(restore, terminals::shared::EndCursor::Kept);
}

// A paste of 100 keys the program refuses, a bell each: every bell sounds,
// one after the other, and none holds the keys up. The first tone here lasts
// until the keys are handled (at most 2 s); the end waits for the rest.
TEST_F(ConsoleBufferTest, EveryBellSoundsAndNoneHoldsTheKeysUp) {
    // Atomic because the tone is expected to run beside the test's thread, which sets this flag
    // and reads the count while a tone may be sounding.
    std::atomic<bool> keysHandled{false};
    std::atomic<int> tones{0};
    // One deadline shared by all tones, not 2 s for each: once it has passed, the remaining tones
    // return at once.
    const auto longestTone = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // The tone refers to the locals above. The terminal is declared after them and so is destroyed
    // before them.
    WindowsTerminal terminal(start, [&] {
        while (!keysHandled && std::chrono::steady_clock::now() < longestTone) Sleep(1);
        ++tones;
    });
    terminal.present(ScreenImage{});
    std::vector<INPUT_RECORD> paste(100, keyRecord(0x2D, L'x', 0, 'X'));
    feedKeys(start.input, paste);
    for (int key = 0; key < 100; ++key) {
        // pollKey rather than waitForKey, so a key that is held up fails the test instead of being
        // waited for.
        ASSERT_EQ(terminal.pollKey(), charKey('x')) << "key " << key;
        terminal.beep();
    }
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    // The first tone cannot count itself before keysHandled is set or the deadline passes. If
    // beep() ran the tone itself, the count would already be above 0 here.
    EXPECT_EQ(tones, 0) << "the keys waited for a tone";
    // Has to come before end(), which waits for the tones; otherwise the first tone would hold it
    // until the deadline.
    keysHandled = true;
    terminal.end(restore, terminals::shared::EndCursor::Kept);
    EXPECT_EQ(tones, 100);
}

// Keys read together are handled before a paint: a page presented while
// keys read with it wait is painted once they are taken, with its cursor.
TEST_F(ConsoleBufferTest, APagePresentedWhileKeysWaitIsPaintedOnceTheyAreTaken) {
    WindowsTerminal terminal(start);
    ScreenImage page;
    // Painted before any key is fed, so the cells read below start out blank whatever the console
    // showed before.
    terminal.present(page);
    feedKeys(start.input,
             {keyRecord(0x1E, L'a', 0, 'A'),
              keyRecord(0x30, L'b', 0, 'B'),
              keyRecord(0x2E, L'c', 0, 'C')});
    const auto firstCell = [this] { return readCells(start, 1, 3); };
    for (const char typed : {'a', 'b', 'c'}) {
        SCOPED_TRACE(typed);
        ASSERT_EQ(terminal.waitForKey(), charKey(typed));
        const int column = typed - 'a';
        page.grid[0][column] = Cell{typed, 7, 0};
        // The cursor goes just behind the typed character. For 'c' the column is 2, so the cursor
        // column is 4 counted from 1, which is offset 3 from the origin.
        page.cursorColumn = column + 2;
        terminal.present(page);
        const std::vector<CHAR_INFO> cells = firstCell();
        const wchar_t shown = cells[static_cast<std::size_t>(column)].Char.UnicodeChar;
        const COORD cursor = cursorPosition(start.output);
        // After 'a' two keys still wait and after 'b' one, so those pages are held back. After 'c'
        // none waits and the page is painted.
        if (typed == 'c') {
            EXPECT_EQ(shown, L'c') << "no key waits: the page is painted";
            EXPECT_EQ(cursor.X, start.origin.X + column + 1);
        } else {
            EXPECT_EQ(shown, L' ') << "painted while keys read with it wait";
        }
    }
    terminal.end(restore, terminals::shared::EndCursor::Kept);
}

TEST_F(ConsoleBufferTest, TheEndPutsTheConsoleBackAndTheCursorBelowThePage) {
    const CONSOLE_CURSOR_INFO cursorBefore = start.cursor;
    {
        WindowsTerminal terminal(start);
        ScreenImage page;
        for (int column = 0; column < 10; ++column) {
            // Rows 3 and 4, counted from 1, get text, and the cursor is put in row 3, so the last
            // row with text lies below the cursor.
            page.grid[2][column] = Cell{'x', 7, 0};
            page.grid[3][column] = Cell{'y', 7, 0};
        }
        page.cursorRow = 3;
        page.cursorColumn = 11;
        page.cursor = CursorShape::HalfBlock;
        terminal.present(page);
        DWORD mode = 0;
        ASSERT_TRUE(GetConsoleMode(start.input, &mode));
        // Processed input would let the system take Ctrl+C, line input would hold keys back until
        // Enter, and echo would write them over the page.
        EXPECT_EQ(mode & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u)
            << "the keys come as they are typed, Ctrl+C among them";
        EXPECT_NE(mode & ENABLE_WINDOW_INPUT, 0u);
        terminal.end(restore, terminals::shared::EndCursor::BelowPage);
    }
    DWORD inputMode = 0;
    DWORD outputMode = 0;
    ASSERT_TRUE(GetConsoleMode(start.input, &inputMode));
    ASSERT_TRUE(GetConsoleMode(start.output, &outputMode));
    // The modes are compared with those startConsole recorded in start, after the terminal's scope
    // has closed.
    EXPECT_EQ(inputMode, start.inputMode);
    EXPECT_EQ(outputMode, start.outputMode);
    const CONSOLE_CURSOR_INFO cursorAfter = cursorShown(start.output);
    EXPECT_EQ(cursorAfter.dwSize, cursorBefore.dwSize);
    EXPECT_EQ(cursorAfter.bVisible, cursorBefore.bVisible);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(start.output, &info));
    EXPECT_EQ(info.wAttributes, start.attributes);
    // Row 4 still has text below the cursor's row 3: the shell gets row 5.
    EXPECT_EQ(info.dwCursorPosition.X, start.origin.X);
    EXPECT_EQ(info.dwCursorPosition.Y, start.origin.Y + 4);
}

}  // namespace
}  // namespace terminals::windows
