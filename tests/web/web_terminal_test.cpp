// The page's terminal and the web runner under node, against a stand-in page
// (fake_page.js): the cells and cursor the page gets, keys in order, a wait
// that yields to the event loop until a key comes, the pause that throws away
// typed-ahead keys, and what the page learns of each ending.

#include <emscripten.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "terminals/web/web_runner.hpp"
#include "terminals/web/web_terminal.hpp"

namespace terminals::web {

using namespace console;
namespace {

// clang-format off
EM_JS(void, resetPage, (), {
    const page = Module.page;
    page.shown = null; page.cursor = null; page.keys = []; page.held = []; page.holdsInput = true;
    page.waiter = null; page.waits = 0; page.turns = 0; page.bells = 0; page.endings = [];
});
EM_JS(void, queueKey, (int number), { Module.page.queue(number); });
// A key the browser holds: the page gets it in the next turn of the event loop.
EM_JS(void, holdKey, (int number), { Module.page.hold(number); });
EM_JS(void, sayNoInputHeld, (), { Module.page.holdsInput = false; });
EM_JS(void, queueKeyLater, (int number, int ms), { Module.page.queueLater(number, ms); });
EM_JS(int, shownByte, (int index), { return Module.page.shown ? Module.page.shown[index] : -1; });
EM_JS(int, shownCursor, (int part), { return Module.page.cursor ? Module.page.cursor[part] : -1; });
EM_JS(int, pageWaits, (), { return Module.page.waits; });
EM_JS(int, pageTurns, (), { return Module.page.turns; });
EM_JS(int, pageBells, (), { return Module.page.bells; });
EM_JS(int, pageEndings, (), { return Module.page.endings.length; });
EM_JS(int, endingPart, (int part), { return Module.page.endings[0][part]; });
EM_JS(char*, endingMessage, (), {
    const text = Module.page.endings[0][2];
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
// clang-format on

constexpr int kScan = 256;  // the page's numbers of keys without a character

class WebTerminalTest : public ::testing::Test {
protected:
    // Module.page is one object shared by all the tests, so keys, counts and endings of an earlier
    // test must be cleared.
    void SetUp() override { resetPage(); }
    WebTerminal terminal;
};

TEST_F(WebTerminalTest, PresentHandsThePageEveryCellWithItsColoursAndTheCursor) {
    ScreenImage image;
    image.grid[0][0] = Cell{'A', 15, 0};
    image.grid[12][39] = Cell{'~', 14, 7};
    image.grid[24][79] = Cell{'z', 0, 7};
    image.cursorRow = 25;
    image.cursorColumn = 80;
    image.cursor = CursorShape::HalfBlock;
    image.textColours = 0x1e;
    terminal.present(image);

    struct Expected {
        int row, column, character, colours;
    };
    const Expected cells[] = {
        {1, 1, 'A', 0x0f}, {13, 40, '~', 0x7e}, {25, 80, 'z', 0x70}, {2, 1, ' ', 0x07}};
    for (const Expected& cell : cells) {
        const int at = 2 * ((cell.row - 1) * kColumns + cell.column - 1);
        EXPECT_EQ(shownByte(at), cell.character) << "row " << cell.row << " column " << cell.column;
        EXPECT_EQ(shownByte(at + 1), cell.colours)
            << "row " << cell.row << " column " << cell.column;
    }
    EXPECT_EQ(shownCursor(0), 25);
    EXPECT_EQ(shownCursor(1), 80);
    EXPECT_EQ(shownCursor(2), 2);     // the half-height block
    EXPECT_EQ(shownCursor(3), 0x1e);  // a composed word's colours: 14 on 1

    image.cursor = CursorShape::Underline;
    terminal.present(image);
    EXPECT_EQ(shownCursor(2), 1);
    image.cursor = CursorShape::Hidden;
    terminal.present(image);
    EXPECT_EQ(shownCursor(2), 0);
}

TEST_F(WebTerminalTest, PollKeyTakesQueuedKeysInOrderAndNeverWaits) {
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    queueKey('j');
    queueKey(13);
    queueKey(kScan + scan::F1);
    queueKey(kScan + 3);  // Ctrl+2: character 0 and scan code 3
    EXPECT_EQ(terminal.pollKey(), charKey('j'));
    EXPECT_EQ(terminal.pollKey(), charKey(13));
    EXPECT_EQ(terminal.pollKey(), scanKey(scan::F1));
    EXPECT_EQ(terminal.pollKey(), scanKey(3));
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    // Even the polls that found the queue empty did not start a wait.
    EXPECT_EQ(pageWaits(), 0);
}

// Spins without yielding. A sleep that returned to the event loop would itself give the browser
// its turn and spoil the measurement.
void busyFor(double ms) {
    const double until = emscripten_get_now() + ms;
    while (emscripten_get_now() < until) {
    }
}

// The program resumes from a wait inside the handler of its key's event:
// the events the browser holds after it (an Esc given with the Enter that
// starts a chart) come in only in a turn, which the first poll gives.
TEST_F(WebTerminalTest, TheFirstPollAfterAWaitTakesTheKeysTheBrowserHolds) {
    queueKeyLater(13, 1);
    EXPECT_EQ(terminal.waitForKey(), charKey(13));
    holdKey(27);
    holdKey('x');
    EXPECT_EQ(terminal.pollKey(), charKey(27));
    EXPECT_EQ(terminal.pollKey(), charKey('x'));
    EXPECT_EQ(pageTurns(), 1);

    // A wait that found its key queued owes the turn as well.
    queueKey('y');
    EXPECT_EQ(terminal.waitForKey(), charKey('y'));
    holdKey('z');
    EXPECT_EQ(terminal.pollKey(), charKey('z'));
    EXPECT_EQ(pageTurns(), 2);
}

TEST_F(WebTerminalTest, APollGivesTheBrowserATurnOnlyWhenHalfAFrameHasPassed) {
    queueKeyLater('k', 1);
    EXPECT_EQ(terminal.waitForKey(), charKey('k'));
    sayNoInputHeld();  // the first poll's turn is skipped, the browser holding nothing
    for (int poll = 0; poll < 3; ++poll) EXPECT_EQ(terminal.pollKey(), std::nullopt);
    EXPECT_EQ(pageTurns(), 0);

    busyFor(kTurnIntervalMs + 1);
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    EXPECT_EQ(pageTurns(), 1);
    EXPECT_EQ(terminal.pollKey(), std::nullopt);  // that turn was the last
    EXPECT_EQ(pageTurns(), 1);
    queueKey('q');  // a key is taken at once, whenever the last turn was
    EXPECT_EQ(terminal.pollKey(), charKey('q'));
    EXPECT_EQ(pageTurns(), 1);
}

TEST(KeyFromPage, NumbersOutsideBothRangesAreNoKey) {
    struct Case {
        int number;
        std::optional<Key> key;
    };
    // The cases sit on both sides of each limit: characters are 1 to 255, scan codes 256 to 511.
    // Number 0 is no key, whereas 256 is the key with scan code 0.
    const Case cases[] = {{-1, std::nullopt},
                          {0, std::nullopt},
                          {1, charKey(1)},
                          {255, charKey('\xff')},
                          {256, scanKey(0)},
                          {511, scanKey(255)},
                          {512, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(keyFromPage(c.number), c.key) << c.number;
}

// '\xff' is the delicate one: where char is signed it is -1, and the number has to be 255 for the
// way back to work.
TEST(PageKeyNumber, IsTheNumberKeyFromPageTakesBack) {
    const Key keys[] = {charKey('a'),
                        charKey(ascii::CtrlC),
                        charKey('~'),
                        charKey('\xff'),
                        scanKey(scan::F1),
                        scanKey(scan::Unknown),
                        scanKey(scan::Nul)};
    for (const Key& key : keys) {
        const int number = pageKeyNumber(key);
        EXPECT_GT(number, 0);
        EXPECT_EQ(keyFromPage(number), key) << number;
    }
    // A key that is neither one character nor a character 0 with a scan code has no number and
    // gives 0.
    EXPECT_EQ(pageKeyNumber(Key{}), 0);
    EXPECT_EQ(pageKeyNumber(Key{"ab"}), 0);
}

extern "C" int suite_key_event(const char*, const char*, int, int, int, int, int);
extern "C" int suite_text_key(int, int);

TEST(PageExports, KeyEventsAndInsertedTextComeAsThePagesNumbers) {
    EXPECT_EQ(suite_key_event("j", "KeyJ", 0, 0, 0, 0, 0), 'j');
    EXPECT_EQ(suite_key_event("Insert", "Insert", 0, 0, 0, 0, 0), kScan + scan::Insert);
    EXPECT_EQ(suite_key_event("c", "KeyC", 1, 0, 0, 0, 0), ascii::CtrlC);
    EXPECT_EQ(suite_key_event("F5", "F5", 0, 0, 0, 0, 0), -1);           // the browser's
    EXPECT_EQ(suite_key_event("l", "KeyL", 1, 0, 0, 0, 0), -1);          // the browser's
    EXPECT_EQ(suite_key_event("Shift", "ShiftLeft", 0, 0, 1, 0, 0), 0);  // no key press
    EXPECT_EQ(suite_key_event("l", "", 0, 0, 0, 0, 1), 'l' - 96);        // with the page's Ctrl
    EXPECT_EQ(suite_text_key('A', 0), 'A');
    EXPECT_EQ(suite_text_key('\n', 'x'), ascii::Enter);
    EXPECT_EQ(suite_text_key('\n', '\r'), 0);
    EXPECT_EQ(suite_text_key(0xe9, 0), kScan + scan::Unknown);
}

TEST_F(WebTerminalTest, ThePageGetsOnlyPrintableCharacters) {
    ScreenImage image;
    image.grid[0][0] = Cell{'\x07', 7, 0};
    image.grid[0][1] = Cell{'\x7f', 7, 0};
    image.grid[0][2] = Cell{static_cast<char>(200), 7, 0};
    image.grid[0][3] = Cell{' ', 7, 0};
    image.grid[0][4] = Cell{'~', 7, 0};
    terminal.present(image);
    // Blank and '~' are the two ends of the printable range, 32 to 126, and pass unchanged.
    // Character 200 is negative where char is signed and must still be caught.
    const int shown[] = {'?', '?', '?', ' ', '~'};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(shownByte(2 * column), shown[column]) << "column " << column + 1;
    }
}

TEST_F(WebTerminalTest, WaitForKeyYieldsToTheEventLoopUntilTheKeyComes) {
    queueKeyLater(kScan + scan::Insert, 30);
    const double started = emscripten_get_now();
    EXPECT_EQ(terminal.waitForKey(), scanKey(scan::Insert));
    // The key was queued by a timer, which only runs while the wait has
    // handed control back to the event loop.
    EXPECT_GE(emscripten_get_now() - started, 25.0);
    EXPECT_EQ(pageWaits(), 1);

    // With a key already queued, the wait has it to return without a timer.
    queueKey('y');
    EXPECT_EQ(terminal.waitForKey(), charKey('y'));
}

TEST_F(WebTerminalTest, DiscardTypedAheadDropsKeysTypedBeforeAndDuringThePause) {
    queueKey('a');
    queueKeyLater('b', 100);  // typed during the pause
    terminal.discardTypedAhead();
    EXPECT_EQ(terminal.pollKey(), std::nullopt);
    // The discard is over once it returns: a key typed later must arrive as usual.
    queueKeyLater('c', 10);
    EXPECT_EQ(terminal.waitForKey(), charKey('c'));
}

TEST_F(WebTerminalTest, BeepSoundsThePageBellOnce) {
    terminal.beep();
    EXPECT_EQ(pageBells(), 1);
}

TEST(PageEndingOf, TheHandOffTakesTheQuietEnd) {
    struct Case {
        const char* name;
        Ending ending;
        int status;
        bool blank;
    };
    // The fields are kind, status, program and signal. The status of a signal is 128 plus its
    // number, 128 + 15 = 143, and passes through unchanged. The hand-off alone asks for a blank
    // screen.
    const Case cases[] = {
        {"exit 0", {Ending::Kind::Exit, 0, {}, 0}, 0, false},
        {"exit 1", {Ending::Kind::Exit, 1, {}, 0}, 1, false},
        {"hand-off", {Ending::Kind::ReplaceProcess, 0, "./ZEK.EXE", 0}, 0, true},
        {"signal 15", {Ending::Kind::Signal, 143, {}, 15}, 143, false},
    };
    for (const Case& c : cases) {
        const PageEnding got = pageEndingOf(c.ending);
        // Even a signal is an Exit to the page.
        EXPECT_EQ(got.kind, PageEnding::Kind::Exit) << c.name;
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.blankScreen, c.blank) << c.name;
    }
}

class WebRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { resetPage(); }
};

TEST_F(WebRunnerTest, ABreakInTheLineEditorEndsWithStatus0AndThePageIsTold) {
    // Both keys are queued before the program starts, so readLine finds them in this order.
    queueKey('1');
    queueKey(3);  // Ctrl+C
    const int status = runInBrowser("TEST", [](TextScreen& screen) {
        screen.readLine();
        // Must not be reached, because the break ends the program inside readLine; a status of 5
        // would give it away.
        endProgram(5);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(pageEndings(), 1);
    EXPECT_EQ(endingPart(0), static_cast<int>(PageEnding::Kind::Exit));
    EXPECT_EQ(endingPart(1), 0);
    // Bytes 0 and 2 are the characters of the first two cells: the typed 1 and the '*' that the
    // break leaves behind it.
    const std::string shown{static_cast<char>(shownByte(0)), static_cast<char>(shownByte(2))};
    EXPECT_EQ(shown, "1*");
}

TEST_F(WebRunnerTest, TheMenuHandOffBlanksTheScreenAndEndsWithStatus0) {
    const int status = runInBrowser("TEST", [](TextScreen& screen) {
        // Puts text on the screen first, so that the blanking has something to remove.
        screen.printText("LOADING MENU.... ");
        throw ProgramEnds{Ending{Ending::Kind::ReplaceProcess, 0, "./ZEK.EXE", 0}};
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(pageEndings(), 1);
    EXPECT_EQ(endingPart(1), 0);
    // Steps by two bytes over all 2000 cells. The assertions stop at the first wrong cell instead
    // of reporting each one.
    for (int at = 0; at < 2 * kRows * kColumns; at += 2) {
        ASSERT_EQ(shownByte(at), ' ') << "cell " << at / 2;
        ASSERT_EQ(shownByte(at + 1), 0x07) << "cell " << at / 2;
    }
    EXPECT_EQ(shownCursor(2), 0);
}

TEST_F(WebRunnerTest, AFailureNoTrapTakesReachesThePageWithItsMessage) {
    const int status =
        runInBrowser("TEST", [](TextScreen&) { throw std::runtime_error("no more room"); });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(pageEndings(), 1);
    EXPECT_EQ(endingPart(0), static_cast<int>(PageEnding::Kind::Failure));
    char* message = endingMessage();
    EXPECT_STREQ(message, "no more room");
    free(message);
}

}  // namespace
}  // namespace terminals::web

// After a wait has yielded, main's return value no longer reaches node, so
// the status is handed over explicitly.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    emscripten_force_exit(RUN_ALL_TESTS());
}
