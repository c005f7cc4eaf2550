// The menu program's file as the Windows edition's probe finds it, the
// hand-off's names over real files, and a current directory longer than
// MAX_PATH, where the file is found all the same.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "command_line/command_line.hpp"
#include "console/program_end.hpp"
#include "terminals/windows/windows_files.hpp"
#include "terminals/windows/windows_main.hpp"
#include "tests/support/hand_off.hpp"
#include "tests/support/scratch_directory.hpp"

namespace terminals::windows {
namespace {

namespace fs = std::filesystem;
namespace code = console::code;

class WindowsFiles : public ::testing::Test {
protected:
    testsupport::ScratchDirectory directory{"windows_files_test"};
};

TEST_F(WindowsFiles, ProbeAnswersEveryShapeOfTheFile) {
    struct Case {
        const char* shape;
        std::function<void()> make;
        std::int16_t probe;
    };
    const Case cases[] = {
        {"missing", [] {}, code::FileNotFound},
        {"program", [] { std::ofstream("ZEK.EXE") << "MZ"; }, 0},
        {"empty file", [] { std::ofstream("ZEK.EXE"); }, 0},
        {"directory", [] { fs::create_directory("ZEK.EXE"); }, code::PathFileAccessError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        fs::remove_all("ZEK.EXE");
        c.make();
        EXPECT_EQ(windowsProgramFiles().probe("ZEK.EXE"), c.probe);
    }
}

// Windows' separators, drive prefixes and streams make a name a path: refused
// although the file they name exists.
TEST_F(WindowsFiles, HandOffStartsOnlyFilesOfTheCurrentDirectory) {
    fs::create_directory("sub");
    std::ofstream("sub/OTHER.EXE") << "MZ";
    std::ofstream("OTHER.EXE") << "MZ";
    struct Case {
        const char* name;
        const char* startedAs;
    };
    const Case cases[] = {
        {"OTHER", "./OTHER.EXE"},
        {"sub\\OTHER", "error 64"},
        {"sub/OTHER", "error 64"},
        {"..\\OTHER", "error 64"},
        {"C:OTHER", "error 64"},
        {"OTHER.EXE:STREAM", "error 64"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testsupport::handOffTo(windowsProgramFiles(), c.name), c.startedAs) << c.name;
}

// Past MAX_PATH a relative name no longer reaches the file the usual way: the
// menu program is found all the same (a missing one is still missing), and
// the hand-off, which cannot start a program in such a directory, says why
// and ends with 126; never the quiet end of a missing file.
TEST_F(WindowsFiles, LongCurrentDirectoryFindsTheMenuProgramAndSaysWhyItCannotStartIt) {
    std::wstring deep = fullFileName(L".");
    while (deep.size() < 300) {
        deep += L"\\" + std::wstring(40, L'd');
        if (!deep.starts_with(L"\\\\?\\")) deep = L"\\\\?\\" + deep;
        ASSERT_TRUE(CreateDirectoryW(deep.c_str(), nullptr)) << GetLastError();
    }
    if (!SetCurrentDirectoryW(deep.c_str()))
        GTEST_SKIP() << "no current directory of " << deep.size() << " characters here";
    const std::wstring file = fullFileName(L"ZEK.EXE");
    ASSERT_GT(file.size(), static_cast<std::size_t>(MAX_PATH));
    EXPECT_EQ(windowsProgramFiles().probe("ZEK.EXE"), code::FileNotFound);
    const HANDLE made = CreateFileW(
        file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(made, INVALID_HANDLE_VALUE) << GetLastError();
    CloseHandle(made);
    EXPECT_EQ(windowsProgramFiles().probe("ZEK.EXE"), 0);
    EXPECT_EQ(startAndWaitFor("windows_tests", "./ZEK.EXE"), command_line::kCannotStartStatus);
    SetCurrentDirectoryW(directory.path().c_str());
}

}  // namespace
}  // namespace terminals::windows
