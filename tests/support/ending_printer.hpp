#pragma once
// How a failing expectation shows an Ending: "exit 0", "replace process with
// ./ZEK.EXE", "signal 15", instead of its bytes.

#include <ostream>

#include "console/program_end.hpp"

namespace console {

inline void PrintTo(const Ending& ending, std::ostream* out) {
    switch (ending.kind) {
        case Ending::Kind::Exit: *out << "exit " << ending.status; return;
        case Ending::Kind::ReplaceProcess: *out << "replace process with " << ending.path; return;
        case Ending::Kind::Signal: *out << "signal " << ending.signal; return;
    }
    *out << "unknown ending";
}

}  // namespace console
