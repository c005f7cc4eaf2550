#pragma once
// The signals a program in a terminal meets, and the wait for a key that they
// wake.
//
// The ending signals (SIGTERM, SIGHUP, SIGINT, SIGQUIT; under raw mode Ctrl+C
// and Ctrl+\ are keys, not signals) end the process at once, whatever it is
// doing: their handler puts the terminal's modes back without waiting on
// output, writes a few prepared bytes if the terminal takes them, and ends the
// process by the signal. SIGWINCH, SIGTSTP and SIGCONT only leave a note that
// the key loop reads between keys; the wait for a key wakes for each of them,
// and one that arrives just before the wait is never missed.

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string_view>

#include "terminals/shared/restore_steps.hpp"

namespace terminals::curses {

using shared::RestoreSteps;

// Installs the handlers; must run before curses starts, which then leaves
// these signals alone. Ending signals the parent left ignored stay ignored.
// Registers the restore of the signal mask (and the closing of the wake
// pipe, where the wait uses one); the handlers stay installed, so that a
// signal after the restore still ends the process or is noted.
void catchTerminalSignals(RestoreSteps& restore);

// What the ending-signal handler needs to put the terminal back: its modes
// from before the start, published before anything changes them, and later
// the bytes that undo the program's output modes (attributes, cursor
// visibility, keypad), once the terminal's entry is read. The handler cannot
// build them: it may call nothing that allocates or locks, so they are kept
// in room of a fixed size; bytes that do not fit are refused whole with
// std::length_error, never cut.
inline constexpr std::size_t kEmergencyOutputRoom = 128;
inline constexpr std::size_t kEndCursorMoveRoom = 32;
void prepareEmergencyRestore(int terminalFd, const termios& modes);
void prepareEmergencyOutput(std::string_view undoOutput);
// The bytes that take the cursor to column 1 of the row below each row of
// the page; setEndCursorRow picks the one the handler writes last.
void prepareEndCursorMove(int row, std::string_view move);
void setEndCursorRow(int row);
// Writes the bytes if the terminal takes them within a short wait, as the
// handler does (100 ms for each of at most three writes); gives up on output
// that is stopped or not read, and says whether all were written.
bool writeIfTaken(int fd, std::string_view bytes);
// The program has put the terminal back itself (at the end, or for a stop):
// from now on an ending signal only ends the process, until the program
// takes the terminal back after the stop.
void terminalRestored();
void terminalTakenBack();
// The program's last restore: the restore steps, then finish (the cursor's
// last move), then the mark that the terminal is restored, with the ending
// signals held back all the while. One that comes meanwhile ends the process
// once they are let in again, and the handler then writes nothing: no
// restoring byte goes out twice. The restore step of the signal mask keeps
// them held until the mark is made.
void restoreWithEndingSignalsHeld(RestoreSteps& restore, const std::function<void()>& finish);

// The output guard. When the program turns the terminal's flow control off
// (at the start, and when it takes the terminal back after a stop), a
// Ctrl+S the line discipline was looking at just then, with flow control
// still on, can stop the output a moment after the change: with flow
// control off no key starts it again, and the program's next write waits
// for good. For kOutputGuardTime after each such change, a timer (SIGALRM)
// looks at the terminal every 50 ms and starts its output again if it is
// stopped while flow control is off and the program holds the terminal. A
// stop the user makes with flow control on is left alone. The timer is
// gone once the restore steps have run.
inline constexpr std::chrono::milliseconds kOutputGuardTime{1000};
void guardOutputFlow();

// The notes the key loop reads; each is cleared by reading it.
bool takeResizeNote();
bool takeStopNote();
bool takeContinueNote();

// Whether the program may stop itself: not when SIGTSTP was ignored at the
// start (a parent that wants no stops).
bool stopAllowed();
// Stops the process as SIGTSTP does by default, and returns once it is
// continued. The caller has checked stopAllowed and put the terminal back
// first.
void stopProcess();

// Blocks until the keyboard has input or a signal arrived (any note above, or
// one the handler takes itself), or for at most timeoutMs where that is not
// negative; returns at once while a note is untaken. Returns false when
// the keyboard can no longer be read (the terminal hung up); a wait that
// fails for any other reason than a signal throws std::runtime_error with
// the reason. Between waits the notes arrive as they come: looking at them
// costs no system call.
bool waitForInputOrSignal(int keyboardFd, int timeoutMs = -1);

// Ends the process by the signal with its default action, as if uncaught.
[[noreturn]] void reraiseWithDefaultAction(int signal);

}  // namespace terminals::curses
