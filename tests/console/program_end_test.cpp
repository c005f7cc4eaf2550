// Program end: the menu hand-off, the quiet end, the error trap with both
// reports, and the fatal report for failures no trap takes.

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/hand_off.hpp"
#include "tests/support/screen_page.hpp"

namespace console {
namespace {

using terminals::scripted::runHeadless;
using terminals::scripted::ScriptedFiles;
using terminals::scripted::ScriptedTerminal;

using testsupport::trimmedRow;

// Runs small programs on a scripted terminal and checks how each one ends, from the returned
// Ending, the last screen shown and the number of keys left unread. Most programs enter a line
// number, run their steps under runUnderErrorTrap, and then either hand off to the menu or raise
// an error; a few fail with no trap around them. Files and keys have to be scripted before
// runHeadless is called, because the program runs inside that call. The line number given to the
// trap and to the hand-off must be the same, since a missing file on that line ends quietly
// instead of being reported.
constexpr std::int32_t kHandOffLine = 9000;

// The menu file is looked for in the scripted terminal's current directory,
// which holds none until a test places it.
class ProgramEndTest : public ::testing::Test {
protected:
    void makeMenuFile() { terminal.scriptedFiles().place("ZEK.EXE"); }

    // A program that leaves through the hand-off under its error trap.
    static ProgramBody leavingProgram(ReportRunError report) {
        // The report is captured by value because this closure is called after leavingProgram has
        // returned. The inner closure can capture by reference, as screen and line outlive the
        // runUnderErrorTrap call that uses it.
        return [report](TextScreen& screen) {
            ProgramLine line;
            line.enter(100);
            runUnderErrorTrap(screen, line, kHandOffLine, report, [&] {
                // Colour 2 and the page text are there to be wiped: the quiet end must leave
                // colour 7 and the loading notice colour 14, so anything left of this page would
                // show up in the cell checks.
                screen.setColor(2, 0);
                screen.printText("some page");
                handOffToMenu(screen, line, kHandOffLine);
            });
        };
    }

    // A program whose step on the given line fails with the given code.
    static ProgramBody failingProgram(std::int16_t failure, std::int32_t atLine,
                                      ReportRunError report) {
        return [=](TextScreen& screen) {
            ProgramLine line;
            line.enter(10);
            runUnderErrorTrap(screen, line, kHandOffLine, report, [&] {
                // Colour 14 tells the two reports apart: reportWithNotice is expected in colour 7,
                // while reportCodeAndLine clears in the colours it finds and so keeps 14.
                screen.setColor(14, 0);
                screen.printText("before");
                // Entering the line just before the failure makes it the one reported. With atLine
                // 2010 the report must say 2010, not the 10 entered before the trap.
                line.enter(atLine);
                raiseRunError(failure);
            });
        };
    }

    ScriptedTerminal terminal;
};

TEST_F(ProgramEndTest, MissingMenuFileEndsQuietlyOnAGreyClearedScreen) {
    const auto ending = runHeadless(terminal, "TEST", leavingProgram(reportWithNotice));
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    // Rows and columns count from 1 and the grid from 0, hence the minus one on both. ASSERT stops
    // at the first wrong cell, so a badly cleared screen gives one failure instead of one for
    // every cell.
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c)
            ASSERT_EQ(terminal.shown().grid[r - 1][c - 1], (Cell{' ', 7, 0}));
    }
}

TEST_F(ProgramEndTest, PresentMenuFileReplacesTheProgramAfterTheLoadingNotice) {
    makeMenuFile();
    const auto ending = runHeadless(terminal, "TEST", leavingProgram(reportWithNotice));
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->kind, Ending::Kind::ReplaceProcess);
    EXPECT_EQ(ending->path, "./ZEK.EXE");
    EXPECT_EQ(rowText(terminal.shown().grid, 1).substr(0, 17), "LOADING MENU.... ");
    // The program had set colour 2, so colour 14 here comes from the notice itself. The blank in
    // row 2 has it too, which shows that the screen was cleared in that colour and not just
    // printed on.
    EXPECT_EQ(terminal.shown().grid[0][0], (Cell{'L', 14, 0}));
    EXPECT_EQ(terminal.shown().grid[1][0], (Cell{' ', 14, 0}));
}

// A menu file the platform finds but cannot open is reported with its code
// on the hand-off line; only a missing one is the quiet end.
TEST_F(ProgramEndTest, MenuFileProbeFailuresAreReportedOnTheHandOffLine) {
    struct Case {
        std::int16_t probe;
        const char* row2;  // empty: the quiet end
    };
    const Case cases[] = {
        {code::PathFileAccessError, "ERROR # 75 has occured in LINE # 9000 ."},
        {code::BadFileName, "ERROR # 64 has occured in LINE # 9000 ."},
        {code::TooManyFiles, "ERROR # 67 has occured in LINE # 9000 ."},
        {code::FileNotFound, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probe);
        // Each case gets its own terminal, so that placed files, unread keys and the screen of one
        // case can't affect the next.
        ScriptedTerminal probed;
        probed.scriptedFiles().place("ZEK.EXE", c.probe);
        // A key is offered in every case so that keysLeft can tell the two endings apart: a report
        // takes it and leaves 0, the quiet end leaves it unread and the count stays 1.
        probed.type("x");
        const auto ending = runHeadless(probed, "TEST", leavingProgram(reportWithNotice));
        ASSERT_TRUE(ending);
        EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
        EXPECT_EQ(trimmedRow(probed.shown().grid, 2), c.row2);
        EXPECT_EQ(probed.keysLeft(), std::string_view(c.row2).empty() ? 1u : 0u)
            << "only the report waits for a key";
    }
}

TEST_F(ProgramEndTest, SingleDayReportNamesCodeAndLineAndWaitsForAKey) {
    terminal.type("q");
    const auto ending = runHeadless(terminal, "TEST", failingProgram(6, 100, reportWithNotice));
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    const ScreenImage& shown = terminal.shown();
    EXPECT_EQ(trimmedRow(shown.grid, 1), "");
    EXPECT_EQ(trimmedRow(shown.grid, 2), "ERROR # 6 has occured in LINE # 100 .");
    EXPECT_EQ(trimmedRow(shown.grid, 3), "");
    EXPECT_EQ(trimmedRow(shown.grid, 4), "Notify programmer of this error.");
    EXPECT_EQ(shown.grid[1][0], (Cell{'E', 7, 0}));
    EXPECT_EQ(terminal.keysLeft(), 0u) << "the report waits for one key";
}

TEST_F(ProgramEndTest, SingleDayReportWaitsUntilAKeyComes) {
    // No key is scripted, so the program is still waiting when the input runs out and runHeadless
    // gives no ending. The report must already be on the screen by then, which means it is shown
    // before the wait begins.
    EXPECT_FALSE(runHeadless(terminal, "TEST", failingProgram(5, 2010, reportWithNotice)));
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 2), "ERROR # 5 has occured in LINE # 2010 .");
}

TEST_F(ProgramEndTest, MonthChartReportShowsTwoNumbersOnRow1InTheCurrentColours) {
    // No key is scripted here either, yet an ending is expected: unlike reportWithNotice, this
    // report doesn't wait for a key.
    const auto ending = runHeadless(terminal, "TEST", failingProgram(5, 2010, reportCodeAndLine));
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    // " 5 " in columns 1-3, blanks to column 14, " 2010 " from column 15.
    EXPECT_EQ(rowText(terminal.shown().grid, 1).substr(0, 20),
              " 5" + std::string(12, ' ') + " 2010 ");
    EXPECT_EQ(terminal.shown().grid[0][0], (Cell{' ', 14, 0}))
        << "cleared in the colours of the failure";
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 2), "");
}

TEST_F(ProgramEndTest, Code53AwayFromTheHandOffLineIsReported) {
    const auto ending = runHeadless(terminal, "TEST", failingProgram(53, 300, reportCodeAndLine));
    ASSERT_TRUE(ending);
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 1), " 53" + std::string(11, ' ') + " 300");
}

TEST_F(ProgramEndTest, Code53OnTheHandOffLineEndsQuietly) {
    const auto ending =
        runHeadless(terminal, "TEST", failingProgram(53, kHandOffLine, reportCodeAndLine));
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 1), "");
    // Colour 7 shows that the report never ran, as reportCodeAndLine would have cleared the screen
    // in the program's colour 14.
    EXPECT_EQ(terminal.shown().grid[0][0], (Cell{' ', 7, 0}));
}

TEST_F(ProgramEndTest, OutOfMemoryIsTrappedAsCode7) {
    const auto ending = runHeadless(terminal, "TEST", [](TextScreen& screen) {
        ProgramLine line;
        line.enter(40);
        // A plain C++ exception is thrown here, not a run-time error, so the trap has to translate
        // it to code 7 before the report gets it.
        runUnderErrorTrap(
            screen, line, kHandOffLine, reportCodeAndLine, [] { throw std::bad_alloc(); });
    });
    ASSERT_TRUE(ending);
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 1), " 7" + std::string(12, ' ') + " 40");
}

// A report that fails itself: the trap is busy, so the fatal report follows.
void failingReport(TextScreen& screen, const RunError&) { screen.moveCursor(30, 1); }

TEST_F(ProgramEndTest, FailureInsideTheTrapGetsTheFatalReport) {
    terminal.type("ab");  // typed ahead: thrown away before the wait
    terminal.pause();
    terminal.type("c");
    // The body fails with code 6, but the fatal report names the second failure: failingReport
    // moves to row 30 of a 25-row screen, which is an illegal function call. The line is still
    // 100, and the address is the same number in hexadecimal, 6 * 16 + 4 = 100, hence 0064.
    const auto ending = runHeadless(terminal, "QUORVAN", failingProgram(6, 100, failingReport));
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->kind, Ending::Kind::Exit);
    EXPECT_EQ(ending->status, 1);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    const ScreenImage& shown = terminal.shown();
    // The fatal report doesn't clear the screen. The program's text stays on row 1 and the message
    // starts on the row below it.
    EXPECT_EQ(trimmedRow(shown.grid, 1), "before");
    EXPECT_EQ(trimmedRow(shown.grid, 2),
              "Illegal function call in line 100 of module QUORVAN at address 0064");
    EXPECT_EQ(trimmedRow(shown.grid, 3), "");
    EXPECT_EQ(trimmedRow(shown.grid, 4), "Hit any key to return to system");
    EXPECT_EQ(shown.cursorRow, 5);
}

TEST_F(ProgramEndTest, FailureBeforeTheTrapIsArmedGetsTheFatalReport) {
    // The pause has to come before the key, since keys typed ahead are thrown away and the wait
    // would then find none.
    terminal.pause();
    terminal.type("k");
    const auto ending = runHeadless(
        terminal, "TALMERIS", [](TextScreen& screen) { screen.clearFunctionKeyText(0); });
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->status, 1);
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 1),
              "Illegal function call in line 0 of module TALMERIS at address 0000");
}

// Both runners take the same failures as run-time errors: the trap, and the
// fatal report for failures before the trap is armed.
TEST_F(ProgramEndTest, StorageFailuresBeforeTheTrapGetTheFatalReportWithTheirNames) {
    struct Case {
        std::function<void()> fail;
        const char* row1;
    };
    const Case cases[] = {
        {[] { throw std::bad_alloc(); }, "Out of memory in line 0 of module TEST at address 0000"},
        {[] { throw std::length_error("long"); },
         "Out of string space in line 0 of module TEST at address 0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row1);
        ScriptedTerminal failing;
        failing.pause();
        failing.type("k");
        const auto ending = runHeadless(failing, "TEST", [&](TextScreen&) { c.fail(); });
        ASSERT_TRUE(ending);
        EXPECT_EQ(ending->status, 1);
        EXPECT_EQ(trimmedRow(failing.shown().grid, 1), c.row1);
    }
}

TEST_F(ProgramEndTest, RunProgramStartsOnlyFilesOfTheCurrentDirectory) {
    ScriptedFiles& files = terminal.scriptedFiles();
    files.place("OTHER.EXE");
    files.place("TOOL.COM");
    files.place("LOCKED.EXE", code::PathFileAccessError);
    // Names with a path character are refused even where the file they name
    // would be found: the platform's separators, drives and NUL.
    files.place("sub/OTHER.EXE");
    files.place("sub\\OTHER.EXE");
    files.place("C:OTHER.EXE");
    struct Case {
        // This is a std::string so that a name can hold a NUL. The last case has 10 characters; as
        // a C string it would end after OTHER, and that name would be started instead of refused.
        std::string name;
        const char* startedAs;
    };
    // A name without an extension gets .EXE, one that has an extension is kept, and the path
    // started begins with "./". A colon is refused wherever it stands, not just after a drive
    // letter.
    const Case cases[] = {
        {"OTHER", "./OTHER.EXE"},
        {"TOOL.COM", "./TOOL.COM"},
        {"MISSING", "error 53"},
        {"LOCKED", "error 75"},
        {"../OTHER", "error 64"},
        {"/bin/sh", "error 64"},
        {"sub/OTHER", "error 64"},
        {"sub\\OTHER", "error 64"},
        {"C:OTHER", "error 64"},
        {"OTHER.EXE:STREAM", "error 64"},
        {std::string("OTHER\0.EXE", 10), "error 64"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testsupport::handOffTo(files, c.name), c.startedAs) << c.name;
}

TEST(RunErrorNames, EveryCodeHasItsName) {
    EXPECT_EQ(runErrorName(5), "Illegal function call");
    EXPECT_EQ(runErrorName(13), "Type mismatch");
    EXPECT_EQ(runErrorName(53), "File not found");
    EXPECT_EQ(runErrorName(75), "Path/File access error");
    // Code 99 gets the general text that BASIC shows for an error without a message of its own.
    EXPECT_EQ(runErrorName(99), "Unprintable error");
}

}  // namespace
}  // namespace console
