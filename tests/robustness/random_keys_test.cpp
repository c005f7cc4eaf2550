// Random key streams through both whole programs, headless. A typist sits at
// the scripted terminal: whenever the program waits for a key and none is
// left, it reads off the screen where the program stands and types what a
// user might type there, a valid answer more often than not, so that every
// state is reached again and again. Each run ends in one of the programs'
// own ways (exit status 0, the hand-off to "./ZEK.EXE") or when the run's
// share of keys is used up; then the program starts afresh on a new terminal,
// in a directory with or without the menu program's file. Every presented
// screen must hold only printable characters in valid colours.
//
// ROBUSTNESS_SEED and ROBUSTNESS_KEYS override the seed and the number of
// keys per program; a failure names the seed and the run to repeat it.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "monthchart/talmeris.hpp"
#include "singleday/quorvan.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/ending_printer.hpp"

namespace {

using console::Key;
using console::ScreenImage;

constexpr std::uint64_t kDefaultSeed = 20261220;
constexpr long kDefaultKeysPerProgram = 100'000;
constexpr std::size_t kRecentKeysKept = 120;

// Where a program waits for a key, or how a run ended. The names are those
// the summary prints; which of them a program has is in its description.
enum class Where {
    NamePrompt,
    BirthYear,
    BirthMonth,
    BirthDay,
    ImpossibleDate,
    TargetYear,
    TargetMonth,
    TargetDay,
    DateBeforeBirth,
    ChartDrawing,
    ChartStopped,
    Question,
    ErrorReportKey,
    Unknown,
    EndHandOff,
    EndQuiet,
    EndBreak,
    EndErrorReport,
    EndOutOfKeys,
};

constexpr std::string_view whereName(Where where) {
    switch (where) {
        case Where::NamePrompt: return "name prompt";
        case Where::BirthYear: return "birth year prompt";
        case Where::BirthMonth: return "birth month prompt";
        case Where::BirthDay: return "birth day prompt";
        case Where::ImpossibleDate: return "impossible birth date message";
        case Where::DateBeforeBirth: return "date before the birth, asked again";
        case Where::TargetYear: return "target year prompt";
        case Where::TargetMonth: return "target month prompt";
        case Where::TargetDay: return "target day prompt";
        case Where::ChartDrawing: return "chart being drawn";
        case Where::ChartStopped: return "chart stopped by Esc";
        case Where::Question: return "closing question";
        case Where::ErrorReportKey: return "error report waiting for a key";
        case Where::Unknown: return "unrecognised screen";
        case Where::EndHandOff: return "end: hand-off to ZEK.EXE";
        case Where::EndQuiet: return "end: quiet, no ZEK.EXE";
        case Where::EndBreak: return "end: *Break*";
        case Where::EndErrorReport: return "end: error report";
        case Where::EndOutOfKeys: return "end: out of keys";
    }
    return "?";
}

struct Prompt {
    std::string_view text;  // printed from column 1
    Where where;
};

// What the typist needs to know of one program: its prompts and the texts
// that tell its other waiting places and endings apart.
struct ProgramUnderTest {
    std::string_view module;
    console::ProgramBody body;
    std::vector<Prompt> prompts;
    std::string_view question;  // on row 25
    std::size_t longestName;
    std::vector<Where> states;  // every one must be reached
};

const ProgramUnderTest kQuorvan{
    "QUORVAN",
    singleday::runQuorvan,
    {
        {" ENTER FIRST & LAST NAME or (ENTER/RETURN) : ", Where::NamePrompt},
        {" WHAT YEAR WERE YOU BORN           (19xx)  : ", Where::BirthYear},
        {" WHAT MONTH WERE YOU BORN      (JAN - DEC) : ", Where::BirthMonth},
        {" WHAT DAY WERE YOU BORN             (1-31) : ", Where::BirthDay},
        {" WHAT YEAR DO YOU WANT BIOTHYTHM FOR    (19xx)  : ", Where::TargetYear},
        {" WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ", Where::TargetMonth},
        {" WHAT DAY DO YOU WANT BIORHYTHM FOR      (1-31) : ", Where::TargetDay},
    },
    "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ? ",
    35,
    {Where::NamePrompt,
     Where::BirthYear,
     Where::BirthMonth,
     Where::BirthDay,
     Where::ImpossibleDate,
     Where::TargetYear,
     Where::TargetMonth,
     Where::TargetDay,
     Where::DateBeforeBirth,
     Where::Question,
     Where::ErrorReportKey,
     Where::EndHandOff,
     Where::EndQuiet,
     Where::EndBreak,
     Where::EndErrorReport,
     Where::EndOutOfKeys},
};

const ProgramUnderTest kTalmeris{
    "TALMERIS",
    monthchart::runTalmeris,
    {
        {"ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ", Where::NamePrompt},
        {"WHAT YEAR WERE YOU BORN....................... : ", Where::BirthYear},
        {"WHAT MONTH WERE YOU BORN (JAN - DEC).......... : ", Where::BirthMonth},
        {"WHAT DAY WERE YOU BORN (1-31)................. : ", Where::BirthDay},
        {"WHAT YEAR DO YOU WANT BIORHYTHM FOR........... : ", Where::TargetYear},
        {"WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ", Where::TargetMonth},
    },
    " DO YOU WISH TO CHECK ANOTHER PERIOD ? ",
    33,
    {Where::NamePrompt,
     Where::BirthYear,
     Where::BirthMonth,
     Where::BirthDay,
     Where::ImpossibleDate,
     Where::TargetYear,
     Where::TargetMonth,
     Where::DateBeforeBirth,
     Where::ChartDrawing,
     Where::ChartStopped,
     Where::Question,
     Where::EndHandOff,
     Where::EndQuiet,
     Where::EndBreak,
     Where::EndErrorReport,
     Where::EndOutOfKeys},
};

std::string rowOf(const ScreenImage& image, int row) { return console::rowText(image.grid, row); }

// Rows firstRow to 25 hold only blanks in the given colours.
bool rowsBlankFrom(const ScreenImage& image, int firstRow, std::uint8_t foreground,
                   std::uint8_t background) {
    const console::Cell blank{' ', foreground, background};
    for (int row = firstRow; row <= console::kRows; ++row) {
        for (const console::Cell& cell : image.grid[row - 1]) {
            if (!(cell == blank)) return false;
        }
    }
    return true;
}

// The text of a number in its print form: a sign position, digits, a blank.
bool isPrintedNumber(std::string_view text) {
    if (text.size() < 3 || (text.front() != ' ' && text.front() != '-') || text.back() != ' ')
        return false;
    for (char c : text.substr(1, text.size() - 2)) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Typed answers can fail only by a type mark their number does not satisfy;
// a report of any other code is a fault.
constexpr std::string_view kTypeMismatchCode = " 13 ";

bool showsQuorvanReport(const ScreenImage& image) {
    const std::string expected =
        "ERROR #" + std::string(kTypeMismatchCode) + "has occured in LINE #";
    return rowOf(image, 2).starts_with(expected) &&
           rowOf(image, 4).starts_with("Notify programmer of this error.");
}

// Row 1: the code, then the line at column 15; nothing else on the screen.
bool showsTalmerisReport(const ScreenImage& image) {
    const std::string row = rowOf(image, 1);
    const std::size_t codeEnd = kTypeMismatchCode.size();
    const std::size_t lineEnd = row.find(' ', 15) + 1;
    if (lineEnd == 0) return false;
    const console::Cell colours = image.grid[0][0];
    return row.starts_with(kTypeMismatchCode) &&
           row.substr(codeEnd, 14 - codeEnd).find_first_not_of(' ') == std::string::npos &&
           isPrintedNumber(std::string_view(row).substr(14, lineEnd - 14)) &&
           row.substr(lineEnd).find_first_not_of(' ') == std::string::npos &&
           rowsBlankFrom(image, 2, colours.foreground, colours.background);
}

bool showsBreak(const ScreenImage& image) {
    // The text stands where the cursor was; it may have wrapped onto the next
    // row, and from row 25 onto row 24, as rows 1..24 scroll under row 25.
    const int row = image.cursorRow;
    const std::string around =
        (row > 1 ? rowOf(image, row - 1) : std::string()) + rowOf(image, row);
    const std::string fromRow25 = row == 24 ? rowOf(image, 25) + rowOf(image, 24) : std::string();
    return around.find("*Break*") != std::string::npos ||
           fromRow25.find("*Break*") != std::string::npos;
}

// Where the line editor is: the nearest prompt at or above the cursor row.
Where promptAbove(const ProgramUnderTest& program, const ScreenImage& image) {
    for (int row = image.cursorRow; row >= 1; --row) {
        const std::string text = rowOf(image, row);
        for (const Prompt& prompt : program.prompts) {
            if (text.starts_with(prompt.text)) return prompt.where;
        }
        if (text.find("WHEN READY HIT (ENTER) KEY") != std::string::npos ||
            text.starts_with("Redo from start")) {
            return Where::ImpossibleDate;
        }
    }
    return Where::Unknown;
}

// Where the program waits, from the screen it has just presented.
Where waitingPlace(const ProgramUnderTest& program, const ScreenImage& image) {
    if (image.cursor != console::CursorShape::Hidden) return promptAbove(program, image);
    if (rowOf(image, 25).find(program.question) != std::string::npos) return Where::Question;
    if (showsQuorvanReport(image)) return Where::ErrorReportKey;
    return Where::Unknown;
}

bool showsChartFrame(const ScreenImage& image) {
    return rowOf(image, 13).substr(70, 8) == "CRITICAL" &&
           rowOf(image, 12).starts_with(std::string(79, '-'));
}

// A user at the keyboard: types a few keys whenever the program waits and
// nothing is left to read, chosen by where the program stands.
class RandomTypist : public terminals::scripted::ScriptedTerminal {
public:
    RandomTypist(const ProgramUnderTest& program, std::mt19937_64& random, long keysForThisRun)
        : program_(program), random_(random), keysLeftToType_(keysForThisRun) {}

    void present(const ScreenImage& image) override {
        ScriptedTerminal::present(image);
        checkImage(image);
    }

    Key waitForKey() override {
        if (keysLeft() == 0) typeFor(waitingPlace(program_, shown()));
        return remember(ScriptedTerminal::waitForKey());
    }

    std::optional<Key> pollKey() override {
        if (keysLeft() == 0 && keysLeftToType_ > 0) {
            const bool drawing = showsChartFrame(shown());
            visit(drawing ? Where::ChartDrawing : Where::Unknown);
            if (drawing) typeWhileDrawing();
        }
        std::optional<Key> key = ScriptedTerminal::pollKey();
        if (key) remember(*key);
        return key;
    }

    long keysTyped() const { return keysTyped_; }
    const std::map<Where, long>& visits() const { return visits_; }
    const std::string& firstFault() const { return firstFault_; }
    std::string recentKeys() const {
        std::ostringstream out;
        for (const Key& key : recent_) {
            if (console::isScanKey(key)) {
                out << "<0 " << console::scanCode(key) << ">";
            } else if (static_cast<unsigned char>(key[0]) < 32 ||
                       static_cast<unsigned char>(key[0]) > 126) {
                out << "<" << static_cast<int>(static_cast<unsigned char>(key[0])) << ">";
            } else {
                out << key;
            }
        }
        return out.str();
    }

private:
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }

    void noteFault(const std::string& what) {
        if (firstFault_.empty()) firstFault_ = what + "\n" + console::renderGrid(shown().grid);
    }

    // Every cell a printable character in a colour the palette has.
    void checkImage(const ScreenImage& image) {
        for (int row = 1; row <= console::kRows; ++row) {
            for (int column = 1; column <= console::kColumns; ++column) {
                const console::Cell& cell = image.grid[row - 1][column - 1];
                if (cell.character < 32 || cell.character > 126 || cell.foreground > 15 ||
                    cell.background > 7) {
                    noteFault("cell at row " + std::to_string(row) + ", column " +
                              std::to_string(column) + ": character " +
                              std::to_string(static_cast<int>(cell.character)) + ", colours " +
                              std::to_string(cell.foreground) + " on " +
                              std::to_string(cell.background));
                    return;
                }
            }
        }
        if (image.cursorRow < 1 || image.cursorRow > console::kRows || image.cursorColumn < 1 ||
            image.cursorColumn > console::kColumns) {
            noteFault("cursor at row " + std::to_string(image.cursorRow) + ", column " +
                      std::to_string(image.cursorColumn));
        }
    }

    const Key& remember(const Key& key) {
        recent_.push_back(key);
        if (recent_.size() > kRecentKeysKept) recent_.pop_front();
        return key;
    }

    // A visit is a stay in one place, however many keys it takes. Each key
    // typed ends at most one line, so the program passes no place unseen:
    // the backward steps of the dialogs show as the places they go back to.
    void visit(Where where) {
        if (where == Where::Unknown) noteFault("waiting at a screen no state explains");
        if (where == current_) return;
        ++visits_[where];
        // quorvan asks the birth year again after 29 February of a year without one.
        if (where == Where::BirthYear && current_ == Where::BirthDay)
            ++visits_[Where::ImpossibleDate];
        if (where == Where::TargetYear &&
            (current_ == Where::TargetMonth || current_ == Where::TargetDay)) {
            ++visits_[Where::DateBeforeBirth];
        }
        current_ = where;
    }

    void queue(const Key& key) {
        if (keysLeftToType_ <= 0) return;
        press(key);
        --keysLeftToType_;
        ++keysTyped_;
    }
    void queueText(std::string_view text) {
        for (char c : text) queue(console::charKey(c));
    }
    // A clean answer: the line erased first (Esc or Ctrl+U), then the text and ENTER.
    void answer(std::string_view text) {
        if (chance(50))
            queue(chance(50) ? console::charKey(console::ascii::Escape) : console::ctrlKey('U'));
        queueText(text);
        queue(console::charKey(console::ascii::Enter));
    }

    std::string randomCase(std::string text) {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z' && chance(30)) c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }

    std::string letters(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('A' + below(26));
        return text;
    }

    std::string name() {
        std::string text = letters(1 + below(12));
        if (chance(70)) text += " " + letters(1 + below(12));
        if (text.size() > program_.longestName) text.resize(program_.longestName);
        return randomCase(text);
    }

    std::string year(int lowest, int highest) {
        return std::to_string(
            lowest + static_cast<int>(below(static_cast<std::uint64_t>(highest - lowest + 1))));
    }

    std::string month() {
        static constexpr std::array<std::string_view, 12> names{"JANUARY",
                                                                "FEBRUARY",
                                                                "MARCH",
                                                                "APRIL",
                                                                "MAY",
                                                                "JUNE",
                                                                "JULY",
                                                                "AUGUST",
                                                                "SEPTEMBER",
                                                                "OCTOBER",
                                                                "NOVEMBER",
                                                                "DECEMBER"};
        const std::string_view full = chance(20) ? names[1] : names[below(12)];
        std::string text(full.substr(0, chance(50) ? 3 : full.size()));
        if (chance(10)) text += chance(50) ? "X" : " 15";
        return randomCase(text);
    }

    std::string day() {
        if (lastMonthWasFebruary_ && chance(30)) return "29";
        const int day = 1 + static_cast<int>(below(31));
        if (chance(10)) return (day < 10 ? "0" : "") + std::to_string(day);
        if (chance(5)) return std::to_string(day) + "TH";
        return std::to_string(day);
    }

    // Answers that are refused, one way or another, at a year or day prompt.
    std::string refusedNumber() {
        static constexpr std::array<std::string_view, 14> texts{"",
                                                                "0",
                                                                "-1",
                                                                "1877",
                                                                "2201",
                                                                "1877.4",
                                                                "2200.4",
                                                                "ABC",
                                                                "19X0",
                                                                "12.5",
                                                                "51",
                                                                "45",
                                                                "3001",
                                                                "1 9 5 0"};
        return std::string(texts[below(texts.size())]);
    }

    // Numbers whose type mark they do not satisfy: the error report.
    std::string mismatchedNumber() {
        static constexpr std::array<std::string_view, 4> texts{
            "40000%", "1.5%", "3000000000&", "1E10%"};
        return std::string(texts[below(texts.size())]);
    }

    // Keys of every kind, editing keys among them; sometimes ENTER at the end.
    void noise() {
        static constexpr std::array<int, 17> scanCodes{console::scan::F1,
                                                       console::scan::F10,
                                                       console::scan::Home,
                                                       console::scan::Up,
                                                       console::scan::PageUp,
                                                       console::scan::Left,
                                                       console::scan::Right,
                                                       console::scan::End,
                                                       console::scan::Down,
                                                       console::scan::PageDown,
                                                       console::scan::Insert,
                                                       console::scan::Delete,
                                                       console::scan::CtrlLeft,
                                                       console::scan::CtrlRight,
                                                       console::scan::CtrlEnd,
                                                       60,
                                                       133};
        const std::uint64_t count = 1 + below(12);
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t kind = below(10);
            if (kind < 4) {
                queue(console::charKey(static_cast<char>(32 + below(95))));
            } else if (kind < 7) {
                queue(console::scanKey(scanCodes[below(scanCodes.size())]));
            } else if (kind < 9) {
                // Ctrl+C ends the run and has a share of its own; ENTER ends
                // the token, so that one token answers at most one prompt.
                const char control = static_cast<char>(below(32));
                const bool kept = control != 3 && control != console::ascii::Enter;
                queue(console::charKey(kept ? control : 'c'));
            } else {
                queue(console::charKey(static_cast<char>(127 + below(129))));
            }
        }
        if (chance(60)) queue(console::charKey(console::ascii::Enter));
    }

    // A line longer than the editor takes, as a paste would bring.
    void paste() {
        const std::uint64_t length = 200 + below(200);
        for (std::uint64_t i = 0; i < length; ++i)
            queue(console::charKey(static_cast<char>('0' + i % 10)));
        queue(console::charKey(console::ascii::Enter));
    }

    void typeAtPrompt(Where where) {
        if (below(200) == 0) {
            queueText(letters(below(6)));
            queue(console::charKey(console::ascii::CtrlC));
            return;
        }
        const std::uint64_t roll = below(100);
        if (roll < 12) return noise();
        if (roll < 14) return paste();
        switch (where) {
            case Where::NamePrompt:
                if (roll < 18) return answer(chance(50) ? "" : "   ");
                if (roll < 24) return answer(letters(program_.longestName + 1 + below(10)));
                return answer(name());
            case Where::BirthYear: {
                if (roll < 16) return answer(mismatchedNumber());
                if (roll < 26) return answer(refusedNumber());
                std::string year = this->year(1878, 2200);
                birthYear_ = std::stoi(year);
                if (chance(10)) year = "  " + year + " ";
                return answer(year);
            }
            case Where::TargetYear:
                if (roll < 15) return answer(mismatchedNumber());
                if (roll < 22) return answer(refusedNumber());
                if (roll < 32) return answer(std::to_string(birthYear_));
                return answer(year(birthYear_, birthYear_ + 137));
            case Where::BirthMonth:
            case Where::TargetMonth: {
                if (roll < 22) return answer(chance(50) ? "MA" : "XYZ");
                const std::string month = this->month();
                lastMonthWasFebruary_ = month.size() >= 3 && (month[0] == 'F' || month[0] == 'f') &&
                                        (month[1] == 'E' || month[1] == 'e');
                return answer(month);
            }
            case Where::BirthDay:
            case Where::TargetDay:
                if (roll < 24) return answer(refusedNumber());
                return answer(day());
            case Where::ImpossibleDate:
                if (roll < 30) return answer(letters(1 + below(3)) + "," + letters(1 + below(3)));
                return answer(chance(50) ? "" : letters(below(5)));
            default: return noise();
        }
    }

    void typeAtQuestion() {
        const std::uint64_t roll = below(100);
        if (roll < 35) return queue(console::charKey(chance(50) ? 'Y' : 'y'));
        if (roll < 70) return queue(console::charKey(chance(50) ? 'N' : 'n'));
        if (roll < 80) return queue(console::charKey(console::ascii::Enter));
        if (roll < 90)
            return queue(console::scanKey(console::scan::F1 + static_cast<int>(below(10))));
        queue(console::charKey(static_cast<char>(below(256))));
    }

    void typeFor(Where where) {
        visit(where);
        if (where == Where::Question) return typeAtQuestion();
        if (where == Where::ErrorReportKey)
            return queue(console::charKey(static_cast<char>(32 + below(95))));
        typeAtPrompt(where);
    }

    // Most days of a chart find no key; now and then Esc stops the drawing,
    // and any other key is taken and thrown away.
    void typeWhileDrawing() {
        const std::uint64_t roll = below(100);
        if (roll < 3) {
            queue(console::charKey(console::ascii::Escape));
            ++visits_[Where::ChartStopped];
        } else if (roll < 6) {
            queue(console::charKey(static_cast<char>(32 + below(95))));
        }
    }

    const ProgramUnderTest& program_;
    std::mt19937_64& random_;
    long keysLeftToType_;
    long keysTyped_ = 0;
    int birthYear_ = 1950;
    bool lastMonthWasFebruary_ = false;
    Where current_ = Where::Unknown;
    std::map<Where, long> visits_;
    std::deque<Key> recent_;
    std::string firstFault_;
};

std::uint64_t seedFromEnvironment() {
    const char* text = std::getenv("ROBUSTNESS_SEED");
    return text != nullptr ? std::stoull(text) : kDefaultSeed;
}

long keysFromEnvironment() {
    const char* text = std::getenv("ROBUSTNESS_KEYS");
    return text != nullptr ? std::stol(text) : kDefaultKeysPerProgram;
}

struct Tally {
    long keysDriven = 0;
    long runs = 0;
    std::map<Where, long> visits;
};

// How the program ended this run, or Unknown for an end it does not have.
Where classifyEnding(const ProgramUnderTest& program, const std::optional<console::Ending>& ending,
                     const ScreenImage& last, bool menuFilePresent) {
    if (!ending) return Where::EndOutOfKeys;
    if (ending->kind == console::Ending::Kind::ReplaceProcess) {
        const bool loading = rowOf(last, 1).starts_with("LOADING MENU.... ") &&
                             last.grid[0][0].foreground == 14 && last.grid[0][0].background == 0;
        return menuFilePresent && ending->path == "./ZEK.EXE" && loading ? Where::EndHandOff
                                                                         : Where::Unknown;
    }
    if (ending->kind != console::Ending::Kind::Exit || ending->status != 0) return Where::Unknown;
    if (rowsBlankFrom(last, 1, 7, 0)) return menuFilePresent ? Where::Unknown : Where::EndQuiet;
    if (program.module == "QUORVAN" ? showsQuorvanReport(last) : showsTalmerisReport(last)) {
        return Where::EndErrorReport;
    }
    if (showsBreak(last)) return Where::EndBreak;
    return Where::Unknown;
}

std::string describe(const std::optional<console::Ending>& ending) {
    if (!ending) return "out of keys";
    std::ostringstream out;
    console::PrintTo(*ending, &out);
    return out.str();
}

void driveProgram(const ProgramUnderTest& program) {
    const std::uint64_t seed = seedFromEnvironment();
    const long keyTarget = keysFromEnvironment();
    std::mt19937_64 random(seed);
    Tally tally;
    while (tally.keysDriven < keyTarget) {
        const bool menuFilePresent = random() % 2 == 0;
        RandomTypist typist(program, random, 50 + static_cast<long>(random() % 3000));
        if (menuFilePresent) typist.scriptedFiles().place("ZEK.EXE");
        const std::optional<console::Ending> ending =
            terminals::scripted::runHeadless(typist, program.module, program.body);
        const long driven = typist.keysTyped() - static_cast<long>(typist.keysLeft());
        tally.keysDriven += driven;
        ++tally.runs;
        for (const auto& [where, count] : typist.visits()) tally.visits[where] += count;

        const Where end = classifyEnding(program, ending, typist.shown(), menuFilePresent);
        ++tally.visits[end];
        const std::string repeat = "seed " + std::to_string(seed) + ", run " +
                                   std::to_string(tally.runs) +
                                   (menuFilePresent ? " (with ZEK.EXE)" : " (without ZEK.EXE)") +
                                   "; last keys: " + typist.recentKeys();
        ASSERT_TRUE(typist.firstFault().empty()) << typist.firstFault() << repeat;
        ASSERT_TRUE(end != Where::Unknown) << "ended by " << describe(ending) << " on\n"
                                           << console::renderGrid(typist.shown().grid) << repeat;
        ASSERT_EQ(typist.visits().count(Where::Unknown), 0u) << repeat;
    }

    std::printf("%s: seed %llu, %ld keys driven in %ld runs\n",
                std::string(program.module).c_str(),
                static_cast<unsigned long long>(seed),
                tally.keysDriven,
                tally.runs);
    for (const auto& [where, count] : tally.visits) {
        std::printf("  %-34s %7ld\n", std::string(whereName(where)).c_str(), count);
    }
    for (const Where state : program.states) {
        EXPECT_GT(tally.visits[state], 0)
            << whereName(state) << " was never reached (seed " << seed << ")";
    }
    EXPECT_GE(tally.keysDriven, keyTarget);
}

TEST(RandomKeys, QuorvanEndsOnlyInItsOwnWaysAndReachesEveryState) { driveProgram(kQuorvan); }

TEST(RandomKeys, TalmerisEndsOnlyInItsOwnWaysAndReachesEveryState) { driveProgram(kTalmeris); }

}  // namespace
