#pragma once
// The runner of the real programs: sets up the terminal, runs the program,
// restores the terminal on every way out, then exits or execs.

#include <string_view>

#include "console/program_end.hpp"

namespace terminals::curses {

using console::ProgramBody;

// Returns the exit status for main; does not return when the program hands
// over to another program or was ended by a signal. programName names the
// program in its messages on stderr.
int runInTerminal(std::string_view programName, std::string_view moduleName,
                  const ProgramBody& body);

// Whether stdout is a terminal (one that shows SGR colours, as every terminal
// curses draws on does).
bool stdoutIsTerminal();

}  // namespace terminals::curses
