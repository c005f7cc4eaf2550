#pragma once
// An Ending as text: "exit 0", "replace ./ZEK.EXE", "signal 15", for a
// failing expectation to show instead of its bytes and for the headless
// screen to print.

#include <ostream>
#include <string>

#include "console/program_end.hpp"

namespace testsupport {

inline std::string endingText(const console::Ending& ending) {
    switch (ending.kind) {
        case console::Ending::Kind::Exit: return "exit " + std::to_string(ending.status);
        case console::Ending::Kind::ReplaceProcess: return "replace " + ending.path;
        case console::Ending::Kind::Signal: return "signal " + std::to_string(ending.signal);
    }
    return "?";
}

}  // namespace testsupport

namespace console {

inline void PrintTo(const Ending& ending, std::ostream* out) {
    *out << testsupport::endingText(ending);
}

}  // namespace console
