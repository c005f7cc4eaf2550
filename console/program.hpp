#pragma once
// A program as the terminals' mains see it: what it is called, what it says
// of itself, and its body. Each program folder names its own in program.cpp,
// which only the executables link; the terminals' mains run it.

#include <string_view>

#include "console/program_end.hpp"

namespace console {

struct Program {
    std::string_view name;         // the command, e.g. "quorvan"
    std::string_view moduleName;   // the name its fatal report gives, e.g. "QUORVAN"
    std::string_view description;  // what it does, lines ending in '\n'
    std::string_view version;      // the number the title screen shows
    void (*body)(TextScreen&);     // ends by throwing ProgramEnds, never by returning
};

// The program this executable runs.
const Program& thisProgram();

}  // namespace console
