#pragma once
// --print: a reading without a terminal. The program runs its own dialogs on
// an off-screen screen with the answers typed ahead into them, one line per
// prompt, so that every check of the dialogs applies; the page it finishes
// is printed as text, in colour or not. A refused answer ends the run with
// what the dialog reports of it (console/refusal.hpp) in the shell's words
// (command_line/refusal_words.hpp): its message, or the rule the answer broke.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.hpp"
#include "console/program.hpp"

namespace command_line {

using console::Grid;
using console::Program;
using console::ProgramBody;

// Exit statuses of --print besides 0: an answer or argument refused, and a
// program that ended without its page (which no answer should bring about).
inline constexpr int kRefusedStatus = 2;
inline constexpr int kNoPageStatus = 1;

enum class ColourWhen { Auto, Always, Never };

// --color's words, as GNU tools take them: always, yes, force; never, no,
// none; auto, tty, if-tty.
std::optional<ColourWhen> colourWhenOf(std::string_view word);

// Auto colours only what goes to a terminal, and nothing where NO_COLOR is
// set to a text that is not empty (noColour: its value, nullptr when unset).
bool colourWanted(ColourWhen when, bool toTerminal, const char* noColour);

// The page as lines: rows 1 to 25, trailing blanks trimmed and trailing
// empty rows dropped. In colour, each change of colours is an SGR sequence
// (the PC colours as ANSI colours, bright ones as 90-97), each coloured row
// ends with a reset, and only blanks on black count as trailing.
std::string pageText(const Grid& grid, bool colour);

struct PrintOutcome {
    int status = 0;
    std::string out;  // the page, when the status is 0
    std::string err;  // lines without the program's name, when it is not
};

// Runs the program with the answers typed ahead, on an off-screen screen.
PrintOutcome printReading(std::string_view moduleName, const ProgramBody& body,
                          const std::vector<std::string>& answers, bool colour);

// What --print was given on the command line.
struct PrintRequest {
    std::string name;
    std::string born;
    std::string period;  // empty: today, or this month
    ColourWhen colour = ColourWhen::Auto;
};

// main's step for --print: the answers, the run, the page on stdout or the
// refusal on stderr; returns the exit status. toTerminal: stdout is a
// terminal that shows SGR colours.
int runPrint(const Program& program, const PrintRequest& request, bool toTerminal);

}  // namespace command_line
