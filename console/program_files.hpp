#pragma once
// What the model asks the platform about the program it hands over to:
// whether a file of the current directory can be started, and which
// characters make a name a path. Each platform answers for itself (the
// native terminals, the Windows console, the page, the tests' scripted
// terminal); the model itself makes no system call.

#include <cstdint>
#include <string>
#include <string_view>

#include "console/run_error.hpp"

namespace console {

class ProgramFiles {
public:
    virtual ~ProgramFiles() = default;

    // Opens the named file of the current directory for reading, reads its
    // first bytes and closes it again. 0 when it is a file a program can be
    // started from; otherwise the RunError code of the failure (53 missing,
    // 64 bad name, 67 no handle free, 75 access).
    virtual std::int16_t probe(const std::string& fileName) const = 0;
    // The characters that make a name a path rather than a file of the
    // current directory; NUL among them, which would cut the name short.
    virtual std::string_view pathCharacters() const = 0;
};

// Where no program can be started (a printed reading, the page): the menu
// program's file is never there, and the hand-off ends quietly. A name is a
// path by the characters of any platform the suite runs on.
class NoProgramFiles final : public ProgramFiles {
public:
    std::int16_t probe(const std::string&) const override { return code::FileNotFound; }
    std::string_view pathCharacters() const override { return {"/\\:\0", 4}; }
};

}  // namespace console
