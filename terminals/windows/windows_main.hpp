#pragma once
// The runner of the programs in a Win32 console: takes the console over,
// runs the program, restores the console on every way out, then exits or
// starts the program handed over to.

#include <string_view>

#include "console/program_end.hpp"

namespace terminals::windows {

using console::ProgramBody;

// Returns the exit status for main: the program's own, 128 + the signal
// for an ending signal (a hang-up), or that of the program handed over to.
// programName names the program in its messages on stderr.
int runInWindowsConsole(std::string_view programName, std::string_view moduleName,
                        const ProgramBody& body);

// The program handed over to, started from the file at path (relative to
// the current directory) by that name alone, with no shell and no search
// path; waits for it and returns its exit status. When it cannot be started,
// says why in one line on stderr and returns 126.
int startAndWaitFor(std::string_view programName, std::string_view path);

// Whether stdout is a console that shows SGR colours: its virtual terminal
// processing is switched on for the printed page, and back off as the
// program exits.
bool stdoutShowsColours();

}  // namespace terminals::windows
