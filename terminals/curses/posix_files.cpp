/*
 * Tests a file name by looking it up, opening it and reading a few bytes, and turns the first step
 * that fails into an error code, 0 meaning it can be read.
 */
#include "terminals/curses/posix_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/run_error.hpp"

namespace terminals::curses {
namespace {

namespace code = console::code;

// EACCES, like any errno not listed, ends as PathFileAccessError.
std::int16_t openFailureCode(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return code::FileNotFound;
        case ENAMETOOLONG:
        case EINVAL: return code::BadFileName;
        case EMFILE:
        case ENFILE: return code::TooManyFiles;
        default: return code::PathFileAccessError;
    }
}

class PosixProgramFiles final : public console::ProgramFiles {
public:
    // Anything but a regular file is refused before it is opened, and the
    // file is opened without blocking in case it became one in between.
    std::int16_t probe(const std::string& fileName) const override {
        struct stat status {};
        if (stat(fileName.c_str(), &status) != 0) return openFailureCode(errno);
        if (!S_ISREG(status.st_mode)) return code::PathFileAccessError;
        const int file = open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0) return openFailureCode(errno);
        char header[2];
        // Asks the descriptor, not the name, which may point elsewhere since the stat.
        const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
        // Only -1 fails: an empty file reads 0 bytes and passes.
        const bool failed = !regular || read(file, header, sizeof header) < 0;
        close(file);
        return failed ? code::PathFileAccessError : 0;
    }

    // The explicit length keeps the NUL, where a plain literal would end early.
    std::string_view pathCharacters() const override { return {"/\0", 2}; }
};

}  // namespace

const console::ProgramFiles& posixProgramFiles() {
    static const PosixProgramFiles files;
    return files;
}

}  // namespace terminals::curses
