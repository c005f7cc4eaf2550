#pragma once
// How a program ends: an ending is a value that unwinds to main, which
// restores the terminal and then exits or replaces the process.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/callable_ref.hpp"
#include "console/program_files.hpp"
#include "console/run_error.hpp"

namespace console {

class TextScreen;
class Terminal;

struct Ending {
    enum class Kind { Exit, ReplaceProcess, Signal };
    Kind kind = Kind::Exit;
    int status = 0;    // Exit: the exit status
    std::string path;  // ReplaceProcess: the file to run in this process's place
    int signal = 0;    // Signal: the signal that ended the program
    friend bool operator==(const Ending&, const Ending&) = default;
};

// Thrown to unwind from wherever the program decides to end; caught only by
// the runner in main (or the headless runner in tests).
struct ProgramEnds {
    Ending ending;
};

[[noreturn]] void endProgram(int status);
[[noreturn]] void endBySignal(int signal);
// "*Break*" at the cursor, then the program ends with status 0.
[[noreturn]] void breakProgram(TextScreen& screen);

// The exit status a shell reports for a process that a signal ended.
constexpr int signalExitStatus(int signal) { return 128 + signal; }

// The program line the running step belongs to. Each program numbers its
// steps with named, ascending constants and records the line as it goes; the
// error trap stamps failures with it.
class ProgramLine {
public:
    void enter(std::int32_t line) { current_ = line; }
    std::int32_t current() const { return current_; }

private:
    std::int32_t current_ = 0;
};

// The menu program of the suite, looked for in the current directory.
inline constexpr std::string_view kMenuProgramName = "ZEK";

// Opens the menu program's file for reading and closes it; a failure raises
// the matching RunError (53 missing, 64 bad name, 67 no handle, 75 access).
void menuFileExists(const ProgramFiles& files);
// Starts the named program (".EXE" added when it has no extension) from the
// current directory in place of this one. Opens the file first, with the
// same failures as menuFileExists; a name with a directory part is code 64.
// Which characters make a path, and how a file is opened, the platform says.
[[noreturn]] void runProgram(const ProgramFiles& files, std::string_view name);
// Colour 7 on 0, clear, end with status 0.
[[noreturn]] void quietEnd(TextScreen& screen);
// The exit tail: tests the menu file on the hand-off line, shows
// "LOADING MENU.... " and starts the menu program.
[[noreturn]] void handOffToMenu(TextScreen& screen, ProgramLine& line, std::int32_t handOffLine);

// A program's own error report; it always ends the program.
using ReportRunError = void (*)(TextScreen&, const RunError&);
// "ERROR # 5 has occured in LINE # 2010 ." ... waits for a key, status 0.
[[noreturn]] void reportWithNotice(TextScreen& screen, const RunError& error);
// Row 1 holds the code and, at column 15, the line; status 0.
[[noreturn]] void reportCodeAndLine(TextScreen& screen, const RunError& error);

// Runs body with the error trap armed. A failure goes to the report, except a
// code 53 on the hand-off line, which ends quietly. A failure inside the
// trap's own steps escapes to the fatal report of the runner.
void runUnderErrorTrap(TextScreen& screen, const ProgramLine& line, std::int32_t handOffLine,
                       ReportRunError report, CallableRef<void()> body);

// The body of a program: it ends by throwing ProgramEnds, never by returning.
using ProgramBody = std::function<void(TextScreen&)>;

// Runs a program on a terminal and returns how it ended. A failure that no
// trap takes gets the fatal report, naming moduleName.
Ending runProgramOn(Terminal& terminal, std::string_view moduleName,
                    const CallableRef<void(TextScreen&)>& body);

}  // namespace console
