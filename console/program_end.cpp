/*
 * Ends a program by throwing ProgramEnds, which unwinds to runProgramOn and comes back from there
 * as an Ending value; starting the next program is left to the caller. A failure inside the body
 * reaches runUnderErrorTrap, where one is armed, which stamps it with the current program line and
 * passes it to the program's report. What escapes the trap reaches the fatal report in
 * runProgramOn. Both catch ProgramEnds ahead of their catch-all, so an ending is not mistaken for
 * a failure.
 */
#include "console/program_end.hpp"

#include <exception>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/number_format.hpp"
#include "console/terminal.hpp"
#include "console/text_screen.hpp"

namespace console {

namespace {

// Raises the RunError of a failed probe of the file.
void probeFile(const ProgramFiles& files, const std::string& fileName) {
    if (const std::int16_t failure = files.probe(fileName); failure != 0) raiseRunError(failure);
}

std::string programFileName(std::string_view name) {
    std::string fileName(name);
    // "ZEK" becomes "ZEK.EXE"; a dot anywhere in the name counts as an extension.
    if (fileName.find('.') == std::string::npos) fileName += ".EXE";
    return fileName;
}

// The RunError a failure escaping a program step stands for, or nothing for
// one that is not a run-time failure of the program.
std::optional<RunError> runErrorOf(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RunError& error) {
        return error;
    } catch (const std::bad_alloc&) {
        return RunError(code::OutOfMemory);
    } catch (const std::length_error&) {
        return RunError(code::OutOfStringSpace);
    } catch (...) {
        return std::nullopt;
    }
}

// The fatal report's address of the failing step: the line number in hex.
std::string stepAddress(std::int32_t line) {
    constexpr std::string_view kHexDigits = "0123456789ABCDEF";
    const unsigned address = static_cast<unsigned>(line) & 0xffffu;
    std::string text(4, '0');
    for (int place = 0; place < 4; ++place)
        text[3 - place] = kHexDigits[address >> (4 * place) & 0xfu];
    return text;
}

[[noreturn]] void fatalReport(TextScreen& screen, Terminal& terminal, std::string_view moduleName,
                              const RunError& error) {
    if (screen.cursorColumn() != 1) screen.printLine();
    std::string text(runErrorName(error.code()));
    text.append(" in line ")
        .append(std::to_string(error.line()))
        .append(" of module ")
        .append(moduleName)
        .append(" at address ")
        .append(stepAddress(error.line()));
    screen.printLine(text);
    screen.printLine();
    screen.printText("Hit any key to return to system");
    // Shown before the pause of discardTypedAhead, and old keys are dropped so that they cannot
    // dismiss the report unread.
    screen.present();
    terminal.discardTypedAhead();
    screen.waitForKey();
    screen.printLine();
    // Not a regular end: the caller learns that the program failed.
    endProgram(1);
}

}  // namespace

void endProgram(int status) { throw ProgramEnds{Ending{Ending::Kind::Exit, status, {}, 0}}; }

void endBySignal(int signal) {
    // Signal 2 gives status 130; the signal itself travels along for the caller to raise again.
    throw ProgramEnds{Ending{Ending::Kind::Signal, signalExitStatus(signal), {}, signal}};
}

void breakProgram(TextScreen& screen) {
    screen.writeAtCursor("*Break*");
    endProgram(0);
}

void menuFileExists(const ProgramFiles& files) {
    probeFile(files, programFileName(kMenuProgramName));
}

void runProgram(const ProgramFiles& files, std::string_view name) {
    const std::string fileName = programFileName(name);
    // Only a file of the current directory may be started, never a path.
    if (fileName.find_first_of(files.pathCharacters()) != std::string::npos)
        raiseRunError(code::BadFileName);
    // Probed before unwinding, while the error trap can still take the failure.
    probeFile(files, fileName);
    throw ProgramEnds{Ending{Ending::Kind::ReplaceProcess, 0, "./" + fileName, 0}};
}

void quietEnd(TextScreen& screen) {
    screen.setColor(7, 0);
    screen.clearScreen();
    endProgram(0);
}

void handOffToMenu(TextScreen& screen, ProgramLine& line, std::int32_t handOffLine) {
    screen.setColor(7, 0);
    // Entered before the probe, because the trap ends quietly only for a missing file on this very
    // line.
    line.enter(handOffLine);
    menuFileExists(screen.programFiles());
    screen.setColor(14, 0);
    screen.clearScreen();
    screen.printText("LOADING MENU.... ");
    runProgram(screen.programFiles(), kMenuProgramName);
}

void reportWithNotice(TextScreen& screen, const RunError& error) {
    screen.setColor(7, 0);
    screen.clearScreen();
    screen.printLine();
    screen.printText("ERROR #");
    screen.printText(numberPrintForm(error.code()));
    screen.printText("has occured in LINE #");
    screen.printText(numberPrintForm(error.line()));
    screen.printLine(".");
    screen.printLine();
    screen.printLine("Notify programmer of this error.");
    screen.waitForKey();
    endProgram(0);
}

void reportCodeAndLine(TextScreen& screen, const RunError& error) {
    screen.clearScreen();
    screen.printText(numberPrintForm(error.code()));
    // Code 5 prints as " 5 ", leaving the cursor in column 4; 11 blanks take it to column 15.
    screen.advanceToNextZone();
    screen.printLine(numberPrintForm(error.line()));
    endProgram(0);
}

void runUnderErrorTrap(TextScreen& screen, const ProgramLine& line, std::int32_t handOffLine,
                       ReportRunError report, CallableRef<void()> body) {
    RunError failure(0);
    try {
        body();
        return;
    } catch (const ProgramEnds&) {
        throw;
    } catch (...) {
        const std::optional<RunError> error = runErrorOf(std::current_exception());
        if (!error) throw;
        // Kept outside the handler so that the report runs after the caught exception is done
        // with.
        failure = error->atLine(line.current());
    }
    // The trap is busy from here on: a failure in its own steps is not trapped.
    try {
        if (failure.code() == code::FileNotFound && failure.line() == handOffLine) quietEnd(screen);
        report(screen, failure);
    } catch (const RunError& error) {
        // A line already stamped is kept; ProgramEnds from the report passes this handler
        // untouched.
        throw error.line() == 0 ? error.atLine(line.current()) : error;
    }
}

Ending runProgramOn(Terminal& terminal, std::string_view moduleName,
                    const CallableRef<void(TextScreen&)>& body) {
    TextScreen screen(terminal);
    Ending ending;
    try {
        // Two levels are needed: fatalReport throws ProgramEnds from inside the inner handler,
        // where only an enclosing try can catch it.
        try {
            body(screen);
        } catch (const ProgramEnds&) {
            throw;
        } catch (...) {
            const std::optional<RunError> error = runErrorOf(std::current_exception());
            if (!error) throw;
            fatalReport(screen, terminal, moduleName, *error);
        }
    } catch (const ProgramEnds& end) {
        ending = end.ending;
    }
    // Printing changes only the screen model, so last texts such as "LOADING MENU.... " reach the
    // terminal here.
    screen.present();
    return ending;
}

}  // namespace console
