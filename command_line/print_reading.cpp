#include "command_line/print_reading.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "command_line/command_line.hpp"
#include "command_line/refusal_words.hpp"
#include "console/keys.hpp"
#include "console/program_files.hpp"
#include "console/run_error.hpp"
#include "console/terminal.hpp"
#include "console/text_ops.hpp"
#include "console/typed_ahead.hpp"
#include "terminals/shared/ansi_colours.hpp"

namespace command_line {

using namespace console;
using terminals::shared::ansiColourOf;
namespace {

// The screen the program runs on: its answers typed ahead, nothing for a
// poll, and the run stopped at the page or at the first refused answer,
// which the dialog describes (answerRefused) and which is put in words there,
// while the refusal's views hold.
class TypedAheadTerminal final : public Terminal {
public:
    // Thrown to end the run once its outcome is known.
    struct Stop {};

    explicit TypedAheadTerminal(const std::vector<std::string>& answers) : typed_(answers) {}

    void present(const ScreenImage& image) override { shown_ = image; }
    std::optional<Key> pollKey() override { return std::nullopt; }
    // A wait past the answers asks for more than was given: the last one
    // was not taken.
    Key waitForKey() override {
        if (std::optional<Key> key = typed_.nextKey(shown_)) return *key;
        refused_ = typed_.refused().value_or(typed_.answers().size() - 1);
        throw Stop{};
    }
    void beep() override { typed_.bell(); }
    void discardTypedAhead() override {}
    const ProgramFiles& programFiles() const override { return files_; }
    void pageFinished(const ScreenImage& page) override {
        shown_ = page;
        if (typed_.allTaken()) {
            page_ = page;
        } else {
            refused_ = typed_.refused().value_or(typed_.answers().size() - 1);
        }
        throw Stop{};
    }

    void answerRefused(const Refusal& refusal) override {
        refusal_ = refusalLine(refusal);
        throw Stop{};
    }

    const std::optional<ScreenImage>& page() const { return page_; }
    // The first refusal, in the shell's words.
    const std::optional<std::string>& refusal() const { return refusal_; }
    const std::optional<std::size_t>& refused() const { return refused_; }

private:
    NoProgramFiles files_;
    TypedAhead typed_;
    ScreenImage shown_{};
    std::optional<ScreenImage> page_;
    std::optional<std::size_t> refused_;
    std::optional<std::string> refusal_;
};

std::string sgr(int foreground, int background) {
    const int fg = ansiColourOf(foreground);
    const int bg = ansiColourOf(background & 7);
    return "\x1b[" + std::to_string(fg < 8 ? 30 + fg : 90 + fg - 8) + ";" +
           std::to_string(40 + bg) + "m";
}

// One past the last cell a row shows: a character, or in colour a
// background that is not black.
int shownLength(const Row& row, bool colour) {
    for (int column = kColumns; column >= 1; --column) {
        const Cell& cell = row[column - 1];
        if (cell.character != ' ' || (colour && cell.background != 0)) return column;
    }
    return 0;
}

}  // namespace

std::optional<ColourWhen> colourWhenOf(std::string_view word) {
    if (word == "always" || word == "yes" || word == "force") return ColourWhen::Always;
    if (word == "never" || word == "no" || word == "none") return ColourWhen::Never;
    if (word == "auto" || word == "tty" || word == "if-tty") return ColourWhen::Auto;
    return std::nullopt;
}

bool colourWanted(ColourWhen when, bool toTerminal, const char* noColour) {
    switch (when) {
        case ColourWhen::Always: return true;
        case ColourWhen::Never: return false;
        case ColourWhen::Auto: return toTerminal && (noColour == nullptr || *noColour == '\0');
    }
    return false;
}

std::string pageText(const Grid& grid, bool colour) {
    std::string text;
    std::string emptyRows;  // held back until a row with text follows them
    for (const Row& row : grid) {
        const int length = shownLength(row, colour);
        if (length == 0) {
            emptyRows += '\n';
            continue;
        }
        text += emptyRows;
        emptyRows.clear();
        int foreground = -1;
        int background = -1;
        for (int column = 1; column <= length; ++column) {
            const Cell& cell = row[column - 1];
            if (colour && (cell.foreground != foreground || cell.background != background)) {
                foreground = cell.foreground;
                background = cell.background;
                text += sgr(foreground, background);
            }
            text += shownCharacter(cell.character);
        }
        if (colour) text += "\x1b[0m";
        text += '\n';
    }
    return text;
}

PrintOutcome printReading(std::string_view moduleName, const ProgramBody& body,
                          const std::vector<std::string>& answers, bool colour) {
    if (answers.empty()) return {kRefusedStatus, {}, "no answers to give\n"};
    TypedAheadTerminal terminal(answers);
    try {
        runProgramOn(terminal, moduleName, body);
    } catch (const TypedAheadTerminal::Stop&) {
    }
    if (terminal.page()) return {0, pageText(terminal.page()->grid, colour), {}};
    if (const std::optional<std::string>& line = terminal.refusal()) {
        return {kRefusedStatus, {}, *line + "\n"};
    }
    // A beep or a question asked again that no dialog described: a key the
    // line editor did not take.
    if (const std::optional<std::size_t> refused = terminal.refused()) {
        return {kRefusedStatus,
                {},
                "the answer was not taken: " + shownAnswer(answers[*refused]) + "\n"};
    }
    return {kNoPageStatus, {}, "the program ended before its page was drawn\n"};
}

int runPrint(const Program& program, const PrintRequest& request, bool toTerminal) {
    const std::string today = localDateToday();
    const AnswersAhead ahead =
        program.answersAhead({request.name, request.born, request.period, today});
    if (!ahead.problem.empty()) {
        complain(program.name, ahead.problem);
        return kUsageStatus;
    }
    const bool colour = colourWanted(request.colour, toTerminal, std::getenv("NO_COLOR"));
    const PrintOutcome outcome =
        printReading(program.moduleName, program.body, ahead.answers, colour);
    for (std::size_t start = 0; start < outcome.err.size();) {
        const std::size_t end = outcome.err.find('\n', start);
        complain(program.name, std::string_view(outcome.err).substr(start, end - start));
        start = end == std::string::npos ? outcome.err.size() : end + 1;
    }
    if (const int error = writeToStdout(outcome.out))
        return failedWrite(program.name, "the reading", error);
    return outcome.status;
}

}  // namespace command_line
