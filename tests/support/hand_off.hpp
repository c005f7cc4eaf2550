#pragma once
// How the hand-off takes a program's name on a platform: the file it would
// run in this process's place, or the RunError it refuses the name with, as
// one text a table of cases can compare ("./OTHER.EXE", "error 64").

#include <string>
#include <string_view>

#include "console/program_end.hpp"

namespace testsupport {

inline std::string handOffTo(const console::ProgramFiles& files, std::string_view name) {
    try {
        console::runProgram(files, name);
    } catch (const console::ProgramEnds& end) {
        return end.ending.kind == console::Ending::Kind::ReplaceProcess ? end.ending.path
                                                                        : "not a hand-off";
    } catch (const console::RunError& error) {
        return "error " + std::to_string(error.code());
    }
    return "returned";
}

}  // namespace testsupport
