// Program end: the menu hand-off, the quiet end, the error trap with both
// reports, and the fatal report for failures no trap takes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#ifndef _WIN32
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/screen_page.hpp"

namespace console {
namespace {

namespace fs = std::filesystem;

using testsupport::trimmedRow;

constexpr std::int32_t kHandOffLine = 9000;

// Each test runs in a fresh empty directory, as the menu file is looked for
// in the current one.
class ProgramEndTest : public ::testing::Test {
protected:
    static void makeMenuFile() { std::ofstream("ZEK.EXE") << "#!/bin/sh\n"; }

#ifndef _WIN32
    // A listening Unix socket bound at the path, closed again: the file stays.
    static void makeSocket(const char* path) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(socket, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
        EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(socket);
    }
#endif

    // A program that leaves through the hand-off under its error trap.
    static ProgramBody leavingProgram(ReportRunError report) {
        return [report](TextScreen& screen) {
            ProgramLine line;
            line.enter(100);
            runUnderErrorTrap(screen, line, kHandOffLine, report, [&] {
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
                screen.setColor(14, 0);
                screen.printText("before");
                line.enter(atLine);
                raiseRunError(failure);
            });
        };
    }

    testsupport::ScratchDirectory directory{"program_end_test"};
    ScriptedTerminal terminal;
};

TEST_F(ProgramEndTest, MissingMenuFileEndsQuietlyOnAGreyClearedScreen) {
    const auto ending = runHeadless(terminal, "TEST", leavingProgram(reportWithNotice));
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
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
    EXPECT_EQ(terminal.shown().grid[0][0], (Cell{'L', 14, 0}));
    EXPECT_EQ(terminal.shown().grid[1][0], (Cell{' ', 14, 0}));
}

TEST_F(ProgramEndTest, UnreadableMenuFileIsReportedOnTheHandOffLine) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows file's read permission cannot be taken away";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
#endif
    makeMenuFile();
    fs::permissions("ZEK.EXE", fs::perms::none);
    terminal.type("x");
    runHeadless(terminal, "TEST", leavingProgram(reportWithNotice));
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 2), "ERROR # 75 has occured in LINE # 9000 .");
}

// Every shape the menu file can take: only a regular file is a program to
// start (whether it then starts is the exec's business), a missing target is
// the quiet end, anything else the access error on the hand-off line. None
// of them may block the test of the file.
TEST_F(ProgramEndTest, MenuFileShapesEndAsTheirKind) {
    struct Case {
        const char* shape;
        std::function<void()> make;
        const char* ending;             // "replace", "quiet" or the report's row 2
        bool needsKernelFiles = false;  // a FIFO or a socket, which node's files under the
                                        // web edition's tests cannot make
        bool needsPosixFiles = false;   // a device or a symbolic link, which Windows has
                                        // not as such
    };
    const char* const accessError = "ERROR # 75 has occured in LINE # 9000 .";
    const Case cases[] = {
        {"regular script", [] { makeMenuFile(); }, "replace"},
        {"empty file", [] { std::ofstream("ZEK.EXE"); }, "replace"},
        {"directory", [] { fs::create_directory("ZEK.EXE"); }, accessError},
#ifndef _WIN32
        {"FIFO", [] { ASSERT_EQ(::mkfifo("ZEK.EXE", 0600), 0); }, accessError, true},
        {"socket", [] { makeSocket("ZEK.EXE"); }, accessError, true},
#endif
        {"device", [] { fs::create_symlink("/dev/null", "ZEK.EXE"); }, accessError, false, true},
        {"dangling symlink",
         [] { fs::create_symlink("NOWHERE.EXE", "ZEK.EXE"); },
         "quiet",
         false,
         true},
        {"symlink loop",
         [] { fs::create_symlink("ZEK.EXE", "ZEK.EXE"); },
         accessError,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
#ifdef __EMSCRIPTEN__
        if (c.needsKernelFiles) continue;
#endif
#ifdef _WIN32
        if (c.needsPosixFiles) continue;
#endif
        fs::remove_all("ZEK.EXE");
        c.make();
        ScriptedTerminal shapeTerminal;
        shapeTerminal.type("x");
        const auto ending = runHeadless(shapeTerminal, "TEST", leavingProgram(reportWithNotice));
        ASSERT_TRUE(ending);
        if (std::string_view(c.ending) == "replace") {
            EXPECT_EQ(ending->kind, Ending::Kind::ReplaceProcess);
        } else if (std::string_view(c.ending) == "quiet") {
            EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
            EXPECT_EQ(trimmedRow(shapeTerminal.shown().grid, 1), "");
        } else {
            EXPECT_EQ(ending->kind, Ending::Kind::Exit);
            EXPECT_EQ(trimmedRow(shapeTerminal.shown().grid, 2), c.ending);
        }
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
    EXPECT_FALSE(runHeadless(terminal, "TEST", failingProgram(5, 2010, reportWithNotice)));
    EXPECT_EQ(trimmedRow(terminal.shown().grid, 2), "ERROR # 5 has occured in LINE # 2010 .");
}

TEST_F(ProgramEndTest, MonthChartReportShowsTwoNumbersOnRow1InTheCurrentColours) {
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
    EXPECT_EQ(terminal.shown().grid[0][0], (Cell{' ', 7, 0}));
}

TEST_F(ProgramEndTest, OutOfMemoryIsTrappedAsCode7) {
    const auto ending = runHeadless(terminal, "TEST", [](TextScreen& screen) {
        ProgramLine line;
        line.enter(40);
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
    const auto ending = runHeadless(terminal, "QUORVAN", failingProgram(6, 100, failingReport));
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->kind, Ending::Kind::Exit);
    EXPECT_EQ(ending->status, 1);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    const ScreenImage& shown = terminal.shown();
    EXPECT_EQ(trimmedRow(shown.grid, 1), "before");
    EXPECT_EQ(trimmedRow(shown.grid, 2),
              "Illegal function call in line 100 of module QUORVAN at address 0064");
    EXPECT_EQ(trimmedRow(shown.grid, 3), "");
    EXPECT_EQ(trimmedRow(shown.grid, 4), "Hit any key to return to system");
    EXPECT_EQ(shown.cursorRow, 5);
}

TEST_F(ProgramEndTest, FailureBeforeTheTrapIsArmedGetsTheFatalReport) {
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
    std::ofstream("OTHER.EXE") << "x";
    std::ofstream("TOOL.COM") << "x";
    fs::create_directory("sub");
    std::ofstream("sub/OTHER.EXE") << "x";
    struct Case {
        const char* name;
        std::string path;  // empty: refused
        std::int16_t code;
    };
    const Case cases[] = {
        {"OTHER", "./OTHER.EXE", 0},
        {"TOOL.COM", "./TOOL.COM", 0},
        {"MISSING", "", 53},
        {"../OTHER", "", 64},
        {"/bin/sh", "", 64},
#ifdef _WIN32
        // Windows' own separators and drive prefixes: refused, although
        // sub\OTHER.EXE exists.
        {"sub\\OTHER", "", 64},
        {"..\\OTHER", "", 64},
        {"C:OTHER", "", 64},
        {"C:\\WINDOWS\\NOTEPAD", "", 64},
        {"OTHER.EXE:STREAM", "", 64},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            runProgram(c.name);
            ADD_FAILURE() << "returned";
        } catch (const ProgramEnds& end) {
            EXPECT_EQ(end.ending.kind, Ending::Kind::ReplaceProcess);
            EXPECT_EQ(end.ending.path, c.path);
        } catch (const RunError& error) {
            EXPECT_TRUE(c.path.empty());
            EXPECT_EQ(error.code(), c.code);
        }
    }
}

TEST(RunErrorNames, EveryCodeHasItsName) {
    EXPECT_EQ(runErrorName(5), "Illegal function call");
    EXPECT_EQ(runErrorName(13), "Type mismatch");
    EXPECT_EQ(runErrorName(53), "File not found");
    EXPECT_EQ(runErrorName(75), "Path/File access error");
    EXPECT_EQ(runErrorName(99), "Unprintable error");
}

}  // namespace
}  // namespace console
