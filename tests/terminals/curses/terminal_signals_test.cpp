// The signal plumbing in a child process each: the key wait wakes for a
// signal that came just before it, an ending signal ends the process by
// that signal and puts the terminal's modes back without waiting on output,
// a stop stops the process once, and the output guard starts again output
// stopped while flow control is off.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "terminals/curses/terminal_signals.hpp"

namespace terminals::curses {

namespace {

constexpr auto kHangLimit = std::chrono::seconds(10);

// Runs the step in a child process and returns its wait status, or nothing
// when it has not ended within the hang limit (it is then killed).
std::optional<int> statusOfChild(const std::function<void()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        step();
        std::_Exit(0);
    }
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
}

// A keyboard that never has a key: the read end of a pipe nobody writes.
int silentKeyboard() {
    int ends[2];
    if (pipe(ends) != 0) std::_Exit(3);
    return ends[0];
}

TEST(KeyWait, ASignalJustBeforeTheWaitWakesIt) {
    struct Case {
        int signal;
        bool (*noted)();
    };
    const Case cases[] = {
        {SIGWINCH, takeResizeNote},
        {SIGTSTP, takeStopNote},
        {SIGCONT, takeContinueNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        const auto status = statusOfChild([&c] {
            RestoreSteps restore;
            catchTerminalSignals(restore);
            const int keyboard = silentKeyboard();
            std::raise(c.signal);  // after any look at the notes, before the wait
            if (!waitForInputOrSignal(keyboard)) std::_Exit(4);
            std::_Exit(c.noted() ? 0 : 5);
        });
        ASSERT_TRUE(status) << "the wait did not wake";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
}

TEST(KeyWait, AHungUpKeyboardEndsTheWait) {
    const auto status = statusOfChild([] {
        RestoreSteps restore;
        catchTerminalSignals(restore);
        int ends[2];
        if (pipe(ends) != 0) std::_Exit(3);
        close(ends[1]);  // POLLHUP on the read end
        std::_Exit(waitForInputOrSignal(ends[0]) ? 4 : 0);
    });
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// A wait that fails is not a hang-up: poll refuses more descriptors than the
// process may open (EINVAL), and the failure carries that reason.
TEST(KeyWait, AFailedWaitIsAFailureWithItsReason) {
    const std::string reason = std::strerror(EINVAL);
    const auto status = statusOfChild([&reason] {
        RestoreSteps restore;
        catchTerminalSignals(restore);
        const int keyboard = silentKeyboard();
        struct rlimit limit {};
        getrlimit(RLIMIT_NOFILE, &limit);
        struct rlimit none = limit;
        none.rlim_cur = 0;
        if (setrlimit(RLIMIT_NOFILE, &none) != 0) std::_Exit(3);
        try {
            waitForInputOrSignal(keyboard, 0);
        } catch (const std::runtime_error& failure) {
            // Back first: the sanitizers' checks of an object open a pipe.
            setrlimit(RLIMIT_NOFILE, &limit);
            std::_Exit(std::string(failure.what()).find(reason) != std::string::npos ? 0 : 5);
        }
        std::_Exit(4);  // taken for a key, a signal or a hang-up
    });
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

// The child in a process group of its own, which the kernel lets stop
// (the group of a process whose parent is in another group of the session).
// Counts its stops, continuing it after each, and returns its end status.
struct StopsAndEnd {
    int stops = 0;
    std::optional<int> status;
};

StopsAndEnd stopsOfChild(const std::function<void()>& step) {
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        step();
        std::_Exit(0);
    }
    StopsAndEnd result;
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    for (;;) {
        int status = 0;
        const pid_t changed = waitpid(child, &status, WNOHANG | WUNTRACED);
        if (changed == child && WIFSTOPPED(status)) {
            ++result.stops;
            kill(child, SIGCONT);
        } else if (changed == child) {
            result.status = status;
            return result;
        } else if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return result;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

TEST(Stop, StopsOnceForEachRequest) {
    struct Case {
        const char* name;
        bool signalBefore;  // a SIGTSTP comes between the key loop's look and the stop
    };
    const Case cases[] = {{"Ctrl+Z alone", false}, {"a SIGTSTP just before", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StopsAndEnd result = stopsOfChild([&c] {
            RestoreSteps restore;
            catchTerminalSignals(restore);
            if (c.signalBefore) std::raise(SIGTSTP);
            stopProcess();
        });
        ASSERT_TRUE(result.status) << "the child did not end";
        EXPECT_TRUE(WIFEXITED(*result.status) && WEXITSTATUS(*result.status) == 0)
            << *result.status;
        EXPECT_EQ(result.stops, 1);
    }
}

// A pseudo-terminal's far end that reads nothing, and its near end.
struct StalledTerminal {
    int controller = -1;
    int terminal = -1;
};

StalledTerminal openStalledTerminal() {
    StalledTerminal ends;
    ends.controller = posix_openpt(O_RDWR | O_NOCTTY);
    if (ends.controller < 0 || grantpt(ends.controller) != 0 || unlockpt(ends.controller) != 0)
        return ends;
    ends.terminal = open(ptsname(ends.controller), O_RDWR | O_NOCTTY);
    return ends;
}

TEST(EndingSignals, EndTheProcessBySignalWithTheModesBackAlthoughNoOutputIsRead) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(signal);
        const StalledTerminal ends = openStalledTerminal();
        ASSERT_GE(ends.terminal, 0);
        termios before{};
        ASSERT_EQ(tcgetattr(ends.terminal, &before), 0);
        const auto status = statusOfChild([&] {
            struct rlimit noCore {};
            setrlimit(RLIMIT_CORE, &noCore);
            RestoreSteps restore;
            catchTerminalSignals(restore);
            prepareEmergencyRestore(ends.terminal, before);
            prepareEmergencyOutput("\033[?25h");
            prepareEndCursorMove(1, "\033[2;1H\n");
            termios raw = before;  // as curses sets it
            raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
            raw.c_iflag &= ~tcflag_t(ICRNL | IXON);
            raw.c_oflag &= ~tcflag_t(OPOST);
            tcsetattr(ends.terminal, TCSANOW, &raw);
            // Output nobody reads: the terminal's buffer fills, then the
            // write blocks until the signal ends the process.
            fcntl(ends.terminal, F_SETFL, fcntl(ends.terminal, F_GETFL) & ~O_NONBLOCK);
            std::thread([signal] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                kill(getpid(), signal);
            }).detach();
            const std::string page(4096, 'x');
            for (;;)
                [[maybe_unused]] const ssize_t written =
                    write(ends.terminal, page.data(), page.size());
        });
        ASSERT_TRUE(status) << "still running: the end waited on output";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal) << *status;
        termios after{};
        ASSERT_EQ(tcgetattr(ends.terminal, &after), 0);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        close(ends.terminal);
        close(ends.controller);
    }
}

// Everything the pipe holds once its write end is closed everywhere.
std::string drain(int readEnd) {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(readEnd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

// An ending signal that comes during the last restore ends the process once
// the restore is marked done, and the handler sends none of its bytes: the
// restore has sent them already. The "terminal" is a pipe that records what
// reaches it.
TEST(EndingSignals, DuringTheLastRestoreSendNoRestoringByteTwice) {
    for (const bool inFinish : {false, true}) {
        SCOPED_TRACE(inFinish ? "signal in the cursor's last move" : "signal in a restore step");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const auto status = statusOfChild([&] {
            close(ends[0]);
            const int out = ends[1];
            const auto say = [out](const char* text) {
                [[maybe_unused]] const ssize_t written = write(out, text, std::strlen(text));
            };
            RestoreSteps restore;
            catchTerminalSignals(restore);
            prepareEmergencyRestore(out, termios{});
            prepareEmergencyOutput("<undo>");
            prepareEndCursorMove(1, "<move>");
            restore.add([&] {
                say("[step]");
                if (!inFinish) kill(getpid(), SIGTERM);
            });
            restoreWithEndingSignalsHeld(restore, [&] {
                say("[finish]");
                if (inFinish) kill(getpid(), SIGTERM);
            });
            say("[after]");
        });
        close(ends[1]);
        const std::string written = drain(ends[0]);
        close(ends[0]);
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
        EXPECT_EQ(written, "[step][finish]");
    }
}

// The handler's bytes are kept in room of a fixed size: what fits is taken
// whole, what does not is refused, never cut.
TEST(EndingSignals, PreparedBytesBeyondTheirRoomAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::string_view)> prepare;
        std::size_t room;
    };
    const Case cases[] = {
        {"undo output",
         [](std::string_view bytes) { prepareEmergencyOutput(bytes); },
         kEmergencyOutputRoom},
        {"end cursor move",
         [](std::string_view bytes) { prepareEndCursorMove(3, bytes); },
         kEndCursorMoveRoom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NO_THROW(c.prepare(std::string(c.room, 'x')));
        EXPECT_THROW(c.prepare(std::string(c.room + 1, 'x')), std::length_error);
    }
}

// What the far end of the terminal shows within the time.
std::string shownWithin(int controller, int ms) {
    std::string shown;
    pollfd input{controller, POLLIN, 0};
    char buffer[256];
    while (poll(&input, 1, ms) > 0) {
        const ssize_t got = read(controller, buffer, sizeof buffer);
        if (got <= 0) break;
        shown.append(buffer, static_cast<std::size_t>(got));
    }
    return shown;
}

// The last restore's cursor move goes out after the user's flow control is
// back: a Ctrl+S typed then (TCOOFF stands in) must not hold the end.
TEST(LastRestore, ItsBytesGoOutUnlessTheOutputIsStopped) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "output stopped" : "output running");
        const StalledTerminal ends = openStalledTerminal();
        ASSERT_GE(ends.terminal, 0);
        const auto status = statusOfChild([&] {
            if (stopped) tcflow(ends.terminal, TCOOFF);
            std::_Exit(writeIfTaken(ends.terminal, "\033[25;1H\n") ? 0 : 1);
        });
        ASSERT_TRUE(status) << "the write waited on the stopped output";
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), stopped ? 1 : 0);
        EXPECT_EQ(shownWithin(ends.controller, 300), stopped ? "" : "\033[25;1H\r\n");
        close(ends.terminal);
        close(ends.controller);
    }
}

// As a program takes the terminal: the handlers in, the modes from before
// published, then the modes curses sets, flow control off unless the case
// keeps it.
void takeTerminal(RestoreSteps& restore, int terminal, bool flowControl) {
    catchTerminalSignals(restore);
    termios modes{};
    tcgetattr(terminal, &modes);
    prepareEmergencyRestore(terminal, modes);
    modes.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_iflag &= ~tcflag_t(ICRNL | IXON);
    if (flowControl) modes.c_iflag |= IXON;
    tcsetattr(terminal, TCSANOW, &modes);
}

bool outputStopped(int terminal) {
    pollfd output{terminal, POLLOUT, 0};
    return poll(&output, 1, 0) == 0;
}

void sleepMs(long ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The kernel's late stop (a Ctrl+S it was looking at as flow control went
// off) is stood in for by TCOOFF: either way the output is stopped with no
// key left that could start it.
TEST(OutputGuard, AWriteOnOutputStoppedWhileFlowControlIsOffGoesThrough) {
    const StalledTerminal ends = openStalledTerminal();
    ASSERT_GE(ends.terminal, 0);
    const auto status = statusOfChild([&] {
        RestoreSteps restore;
        takeTerminal(restore, ends.terminal, false);
        tcflow(ends.terminal, TCOOFF);
        guardOutputFlow();
        const std::string bytes = "through";
        std::_Exit(write(ends.terminal, bytes.data(), bytes.size()) ==
                           static_cast<ssize_t>(bytes.size())
                       ? 0
                       : 1);
    });
    ASSERT_TRUE(status) << "the write still waits on the stopped output";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(shownWithin(ends.controller, 300), "through");
    close(ends.terminal);
    close(ends.controller);
}

// Output stopped where the user may have stopped it, or after the guard's
// time, stays stopped.
TEST(OutputGuard, LeavesAloneAStopItHasNoCallToUndo) {
    struct Case {
        const char* what;
        bool flowControl;
        bool handedBack;  // the terminal is the shell's, for a stop
        long stopAfterMs;
    };
    const Case cases[] = {
        {"the user's Ctrl+S, flow control on", true, false, 0},
        {"the terminal handed back for a stop", false, true, 0},
        {"after the guard's time", false, false, kOutputGuardTime.count() + 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StalledTerminal ends = openStalledTerminal();
        ASSERT_GE(ends.terminal, 0);
        const auto status = statusOfChild([&] {
            RestoreSteps restore;
            takeTerminal(restore, ends.terminal, c.flowControl);
            if (c.handedBack) terminalRestored();
            guardOutputFlow();
            sleepMs(c.stopAfterMs);
            tcflow(ends.terminal, TCOOFF);
            sleepMs(300);
            std::_Exit(outputStopped(ends.terminal) ? 0 : 1);
        });
        ASSERT_TRUE(status);
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "the guard started the output";
        close(ends.terminal);
        close(ends.controller);
    }
}

// Once the restore steps have run, the guard's timer is gone: a program
// handed over to, whose SIGALRM ends it by default, gets none of its looks.
TEST(OutputGuard, IsGoneOnceTheRestoreStepsHaveRun) {
    const auto status = statusOfChild([] {
        RestoreSteps restore;
        catchTerminalSignals(restore);
        guardOutputFlow();
        restore.runAll();
        std::signal(SIGALRM, SIG_DFL);
        sleepMs(300);
    });
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace terminals::curses
