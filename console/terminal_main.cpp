#include "terminal_main.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "curses_terminal.hpp"

namespace console {
namespace {

constexpr int kExecFailedStatus = 126;

// One line on stderr, named after the program file, as shells do.
void complain(std::string_view message) {
    std::fprintf(stderr, "%s: %.*s\n", program_invocation_short_name,
                 static_cast<int>(message.size()), message.data());
}

// Replaces the process by the file at the fixed path, without a shell. The
// terminal is restored by then; a failed start ends the process silently.
[[noreturn]] void replaceProcess(const std::string& path) {
    std::fflush(nullptr);
    std::string argument0 = path;
    char* const arguments[] = {argument0.data(), nullptr};
    execv(path.c_str(), arguments);
    _exit(kExecFailedStatus);
}

// Runs the program with the terminal set up; every way out of here, the
// exception included, has restored the terminal.
std::optional<Ending> runWithTerminalSetUp(std::string_view moduleName, const ProgramBody& body) {
    RestoreSteps restore;
    catchEndingSignals(restore);
    CursesStartResult started = startCurses(restore);
    if (!started.start) {
        restore.runAll();
        complain(started.problem);
        return std::nullopt;
    }
    try {
        CursesTerminal terminal(std::move(*started.start));
        return runProgramOn(terminal, moduleName, body);
    } catch (const std::exception& failure) {
        restore.runAll();
        complain(failure.what());
        return std::nullopt;
    }
}

}  // namespace

int runInTerminal(std::string_view moduleName, const ProgramBody& body) {
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        complain("needs an interactive terminal (stdin and stdout must be a tty)");
        return 1;
    }
    const std::optional<Ending> ending = runWithTerminalSetUp(moduleName, body);
    if (!ending) return 1;
    switch (ending->kind) {
        case Ending::Kind::Exit: return ending->status;
        case Ending::Kind::ReplaceProcess: replaceProcess(ending->path);
        case Ending::Kind::Signal: reraiseWithDefaultAction(ending->signal);
    }
    return 1;
}

}  // namespace console
