#pragma once
// A fresh empty directory that a test runs in: the programs look for the
// menu program's file in the current directory.

#include <cstdlib>
#include <filesystem>
#ifdef _WIN32
#include <direct.h>
#include <io.h>
#endif
#include <stdexcept>
#include <string>
#include <string_view>

namespace testsupport {

// Creates a directory of its own under the temporary directory, makes it the
// current one, and on destruction goes back and removes it with its files.
class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view prefix)
        : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        if (!makeUniqueDirectory(pattern))
            throw std::runtime_error("no directory made for " + pattern);
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    // Replaces the pattern's XXXXXX by a name of a directory it creates.
    static bool makeUniqueDirectory(std::string& pattern) {
#ifdef _WIN32
        // Windows' C library has no mkdtemp: a free name, then the directory,
        // which fails should another process have taken the name meanwhile.
        return _mktemp_s(pattern.data(), pattern.size() + 1) == 0 && _mkdir(pattern.c_str()) == 0;
#else
        return mkdtemp(pattern.data()) != nullptr;
#endif
    }

    std::filesystem::path previous_;
    std::filesystem::path path_;
};

}  // namespace testsupport
