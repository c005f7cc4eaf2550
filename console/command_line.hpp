#pragma once
// The programs' command line: they take no arguments, and answer --help and
// --version. Read and answered before the terminal is touched, so that a
// script or a shell gets plain text and a plain exit status.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace console {

// What a program says of itself on the command line.
struct ProgramIdentity {
    std::string_view name;         // the command, e.g. "quorvan"
    std::string_view description;  // what it does, lines ending in '\n'
    std::string_view version;      // the number the title screen shows
};

inline constexpr int kUsageStatus = 2;  // an argument the program does not take

// What the command line asks for, and the texts of the answer.
struct CommandLineAnswer {
    enum class Kind { Run, Help, Version, Refuse };
    Kind kind = Kind::Run;
    std::string out;  // for stdout
    std::string err;  // for stderr
    int status = 0;   // the exit status, where the program is not run
};

// `arguments` are those after the program's name.
CommandLineAnswer answerCommandLine(std::span<const std::string_view> arguments,
                                    const ProgramIdentity& program);

// main's first step: answers the command line on stdout and stderr. Returns
// the exit status when the program is not to run, nothing when it is.
std::optional<int> handleCommandLine(int argc, char** argv, const ProgramIdentity& program);

}  // namespace console
