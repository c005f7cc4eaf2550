#pragma once
// The programs' command line: without arguments they run on the terminal;
// they answer --help and --version (and, on Windows, /? as --help), and
// --print prints a reading without a terminal
// (command_line/print_reading.hpp). Read and answered before the
// terminal is touched, so that a script or a shell gets plain text and a
// plain exit status. Also what the native mains say on stderr later, and the
// status of a failed hand-off.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "command_line/print_reading.hpp"
#include "console/program.hpp"

namespace command_line {

using console::Program;

inline constexpr int kUsageStatus = 2;        // an argument the program does not take
inline constexpr int kWriteFailedStatus = 1;  // stdout took not all it was given
// A menu program that is there but cannot be started, as a shell reports it.
inline constexpr int kCannotStartStatus = 126;

// One line on stderr, named after the program, as shells do.
void complain(std::string_view programName, std::string_view message);

// Writes the text to stdout and flushes it: 0, or the error number of the
// write that failed.
int writeToStdout(std::string_view text);
// A failed write of `what` ("the reading"): one line naming the reason, none
// for a reader that closed its end (EPIPE); returns the exit status.
int failedWrite(std::string_view programName, std::string_view what, int error);

// The system whose habits the command line follows: where the help sends
// the reader for more (the manual, or README.txt beside the .exe files, as
// Windows has no man), and whether "/?" asks for help.
enum class CommandLineHost { Posix, Windows };

// What the command line asks for, and the texts of the answer.
struct CommandLineAnswer {
    enum class Kind { Run, Help, Version, Refuse, Print };
    Kind kind = Kind::Run;
    std::string out;       // for stdout
    std::string err;       // for stderr
    int status = 0;        // the exit status, where the program is not run
    PrintRequest print{};  // Print: what to print
};

// `arguments` are those after the program's name.
CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    const Program& program, CommandLineHost host);

// main's first step: answers the command line on stdout and stderr, or runs
// --print (stdoutShowsColours: whether stdout is a terminal that shows SGR
// colours, asked only for --color=auto). Returns the exit status when the
// program is not to run, nothing when it is.
std::optional<int> handleCommandLine(int argc, char** argv, const Program& program,
                                     CommandLineHost host, bool (*stdoutShowsColours)());

}  // namespace command_line
