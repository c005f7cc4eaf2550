#pragma once
// What the model asks the platform about the program it hands over to:
// whether a file of the current directory can be started, and which
// characters make a name a path. Each platform answers for itself (the
// native terminals, the Windows console, the page, the tests' scripted
// terminal); the model itself makes no system call.

#include <cstdint>
#include <string>
#include <string_view>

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

}  // namespace console
