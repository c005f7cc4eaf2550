#pragma once
// A program as the terminals' mains see it: what it is called, what it says
// of itself, and its body. Each program folder names its own in program.cpp,
// which only the executables link; the terminals' mains run it.

#include <string>
#include <string_view>
#include <vector>

#include "console/program_end.hpp"

namespace console {

// A reading asked for ahead of the dialogs (--print, the web page's
// address): the name, the birth date as YYYY-MM-DD, and the day (YYYY-MM-DD)
// or month (YYYY-MM) to read, empty for today or this month.
struct ReadingAsked {
    std::string_view name;
    std::string_view born;
    std::string_view period;
    std::string_view today;  // YYYY-MM-DD, the local date
};

// The answers the program's prompts get for it, in order, or why there are
// none (a problem of the form, not of the dialogs' checks).
struct AnswersAhead {
    std::vector<std::string> answers;
    std::string problem;
};

struct Program {
    std::string_view name;            // the command, e.g. "quorvan"
    std::string_view moduleName;      // the name its fatal report gives, e.g. "QUORVAN"
    std::string_view description;     // what it does, lines ending in '\n'
    std::string_view version;         // the number the title screen shows
    void (*body)(TextScreen&);        // ends by throwing ProgramEnds, never by returning
    std::string_view periodArgument;  // what it reads: "DAY" or "MONTH"
    AnswersAhead (*answersAhead)(const ReadingAsked&);
    std::string_view installedDirectory;  // where the install puts it, e.g. "/usr/games"
};

// The program this executable runs.
const Program& thisProgram();

}  // namespace console
