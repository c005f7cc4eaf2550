#include "terminals/windows/windows_main.hpp"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "command_line/command_line.hpp"
#include "terminals/windows/windows_terminal.hpp"

namespace terminals::windows {

using namespace console;
using namespace shared;
using command_line::complain;
using command_line::kCannotStartStatus;
namespace {

// The longest current directory SetCurrentDirectory takes without the long
// path prefix: MAX_PATH less the final backslash and the NUL.
constexpr DWORD kLongestStartDirectory = MAX_PATH - 2;

DWORD outputModeAtStart = 0;

void restoreOutputMode() { SetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), outputModeAtStart); }

// The system's text for an error code, on one line, the file named where
// the text has a place for it ("%1 is not a valid Win32 application").
std::string systemMessage(DWORD error, std::string_view file) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr,
        error,
        0,
        reinterpret_cast<char*>(&text),
        0,
        nullptr);
    std::string message = length > 0 && text != nullptr ? std::string(text, length) : "";
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    if (message.empty()) message = "error " + std::to_string(error);
    for (std::size_t at = message.find("%1"); at != std::string::npos;
         at = message.find("%1", at + file.size())) {
        message.replace(at, 2, file);
    }
    return message;
}

// The path with Windows' separators: the model names the file "./ZEK.EXE".
std::wstring windowsPath(std::string_view path) {
    std::wstring wide;
    for (const char c : path)
        wide += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

// The program runs with the console set up; every way out of here, the
// exception included, has restored the console.
std::optional<Ending> runWithConsoleSetUp(std::string_view programName, std::string_view moduleName,
                                          const ProgramBody& body) {
    using terminals::shared::EndCursor;
    RestoreSteps restore;
    const ConsoleStartResult started = startConsole(restore);
    if (!started.start) {
        restore.runAll();
        complain(programName, started.problem);
        return std::nullopt;
    }
    WindowsTerminal terminal(*started.start);
    try {
        const Ending ending = runProgramOn(terminal, moduleName, body);
        terminal.end(
            restore,
            ending.kind == Ending::Kind::ReplaceProcess ? EndCursor::Kept : EndCursor::BelowPage);
        return ending;
    } catch (const std::exception& failure) {
        terminal.end(restore, EndCursor::BelowPage);
        complain(programName, failure.what());
        return std::nullopt;
    } catch (...) {
        terminal.end(restore, EndCursor::BelowPage);
        throw;
    }
}

}  // namespace

int startAndWaitFor(std::string_view programName, std::string_view path) {
    std::fflush(nullptr);
    const std::string shown(path.substr(path.find_last_of('/') + 1));
    // A program started from here inherits the current directory, which
    // Windows holds to MAX_PATH (wine's process start overruns its memory
    // past it): refused with the reason rather than left to chance.
    const DWORD directoryLength = GetCurrentDirectoryW(0, nullptr);
    if (directoryLength > kLongestStartDirectory + 1) {
        complain(programName,
                 "cannot start " + shown + ": the current folder's path has " +
                     std::to_string(directoryLength - 1) + " characters, more than the " +
                     std::to_string(kLongestStartDirectory) + " a program can start in");
        return kCannotStartStatus;
    }
    const std::wstring application = windowsPath(path);
    // The command line is the file's own name; CreateProcessW may write to it.
    std::wstring commandLine = application.substr(application.find_last_of(L'\\') + 1);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // With the application's name given, nothing is searched for: the file
    // is taken from the current directory, and no shell reads the line.
    if (!CreateProcessW(application.c_str(),
                        commandLine.data(),
                        nullptr,
                        nullptr,
                        TRUE,
                        0,
                        nullptr,
                        nullptr,
                        &startup,
                        &process)) {
        complain(programName,
                 "cannot start " + shown + ": " + systemMessage(GetLastError(), shown));
        return kCannotStartStatus;
    }
    leaveControlEventsToNextProgram();
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    const bool known = GetExitCodeProcess(process.hProcess, &status) != 0;
    CloseHandle(process.hProcess);
    return known ? static_cast<int>(status) : 1;
}

int runInWindowsConsole(std::string_view programName, std::string_view moduleName,
                        const ProgramBody& body) {
    const std::optional<Ending> ending = runWithConsoleSetUp(programName, moduleName, body);
    if (!ending) return 1;
    switch (ending->kind) {
        case Ending::Kind::Exit: return ending->status;
        case Ending::Kind::ReplaceProcess: return startAndWaitFor(programName, ending->path);
        case Ending::Kind::Signal: return ending->status;
    }
    return 1;
}

bool stdoutShowsColours() {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == INVALID_HANDLE_VALUE || !GetConsoleMode(output, &outputModeAtStart)) return false;
    if ((outputModeAtStart & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
    if (!SetConsoleMode(output, outputModeAtStart | ENABLE_VIRTUAL_TERMINAL_PROCESSING))
        return false;
    std::atexit(restoreOutputMode);
    return true;
}

}  // namespace terminals::windows
