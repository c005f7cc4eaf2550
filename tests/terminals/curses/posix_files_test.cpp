// The menu program's file as a POSIX system's probe finds it, in every shape
// a file of the current directory can take, and the hand-off's names over
// real files.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/program_end.hpp"
#include "terminals/curses/posix_files.hpp"
#include "tests/support/hand_off.hpp"
#include "tests/support/scratch_directory.hpp"

namespace terminals::curses {
namespace {

namespace fs = std::filesystem;
namespace code = console::code;

// A listening Unix socket bound at the path, closed again: the file stays.
void makeSocket(const char* path) {
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

class PosixFiles : public ::testing::Test {
protected:
    testsupport::ScratchDirectory directory{"posix_files_test"};
};

// Only a regular file is a program to start (whether it then starts is the
// exec's business); a missing target is "not found", anything else an access
// error. None of them may block the probe.
TEST_F(PosixFiles, ProbeAnswersEveryShapeOfTheFile) {
    struct Case {
        const char* shape;
        std::function<void()> make;
        std::int16_t probe;
    };
    const Case cases[] = {
        {"missing", [] {}, code::FileNotFound},
        {"regular script", [] { std::ofstream("ZEK.EXE") << "#!/bin/sh\n"; }, 0},
        {"empty file", [] { std::ofstream("ZEK.EXE"); }, 0},
        {"directory", [] { fs::create_directory("ZEK.EXE"); }, code::PathFileAccessError},
        {"FIFO", [] { ASSERT_EQ(::mkfifo("ZEK.EXE", 0600), 0); }, code::PathFileAccessError},
        {"socket", [] { makeSocket("ZEK.EXE"); }, code::PathFileAccessError},
        {"device", [] { fs::create_symlink("/dev/null", "ZEK.EXE"); }, code::PathFileAccessError},
        {"dangling symlink",
         [] { fs::create_symlink("NOWHERE.EXE", "ZEK.EXE"); },
         code::FileNotFound},
        {"symlink loop",
         [] { fs::create_symlink("ZEK.EXE", "ZEK.EXE"); },
         code::PathFileAccessError},
        {"below a file", [] { std::ofstream("ZEK.EXE") << "x"; }, code::FileNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        fs::remove_all("ZEK.EXE");
        c.make();
        const std::string name =
            std::string(c.shape) == "below a file" ? "ZEK.EXE/ZEK.EXE" : "ZEK.EXE";
        EXPECT_EQ(posixProgramFiles().probe(name), c.probe);
    }
    EXPECT_EQ(posixProgramFiles().probe(std::string(5000, 'Z')), code::BadFileName)
        << "a name longer than the system takes";
}

TEST_F(PosixFiles, UnreadableFileIsAnAccessError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may read any file";
    std::ofstream("ZEK.EXE") << "#!/bin/sh\n";
    fs::permissions("ZEK.EXE", fs::perms::none);
    EXPECT_EQ(posixProgramFiles().probe("ZEK.EXE"), code::PathFileAccessError);
}

// A name is a path by its slash alone: a backslash or a colon is part of a
// file's name here, and such a file starts.
TEST_F(PosixFiles, HandOffStartsOnlyFilesOfTheCurrentDirectory) {
    fs::create_directory("sub");
    std::ofstream("sub/OTHER.EXE") << "x";
    std::ofstream("sub\\OTHER.EXE") << "x";
    std::ofstream("C:OTHER.EXE") << "x";
    struct Case {
        const char* name;
        const char* startedAs;
    };
    const Case cases[] = {
        {"sub/OTHER", "error 64"},
        {"../sub/OTHER", "error 64"},
        {"sub\\OTHER", "./sub\\OTHER.EXE"},
        {"C:OTHER", "./C:OTHER.EXE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(testsupport::handOffTo(posixProgramFiles(), c.name), c.startedAs) << c.name;
}

}  // namespace
}  // namespace terminals::curses
