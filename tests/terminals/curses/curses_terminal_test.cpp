// The curses terminal on a pseudo-terminal, in a child process each (curses
// keeps its state per process): the start-up's modes and their restore, and
// reads of keys that are half typed, and the cursor's bytes for each
// terminal type.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// The terminal a child runs on: its TERM, COLORFGBG and XTERM_VERSION
// (unset when null; VTE's and konsole's variables are unset), and where the
// parent keeps what the child wrote, if anywhere.
struct ChildTerminal {
    const char* term = "xterm-256color";
    const char* colorFgBg = nullptr;
    std::string* output = nullptr;
    const char* xtermVersion = nullptr;
};

void setOrUnset(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

// Runs the step in a child process on the pseudo-terminal as its
// controlling terminal and stdin/stdout. Meanwhile the parent reads what
// the child writes, so it never blocks on output, and answers each step the
// child tells with what `onStep` gives to type. Returns the child's wait
// status, or nothing if it hung and was killed.
std::optional<int> statusOnTerminal(const PseudoTerminal& ends,
                                    const std::function<void(const Steps&)>& step,
                                    const std::function<std::string(char)>& onStep = {},
                                    const ChildTerminal& settings = {}) {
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
        setenv("TERM", settings.term, 1);
        setOrUnset("COLORFGBG", settings.colorFgBg);
        setOrUnset("XTERM_VERSION", settings.xtermVersion);
        unsetenv("VTE_VERSION");
        unsetenv("KONSOLE_VERSION");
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
    const auto keepOutput = [&] {
        for (ssize_t count; (count = read(ends.controller, output, sizeof output)) > 0;) {
            if (settings.output != nullptr)
                settings.output->append(output, static_cast<std::size_t>(count));
        }
    };
    while (waitpid(child, &status, WNOHANG) == 0) {
        keepOutput();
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
    keepOutput();  // the last bytes, written just before the end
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
    KeyReader::Time escapeDelay = KeyReader::kEscapeDelay, const ChildTerminal& settings = {}) {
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
        onStep,
        settings);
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

// The cursor's sequences in what a terminal was sent, in order: every
// DECSCUSR (ESC [ n SP q) and every cursor colour (OSC 12 ... ST).
std::vector<std::string> cursorSequences(const std::string& output) {
    std::vector<std::string> found;
    for (std::size_t at = output.find('\033'); at != std::string::npos;
         at = output.find('\033', at + 1)) {
        if (output.compare(at, 5, "\033]12;") == 0) {
            const std::size_t end = output.find("\033\\", at + 1);
            if (end != std::string::npos) found.push_back(output.substr(at, end + 2 - at));
            continue;
        }
        if (output.compare(at, 2, "\033[") != 0) continue;
        std::size_t digits = at + 2;
        while (digits < output.size() && std::isdigit(static_cast<unsigned char>(output[digits])))
            ++digits;
        if (output.compare(digits, 2, " q") == 0)
            found.push_back(output.substr(at, digits + 2 - at));
    }
    return found;
}

ScreenImage imageWithCursor(CursorShape shape) {
    ScreenImage image;
    image.cursorRow = 6;
    image.cursorColumn = 10;
    image.cursor = shape;
    return image;
}

const std::string kUnderline = "\033[3 q";
const std::string kBlock = "\033[1 q";
const std::string kConfiguredShape = "\033[0 q";
const std::string kSteadyBlock = "\033[2 q";
const std::string kWhite = "\033]12;15\033\\";
const std::string kBlack = "\033]12;0\033\\";

// What one terminal type is sent for the line editor's two shapes, and at
// the end for the user's own cursor; empty where nothing is.
struct CursorCase {
    const char* term;
    const char* colorFgBg;
    const char* xtermVersion;
    std::string underline;
    std::string block;
    std::string reset;
    std::string colour;
    std::string colourReset;
};

const CursorCase kCursorCases[] = {
    // Ss and Se in the entry; Se's steady (VTE: blinking) block is not the
    // user's shape.
    {"xterm-256color", nullptr, nullptr, kUnderline, kBlock, kConfiguredShape, "", ""},
    {"st-256color", nullptr, nullptr, kUnderline, kBlock, kConfiguredShape, "", ""},
    {"vte-256color", nullptr, nullptr, kUnderline, kBlock, kConfiguredShape, "", ""},
    {"tmux-256color", nullptr, nullptr, kUnderline, kBlock, kConfiguredShape, "", ""},
    // xterm itself takes 0 for a blinking block: Se, its default.
    {"xterm", nullptr, "XTerm(379)", kUnderline, kBlock, kSteadyBlock, "", ""},
    // No Ss in the entry: DECSCUSR from the table of known terminals.
    {"xterm-kitty", nullptr, nullptr, kUnderline, kBlock, kConfiguredShape, "", ""},
    {"rxvt-unicode-256color",
     "0;default;15",
     nullptr,
     kUnderline,
     kBlock,
     kSteadyBlock,
     kWhite,
     kBlack},
    {"rxvt-unicode-256color", "15;default;0", nullptr, kUnderline, kBlock, kSteadyBlock, "", ""},
    // Not known to take DECSCUSR: cnorm and cvvis alone.
    {"linux", "0;default;15", nullptr, "", "", "", "", ""},
    {"vt100", nullptr, nullptr, "", "", "", "", ""},
    {"mlterm", nullptr, nullptr, "", "", "", "", ""},  // its underline would not show
    {"screen", nullptr, "XTerm(379)", "", "", "", "", ""},
};

// The cases' sequences in the order given, the empty ones left out.
std::vector<std::string> inOrder(std::initializer_list<std::string> sequences) {
    std::vector<std::string> kept;
    for (const std::string& sequence : sequences) {
        if (!sequence.empty()) kept.push_back(sequence);
    }
    return kept;
}

std::string describe(const std::vector<std::string>& sequences) {
    std::string text;
    for (const std::string& sequence : sequences) {
        text += " ESC";
        text += sequence.substr(1);
    }
    return text;
}

// The shapes as the editor shows them, then each way out: the end's restore,
// an ending signal, and a stop (which the kernel discards here, as for a
// program without a job-control shell: it only leaves and takes back the
// terminal). Each gives the user's cursor back after the last shape.
TEST(CursesCursor, EachTerminalTypeGetsItsShapesAndItsUsersCursorBack) {
    for (const CursorCase& c : kCursorCases) {
        SCOPED_TRACE(std::string(c.term) + " COLORFGBG=" + (c.colorFgBg ? c.colorFgBg : "unset") +
                     " XTERM_VERSION=" + (c.xtermVersion ? c.xtermVersion : "unset"));
        std::string output;
        ChildTerminal settings{c.term, c.colorFgBg, &output, c.xtermVersion};
        auto status = statusWithTerminal(
            [](CursesTerminal& terminal, const Steps&) {
                terminal.present(imageWithCursor(CursorShape::Underline));
                terminal.present(imageWithCursor(CursorShape::HalfBlock));
                terminal.present(imageWithCursor(CursorShape::Underline));
            },
            {},
            {},
            KeyReader::kEscapeDelay,
            settings);
        ASSERT_TRUE(status) << "the child hung";
        ASSERT_NE(*status, W_EXITCODE(kNoStart, 0)) << "no terminfo entry for " << c.term;
        EXPECT_TRUE(exitedWithZero(*status)) << *status;
        const auto ended =
            inOrder({c.colour, c.underline, c.block, c.underline, c.reset, c.colourReset});
        EXPECT_EQ(cursorSequences(output), ended)
            << "the end:" << describe(cursorSequences(output));

        output.clear();
        status = statusWithTerminal(
            [](CursesTerminal& terminal, const Steps&) {
                terminal.present(imageWithCursor(CursorShape::HalfBlock));
                std::raise(SIGTERM);
            },
            {},
            {},
            KeyReader::kEscapeDelay,
            settings);
        ASSERT_TRUE(status) << "the child hung";
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
        const auto signalled = inOrder({c.colour, c.block, c.reset, c.colourReset});
        EXPECT_EQ(cursorSequences(output), signalled)
            << "SIGTERM:" << describe(cursorSequences(output));

        output.clear();
        status = statusWithTerminal(
            [](CursesTerminal& terminal, const Steps& steps) {
                terminal.present(imageWithCursor(CursorShape::Underline));
                tellParent(steps, 'z');
                if (terminal.waitForKey() != charKey('x')) std::_Exit(kWrongKey);
            },
            [](char) { return std::string("\032x"); },
            {},
            KeyReader::kEscapeDelay,
            settings);
        ASSERT_TRUE(status) << "the child hung";
        EXPECT_TRUE(exitedWithZero(*status)) << *status;
        const auto stopped = inOrder({c.colour,
                                      c.underline,
                                      c.reset,
                                      c.colourReset,
                                      c.colour,
                                      c.underline,
                                      c.reset,
                                      c.colourReset});
        EXPECT_EQ(cursorSequences(output), stopped)
            << "the stop:" << describe(cursorSequences(output));
    }
}

}  // namespace
}  // namespace terminals::curses
