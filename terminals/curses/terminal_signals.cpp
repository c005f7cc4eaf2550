#include "terminals/curses/terminal_signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>

#include "console/cell.hpp"
#include "console/program_end.hpp"

namespace terminals::curses {

using namespace console;
using namespace shared;
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};
// The signals the key loop attends to between keys.
constexpr int kNoteSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// How long the ending-signal handler waits for the terminal to take its few
// bytes: a terminal that stopped reading must not hold the end.
constexpr int kEndWriteWaitMs = 100;
constexpr int kEndWriteAttempts = 3;
// The output guard's timer: a first look soon after the change of modes,
// then one every interval until its time is up.
constexpr long kNanosecondsPerMs = 1'000'000;
constexpr long kGuardFirstLookMs = 10;
constexpr long kGuardIntervalMs = 50;
constexpr int kGuardLooks =
    1 + static_cast<int>((kOutputGuardTime.count() - kGuardFirstLookMs) / kGuardIntervalMs);

volatile std::sig_atomic_t gResized = 0;
volatile std::sig_atomic_t gStopRequested = 0;
volatile std::sig_atomic_t gContinued = 0;
// SIGTSTP was ignored when the program started: a stop is not wanted.
bool gStopIgnored = false;
// While the last restore runs the ending signals are held back, and the
// mask the restore puts back waits here until the restore is marked done.
bool gEndingHeld = false;
sigset_t gMaskAfterRestore;

// What the ending-signal handler writes, prepared beforehand. fd is set last,
// once the rest is in place; restored turns the writing off.
struct EmergencyRestore {
    termios modes{};
    char undoOutput[kEmergencyOutputRoom]{};
    std::size_t undoLength = 0;
    char moves[kRows][kEndCursorMoveRoom]{};
    std::size_t moveLengths[kRows]{};
    volatile std::sig_atomic_t endRow = 1;
    volatile std::sig_atomic_t fd = -1;
    volatile std::sig_atomic_t restored = 0;
};
EmergencyRestore gEmergency;

// The output guard's timer, made once the handlers are in; its looks left
// count down in the handler, which stops the timer after the last.
timer_t gGuardTimer{};
bool gGuardTimerMade = false;
volatile std::sig_atomic_t gGuardLooksLeft = 0;

#if SUITE_KEY_WAIT_SELF_PIPE
// The self-pipe: the note handler writes a byte, the key wait watches the
// read end beside the keyboard, so a signal just before the wait wakes it.
int gWakeRead = -1;
volatile std::sig_atomic_t gWakeWrite = -1;
#else
// The mask the key wait lets the note signals in under. The notes are let
// in everywhere, and their handlers only set flags, which the key loop reads
// without a system call; the wait blocks them while it looks at the flags,
// so none can arrive between that look and blocking in ppoll.
sigset_t gWaitMask;

bool notePending() { return gResized != 0 || gStopRequested != 0 || gContinued != 0; }
#endif

// writeIfTaken, in terms the signal handler can use.
bool writeBytesIfTaken(int fd, const char* bytes, std::size_t length) {
    for (int attempt = 0; attempt < kEndWriteAttempts && length > 0; ++attempt) {
        pollfd output{fd, POLLOUT, 0};
        const int ready = poll(&output, 1, kEndWriteWaitMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || (output.revents & POLLOUT) == 0) return false;
        const ssize_t written = write(fd, bytes, length);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        length -= static_cast<std::size_t>(written);
    }
    return length == 0;
}

extern "C" void endAtOnce(int signal) {
    const int fd = gEmergency.fd;
    if (fd >= 0 && gEmergency.restored == 0) {
        gEmergency.restored = 1;
        // TCSANOW: the modes come back without waiting for output to drain.
        tcsetattr(fd, TCSANOW, &gEmergency.modes);
        const int row = std::clamp(static_cast<int>(gEmergency.endRow), 1, kRows) - 1;
        if (writeBytesIfTaken(fd, gEmergency.undoOutput, gEmergency.undoLength)) {
            writeBytesIfTaken(fd, gEmergency.moves[row], gEmergency.moveLengths[row]);
        }
    }
    reraiseWithDefaultAction(signal);
}

void setGuardTimer(long firstMs, long intervalMs) {
    const itimerspec when{{intervalMs / 1000, (intervalMs % 1000) * kNanosecondsPerMs},
                          {firstMs / 1000, (firstMs % 1000) * kNanosecondsPerMs}};
    timer_settime(gGuardTimer, 0, &when, nullptr);
}

// Output the program's writes would wait on for good: stopped while flow
// control is off, so that no key can start it again. A write waits only
// while the terminal has no room, so output with room is not stopped.
bool outputStoppedWithoutFlowControl(int fd) {
    termios modes{};
    if (tcgetattr(fd, &modes) != 0 || (modes.c_iflag & IXON) != 0) return false;
    pollfd output{fd, POLLOUT, 0};
    return poll(&output, 1, 0) == 0;
}

extern "C" void guardOutput(int) {
    const int savedErrno = errno;
    const int fd = gEmergency.fd;
    if (fd >= 0 && gEmergency.restored == 0 && outputStoppedWithoutFlowControl(fd)) {
        // TCOON alone starts only output that TCOOFF stopped.
        tcflow(fd, TCOOFF);
        tcflow(fd, TCOON);
    }
    if (gGuardLooksLeft > 0) {
        gGuardLooksLeft = gGuardLooksLeft - 1;
        if (gGuardLooksLeft == 0) setGuardTimer(0, 0);
    }
    errno = savedErrno;
}

void deleteGuardTimer() {
    if (!gGuardTimerMade) return;
    gGuardTimerMade = false;
    gGuardLooksLeft = 0;
    timer_delete(gGuardTimer);
}

extern "C" void noteSignal(int signal) {
    const int savedErrno = errno;
    if (signal == SIGWINCH) gResized = 1;
    if (signal == SIGTSTP) gStopRequested = 1;
    if (signal == SIGCONT) gContinued = 1;
#if SUITE_KEY_WAIT_SELF_PIPE
    if (gWakeWrite >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t ignored =
            write(gWakeWrite, &byte, 1);  // a full pipe wakes too
    }
#endif
    errno = savedErrno;
}

void addSignals(sigset_t& set, std::span<const int> signals) {
    for (const int signal : signals) sigaddset(&set, signal);
}

sigset_t signalSet(std::span<const int> signals) {
    sigset_t set;
    sigemptyset(&set);
    addSignals(set, signals);
    return set;
}

sigset_t signalSet(std::initializer_list<int> signals) {
    return signalSet(std::span<const int>(signals.begin(), signals.size()));
}

sigset_t handledSignals() {
    sigset_t set = signalSet(kEndingSignals);
    addSignals(set, kNoteSignals);
    sigaddset(&set, SIGALRM);  // the output guard's
    return set;
}

// Puts the signal mask back as the program found it; during the last
// restore with the ending signals still held.
void putBackSignalMask(const sigset_t& mask) {
    if (!gEndingHeld) {
        sigprocmask(SIG_SETMASK, &mask, nullptr);
        return;
    }
    gMaskAfterRestore = mask;
    sigset_t held = mask;
    addSignals(held, kEndingSignals);
    sigprocmask(SIG_SETMASK, &held, nullptr);
}

// Refuses bytes that do not fit the room kept for them.
void checkRoom(std::string_view what, std::size_t length, std::size_t room) {
    if (length > room) {
        throw std::length_error(std::string(what) + ": " + std::to_string(length) +
                                " bytes, room for " + std::to_string(room));
    }
}

bool isIgnored(int signal) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    return previous.sa_handler == SIG_IGN;
}

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handledSignals();  // no handler interrupts another
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

#if SUITE_KEY_WAIT_SELF_PIPE
void openWakePipe() {
    int ends[2];
    if (pipe(ends) != 0) return;  // then the wait falls back to waking on EINTR alone
    for (const int end : ends) {
        fcntl(end, F_SETFL, fcntl(end, F_GETFL) | O_NONBLOCK);
        fcntl(end, F_SETFD, FD_CLOEXEC);  // not handed on to the menu program
    }
    gWakeRead = ends[0];
    gWakeWrite = ends[1];
}

// The handlers stay installed: with the notes blocked, none can be writing
// to the pipe while it closes, and none writes to it afterwards (a later
// descriptor with the same number must not get its byte).
void closeWakePipe() {
    if (gWakeRead < 0) return;
    const sigset_t notes = signalSet(kNoteSignals);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &notes, &before);
    const int writeEnd = gWakeWrite;
    gWakeWrite = -1;
    close(writeEnd);
    close(gWakeRead);
    gWakeRead = -1;
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void drainWakePipe() {
    char bytes[64];
    while (read(gWakeRead, bytes, sizeof bytes) > 0) {
    }
}
#endif

}  // namespace

void catchTerminalSignals(RestoreSteps& restore) {
#if SUITE_KEY_WAIT_SELF_PIPE
    openWakePipe();
#endif
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : kEndingSignals) {
        if (isIgnored(signal)) continue;
        install(signal, endAtOnce, 0);
        sigaddset(&ending, signal);
    }
    gStopIgnored = isIgnored(SIGTSTP);
    for (const int signal : kNoteSignals) {
        if (signal == SIGTSTP && gStopIgnored) continue;
        // SA_RESTART: a note must not make any other call fail; the key wait
        // returns all the same (poll is never restarted).
        install(signal, noteSignal, SA_RESTART);
    }
    install(SIGALRM, guardOutput, SA_RESTART);
    sigevent guardTick{};
    guardTick.sigev_notify = SIGEV_SIGNAL;
    guardTick.sigev_signo = SIGALRM;
    gGuardTimerMade = timer_create(CLOCK_MONOTONIC, &guardTick, &gGuardTimer) == 0;
    // The ending signals act in every state, even if the parent blocked
    // them; so does the output guard.
    sigaddset(&ending, SIGALRM);
    sigset_t previous;
    sigprocmask(SIG_UNBLOCK, &ending, &previous);
#if !SUITE_KEY_WAIT_SELF_PIPE
    sigprocmask(SIG_SETMASK, nullptr, &gWaitMask);
    for (const int signal : kNoteSignals) sigdelset(&gWaitMask, signal);
#endif
    const sigset_t notes = signalSet(kNoteSignals);
    sigprocmask(SIG_UNBLOCK, &notes, nullptr);
    restore.add([previous] { putBackSignalMask(previous); });
    // Before the mask: no look of the guard is left held, for a program
    // handed over to.
    restore.add(deleteGuardTimer);
#if SUITE_KEY_WAIT_SELF_PIPE
    restore.add(closeWakePipe);
#endif
}

void guardOutputFlow() {
    if (!gGuardTimerMade) return;
    gGuardLooksLeft = kGuardLooks;
    setGuardTimer(kGuardFirstLookMs, kGuardIntervalMs);
}

void prepareEmergencyRestore(int terminalFd, const termios& modes) {
    gEmergency.modes = modes;
    std::atomic_signal_fence(std::memory_order_release);
    gEmergency.fd = terminalFd;
}

void prepareEmergencyOutput(std::string_view undoOutput) {
    checkRoom("the bytes that undo the output modes", undoOutput.size(), kEmergencyOutputRoom);
    // Written while the handler may run: it sees no bytes, or all of them.
    gEmergency.undoLength = 0;
    std::atomic_signal_fence(std::memory_order_release);
    const std::size_t length = undoOutput.size();
    std::memcpy(gEmergency.undoOutput, undoOutput.data(), length);
    std::atomic_signal_fence(std::memory_order_release);
    gEmergency.undoLength = length;
}

void prepareEndCursorMove(int row, std::string_view move) {
    if (row < 1 || row > kRows) return;
    checkRoom("the cursor's move below a row", move.size(), kEndCursorMoveRoom);
    const std::size_t length = move.size();
    gEmergency.moveLengths[row - 1] = 0;
    std::atomic_signal_fence(std::memory_order_release);
    std::memcpy(gEmergency.moves[row - 1], move.data(), length);
    std::atomic_signal_fence(std::memory_order_release);
    gEmergency.moveLengths[row - 1] = length;
}

void setEndCursorRow(int row) { gEmergency.endRow = row; }

bool writeIfTaken(int fd, std::string_view bytes) {
    return writeBytesIfTaken(fd, bytes.data(), bytes.size());
}

void terminalRestored() { gEmergency.restored = 1; }

void terminalTakenBack() { gEmergency.restored = 0; }

void restoreWithEndingSignalsHeld(RestoreSteps& restore, const std::function<void()>& finish) {
    const sigset_t ending = signalSet(kEndingSignals);
    sigprocmask(SIG_BLOCK, &ending, &gMaskAfterRestore);
    gEndingHeld = true;
    restore.runAll();
    finish();
    terminalRestored();
    gEndingHeld = false;
    sigprocmask(SIG_SETMASK, &gMaskAfterRestore, nullptr);
}

namespace {

[[noreturn]] void throwWaitFailure(int error) {
    throw std::runtime_error(std::string("waiting for a key: ") + std::strerror(error));
}

bool takeNote(volatile std::sig_atomic_t& note) {
    // Cleared only once seen: a signal between the two steps is taken now.
    if (note == 0) return false;
    note = 0;
    return true;
}

}  // namespace

bool takeResizeNote() { return takeNote(gResized); }

bool takeStopNote() { return takeNote(gStopRequested); }

bool takeContinueNote() { return takeNote(gContinued); }

bool stopAllowed() { return !gStopIgnored; }

void stopProcess() {
    struct sigaction stopping {};
    stopping.sa_handler = SIG_DFL;
    sigemptyset(&stopping.sa_mask);
    struct sigaction ours {};
    sigaction(SIGTSTP, &stopping, &ours);
    // Raised while blocked, the SIGTSTP merges with one that comes meanwhile:
    // letting it in stops the process once, not once for each. SIGCONT is
    // let in with it, so that its note is taken here and not later. A
    // process group without a job-control shell is not stopped.
    const sigset_t stop = signalSet({SIGTSTP});
    const sigset_t stopAndContinue = signalSet({SIGTSTP, SIGCONT});
    sigset_t before;
    sigprocmask(SIG_BLOCK, &stop, &before);
    std::raise(SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &stopAndContinue, nullptr);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    gStopRequested = 0;
    gContinued = 0;
}

bool waitForInputOrSignal(int keyboardFd, int timeoutMs) {
#if SUITE_KEY_WAIT_SELF_PIPE
    pollfd watched[2] = {{keyboardFd, POLLIN, 0}, {gWakeRead, POLLIN, 0}};
    const int ready = poll(watched, gWakeRead >= 0 ? 2 : 1, timeoutMs);
    if (ready < 0) {
        if (errno == EINTR) return true;
        throwWaitFailure(errno);
    }
    if ((watched[1].revents & POLLIN) != 0) drainWakePipe();
    return (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
#else
    const sigset_t notes = signalSet(kNoteSignals);
    sigset_t before;
    sigprocmask(SIG_BLOCK, &notes, &before);
    pollfd input{keyboardFd, POLLIN, 0};
    const timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    const int ready =
        notePending() ? 0 : ppoll(&input, 1, timeoutMs < 0 ? nullptr : &timeout, &gWaitMask);
    const int error = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (ready < 0) {
        if (error == EINTR) return true;
        throwWaitFailure(error);
    }
    return (input.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
#endif
}

void reraiseWithDefaultAction(int signal) {
    struct sigaction uncaught {};
    uncaught.sa_handler = SIG_DFL;
    sigemptyset(&uncaught.sa_mask);
    sigaction(signal, &uncaught, nullptr);
    const sigset_t only = signalSet({signal});
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    // The default action of every ending signal ends the process; this is
    // only reached if something blocks it.
    std::_Exit(signalExitStatus(signal));
}

}  // namespace terminals::curses
