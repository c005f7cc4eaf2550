#include "terminals/curses/terminal_main.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "command_line/command_line.hpp"
#include "terminals/curses/curses_terminal.hpp"
#include "terminals/curses/terminal_signals.hpp"

namespace terminals::curses {

using namespace console;
using namespace shared;
using command_line::complain;
using command_line::kCannotStartStatus;
namespace {

using terminals::shared::EndCursor;

// Replaces the process by the file at the fixed path, without a shell. The
// terminal is restored by then; a failed start says why and ends with 126.
[[noreturn]] void replaceProcess(std::string_view programName, const std::string& path) {
    std::fflush(nullptr);
    std::string argument0 = path;
    char* const arguments[] = {argument0.data(), nullptr};
    execv(path.c_str(), arguments);
    complain(programName, "cannot start " + path + ": " + std::strerror(errno));
    std::fflush(stderr);
    _exit(kCannotStartStatus);
}

// Ends curses and leaves the cursor where the next program expects it; an
// ending signal from here on only ends the process. The move goes out with
// the user's flow control back and the ending signals held: a Ctrl+S typed
// just then would stop it, and a write that waited for the Ctrl+Q would
// hold off even Ctrl+C. So it is left out if the terminal does not take it
// within a short wait.
void restoreTerminal(RestoreSteps& restore, const std::string& cursorMove) {
    restoreWithEndingSignalsHeld(restore, [&cursorMove] {
        std::fflush(stdout);
        writeIfTaken(STDOUT_FILENO, cursorMove);
    });
}

// Runs the program with the terminal set up; every way out of here, the
// exception included, has restored the terminal.
std::optional<Ending> runWithTerminalSetUp(std::string_view programName,
                                           std::string_view moduleName, const ProgramBody& body) {
    RestoreSteps restore;
    catchTerminalSignals(restore);
    CursesStartResult started = startCurses(restore);
    if (!started.start) {
        restoreTerminal(restore, {});
        complain(programName, started.problem);
        return std::nullopt;
    }
    CursesTerminal terminal(std::move(*started.start));
    try {
        const Ending ending = runProgramOn(terminal, moduleName, body);
        terminal.showLastImage();
        const bool handOff = ending.kind == Ending::Kind::ReplaceProcess;
        restoreTerminal(restore,
                        terminal.endCursorMove(handOff ? EndCursor::Kept : EndCursor::BelowPage));
        return ending;
    } catch (const std::exception& failure) {
        terminal.showLastImage();
        restoreTerminal(restore, terminal.endCursorMove(EndCursor::BelowPage));
        complain(programName, failure.what());
        return std::nullopt;
    }
}

}  // namespace

bool stdoutIsTerminal() { return isatty(STDOUT_FILENO) != 0; }

int runInTerminal(std::string_view programName, std::string_view moduleName,
                  const ProgramBody& body) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        complain(programName, "needs an interactive terminal (stdin and stdout must be a tty)");
        return 1;
    }
    const std::optional<Ending> ending = runWithTerminalSetUp(programName, moduleName, body);
    if (!ending) return 1;
    switch (ending->kind) {
        case Ending::Kind::Exit: return ending->status;
        case Ending::Kind::ReplaceProcess: replaceProcess(programName, ending->path);
        case Ending::Kind::Signal: reraiseWithDefaultAction(ending->signal);
    }
    return 1;
}

}  // namespace terminals::curses
