// The curses terminal on a pseudo-terminal, in a child process each (curses
// keeps its state per process): the start-up's modes and their restore, and
// reads of keys that are half typed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "console/keys.hpp"
#include "terminals/curses/curses_terminal.hpp"
#include "terminals/curses/key_reader.hpp"
#include "terminals/curses/terminal_signals.hpp"
#include "terminals/shared/restore_steps.hpp"

namespace terminals::curses {

using namespace console;
namespace {

constexpr auto kHangLimit = std::chrono::seconds(10);

// Child exit codes that say what went wrong in it.
constexpr int kNoTerminal = 3;
constexpr int kNoStart = 4;
constexpr int kWrongKey = 5;

// A pseudo-terminal of 80x25: the side a terminal emulator holds, and the
// side the program runs on.
struct PseudoTerminal {
    int controller = -1;
    int terminal = -1;
    std::string name;
};

PseudoTerminal openPseudoTerminal() {
    PseudoTerminal ends;
    ends.controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (ends.controller < 0 || grantpt(ends.controller) != 0 || unlockpt(ends.controller) != 0)
        return ends;
    ends.name = ptsname(ends.controller);
    ends.terminal = open(ends.name.c_str(), O_RDWR | O_NOCTTY);
    const winsize size{25, 80, 0, 0};
    ioctl(ends.terminal, TIOCSWINSZ, &size);
    fcntl(ends.controller, F_SETFL, fcntl(ends.controller, F_GETFL) | O_NONBLOCK);
    return ends;
}

void closePseudoTerminal(const PseudoTerminal& ends) {
    close(ends.controller);
    close(ends.terminal);
}

// The child's end of a pipe it tells the parent its steps by, and the
// parent's.
struct Steps {
    int child = -1;
    int parent = -1;
};

void tellParent(const Steps& steps, char step) {
    [[maybe_unused]] const ssize_t written = write(steps.child, &step, 1);
}

// Runs the step in a child process on the pseudo-terminal as its
// controlling terminal and stdin/stdout, TERM=xterm-256color. Meanwhile the
// parent reads what the child writes, so it never blocks on output, and
// answers each step the child tells with what `onStep` gives to type.
// Returns the child's wait status, or nothing if it hung and was killed.
std::optional<int> statusOnTerminal(const PseudoTerminal& ends,
                                    const std::function<void(const Steps&)>& step,
                                    const std::function<std::string(char)>& onStep = {}) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    const Steps steps{pipeEnds[1], pipeEnds[0]};
    const pid_t child = fork();
    if (child == 0) {
        setsid();
        const int terminal = open(ends.name.c_str(), O_RDWR);  // the controlling terminal
        if (terminal < 0) std::_Exit(kNoTerminal);
        dup2(terminal, STDIN_FILENO);
        dup2(terminal, STDOUT_FILENO);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("LINES");
        unsetenv("COLUMNS");
        step(steps);
        std::_Exit(0);
    }
    close(steps.child);
    fcntl(steps.parent, F_SETFL, fcntl(steps.parent, F_GETFL) | O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    int status = 0;
    char output[4096];
    while (waitpid(child, &status, WNOHANG) == 0) {
        while (read(ends.controller, output, sizeof output) > 0) {
        }
        char told = 0;
        if (read(steps.parent, &told, 1) == 1 && onStep) {
            const std::string typed = onStep(told);
            [[maybe_unused]] const ssize_t written =
                write(ends.controller, typed.data(), typed.size());
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            close(steps.parent);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(steps.parent);
    return status;
}

bool sameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag;
}

// Waits until the keyboard has input: the test's own wait, before the read
// under test.
void awaitInput() {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    poll(&input, 1, 5000);
}

// Runs `body` in a child on a new pseudo-terminal, with the curses terminal
// started, an empty page shown, and the terminal restored after it;
// `beforeStart` runs first. Returns the child's wait status, or nothing if
// the pseudo-terminal could not be opened or the child hung. A key begun
// waits `escapeDelay` for its rest.
std::optional<int> statusWithTerminal(
    const std::function<void(CursesTerminal&, const Steps&)>& body,
    const std::function<std::string(char)>& onStep,
    const std::function<void(const Steps&)>& beforeStart = {},
    KeyReader::Time escapeDelay = KeyReader::kEscapeDelay) {
    const PseudoTerminal ends = openPseudoTerminal();
    if (ends.terminal < 0) return std::nullopt;
    const auto status = statusOnTerminal(
        ends,
        [&](const Steps& steps) {
            if (beforeStart) beforeStart(steps);
            RestoreSteps restore;
            catchTerminalSignals(restore);
            CursesStartResult started = startCurses(restore);
            if (!started.start) std::_Exit(kNoStart);
            started.start->escapeDelay = escapeDelay;
            CursesTerminal terminal(std::move(*started.start));
            terminal.present(ScreenImage{});
            body(terminal, steps);
            restore.runAll();
        },
        onStep);
    closePseudoTerminal(ends);
    return status;
}

bool exitedWithZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(CursesStart, AnEndingSignalRightAfterTheModesChangePutsThemBack) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const PseudoTerminal ends = openPseudoTerminal();
        ASSERT_GE(ends.terminal, 0);
        termios before{};
        ASSERT_EQ(tcgetattr(ends.terminal, &before), 0);
        ASSERT_TRUE((before.c_lflag & ECHO) && (before.c_lflag & ICANON));
        const auto status = statusOnTerminal(ends, [signal](const Steps&) {
            RestoreSteps restore;
            catchTerminalSignals(restore);
            startCurses(restore, {[signal] { std::raise(signal); }});
        });
        termios after{};
        tcgetattr(ends.terminal, &after);
        closePseudoTerminal(ends);
        ASSERT_TRUE(status) << "the child hung";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
        EXPECT_TRUE(sameModes(after, before)) << "echo " << ((after.c_lflag & ECHO) != 0)
                                              << ", canonical " << ((after.c_lflag & ICANON) != 0);
    }
}

// A Ctrl+S that reached the terminal before the start stopped its output,
// and more typed ahead than its buffer holds waits behind it: the start sets
// the modes before it writes, and the output flows again.
TEST(CursesStart, ACtrlSTypedAheadDoesNotHoldTheStart) {
    const std::string typedAhead = "\023" + std::string(6000, 'a');
    const auto status =
        statusWithTerminal([](CursesTerminal&, const Steps&) {},
                           [&typedAhead](char) { return typedAhead; },
                           [](const Steps& steps) {
                               tellParent(steps, 't');  // to type ahead
                               // Typed without a line's end, the keys cannot be polled for yet.
                               std::this_thread::sleep_for(std::chrono::milliseconds(200));
                           });
    ASSERT_TRUE(status) << "the start hung";
    EXPECT_TRUE(exitedWithZero(*status)) << *status;
}

// A function key's sequence cut short ("\033[1") by a slow line: a poll
// that finds it begun waits for its rest ("5~"), and gives F5 once it has
// come. The escape delay is long here, so that the rest comes well within it
// however slowly the machine runs.
TEST(CursesKeys, APollWaitsForTheRestOfAKeyBegun) {
    const auto status = statusWithTerminal(
        [](CursesTerminal& terminal, const Steps& steps) {
            tellParent(steps, 'b');  // the beginning of the key
            awaitInput();
            tellParent(steps, 'r');  // the rest, while the poll waits
            if (terminal.pollKey() != scanKey(scan::F1 + 4)) std::_Exit(kWrongKey);
            if (terminal.pollKey()) std::_Exit(kWrongKey + 1);  // no '5' nor '~'
        },
        [](char step) { return step == 'b' ? std::string("\033[1") : std::string("5~"); },
        {},
        std::chrono::seconds(5));
    ASSERT_TRUE(status) << "the child hung";
    EXPECT_TRUE(exitedWithZero(*status)) << *status;
}

// A key begun whose rest never comes goes on as what it is once the escape
// delay has passed: a lone Esc is Esc, a sequence cut short a key without a
// meaning; the first poll after it gives it, as a wait does.
TEST(CursesKeys, AKeyBegunIsTakenByTheFirstPollAndByAWait) {
    struct BegunCase {
        const char* bytes;
        Key key;
    };
    const BegunCase cases[] = {
        {"\033", charKey(ascii::Escape)},
        {"\033[1", keyWithoutMeaning()},
    };
    for (const BegunCase& c : cases) {
        for (const bool poll : {true, false}) {
            SCOPED_TRACE(std::string(poll ? "poll, " : "wait, ") + (c.bytes + 1));
            const auto status = statusWithTerminal(
                [&c, poll](CursesTerminal& terminal, const Steps& steps) {
                    tellParent(steps, 'e');
                    awaitInput();
                    const std::optional<Key> key =
                        poll ? terminal.pollKey() : terminal.waitForKey();
                    if (key != c.key) std::_Exit(kWrongKey);
                    if (terminal.pollKey()) std::_Exit(kWrongKey + 1);
                },
                [&c](char) { return std::string(c.bytes); });
            ASSERT_TRUE(status) << "the child hung";
            EXPECT_TRUE(exitedWithZero(*status)) << *status;
        }
    }
}

// A parent that ignores SIGTSTP wants no stops: Ctrl+Z then reaches the
// program as the key it is (which it refuses as a key without a meaning).
TEST(CursesKeys, CtrlZIsAKeyWhereStopsWereIgnoredAtTheStart) {
    const auto status = statusWithTerminal(
        [](CursesTerminal& terminal, const Steps& steps) {
            tellParent(steps, 'z');
            if (terminal.waitForKey() != charKey(ascii::CtrlZ)) std::_Exit(kWrongKey);
        },
        [](char) { return std::string("\032"); },
        [](const Steps&) { std::signal(SIGTSTP, SIG_IGN); });
    ASSERT_TRUE(status) << "the child hung or stopped";
    EXPECT_TRUE(exitedWithZero(*status)) << *status;
}

}  // namespace
}  // namespace terminals::curses
