/*
 * Tells whether a named file can be opened and read, as an error code with 0 for success. The
 * probe widens the name, resolves it to a full path, then checks attributes, opens and reads,
 * stopping at the first failure. Win32 errors from the attribute and open steps go through one
 * mapping to the codes.
 */
#include "terminals/windows/windows_files.hpp"

#include <windows.h>

#include "console/run_error.hpp"

namespace terminals::windows {
namespace {

namespace code = console::code;

std::int16_t openFailureCode(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return code::FileNotFound;
        case ERROR_INVALID_NAME:
        case ERROR_BAD_PATHNAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_DIRECTORY: return code::BadFileName;
        case ERROR_TOO_MANY_OPEN_FILES: return code::TooManyFiles;
        default: return code::PathFileAccessError;
    }
}

// Each byte becomes the character of the same value: 0xE9 gives U+00E9, where a signed char
// widened directly would give 0xFFE9.
std::wstring wide(std::string_view text) {
    std::wstring result;
    for (const char c : text) result += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return result;
}

class WindowsProgramFiles final : public console::ProgramFiles {
public:
    std::int16_t probe(const std::string& fileName) const override {
        const std::wstring path = fullFileName(wide(fileName));
        if (path.empty()) return code::BadFileName;
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return openFailureCode(GetLastError());
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return code::PathFileAccessError;
        const HANDLE file = CreateFileW(path.c_str(),
                                        GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr,
                                        OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
        if (file == INVALID_HANDLE_VALUE) return openFailureCode(GetLastError());
        char header[2];
        DWORD read = 0;
        // The type is tested first, so a device is never read, which could block. An empty file
        // passes, since reading 0 bytes succeeds.
        const bool failed = GetFileType(file) != FILE_TYPE_DISK ||
                            !ReadFile(file, header, sizeof header, &read, nullptr);
        CloseHandle(file);
        return failed ? code::PathFileAccessError : 0;
    }

    // The explicit length keeps the NUL in the view.
    std::string_view pathCharacters() const override { return {"/\\:\0", 4}; }
};

}  // namespace

const console::ProgramFiles& windowsProgramFiles() {
    static const WindowsProgramFiles files;
    return files;
}

std::wstring fullFileName(std::wstring_view fileName) {
    const std::wstring name(fileName);
    const DWORD needed = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return {};
    std::wstring full(needed, L'\0');
    // The first call counts the NUL, this one does not: 7, then 6 for "C:\ZEK". A result not below
    // the first means the path grew in between.
    const DWORD length = GetFullPathNameW(name.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return {};
    full.resize(length);
    if (full.size() < MAX_PATH || full.starts_with(L"\\\\?\\")) return full;
    // "\\server\share" becomes "\\?\UNC\server\share", its own two backslashes dropped.
    if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace terminals::windows
