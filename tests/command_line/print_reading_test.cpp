// --print: the page printed for answers typed ahead is the page an
// interactive run shows for the same answers, row by row and cell by cell
// (the closing question on row 25 aside); a refused answer prints the
// dialog's message and no page; the page's text and colours as printed.

#include "command_line/print_reading.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/text_ops.hpp"
#include "dialogs/answers_ahead.hpp"
#include "monthchart/talmeris.hpp"
#include "singleday/quorvan.hpp"
#include "terminals/scripted/scripted_terminal.hpp"

namespace command_line {

using namespace console;
using terminals::scripted::runHeadless;
using terminals::scripted::ScriptedTerminal;
namespace {

// Lets one set of helpers and tables drive both programs: the name and body go to runHeadless and
// printReading alike, and the period tells answersAhead whether a day or a month is asked for.
struct ProgramUnderTest {
    std::string_view moduleName;
    void (*body)(TextScreen&);
    dialogs::ReadingPeriod period;
};

constexpr ProgramUnderTest kQuorvan{"QUORVAN", singleday::runQuorvan, dialogs::ReadingPeriod::Day};
constexpr ProgramUnderTest kTalmeris{
    "TALMERIS", monthchart::runTalmeris, dialogs::ReadingPeriod::Month};

// Turns the ISO dates of a request into the answers the prompts take, the form printReading wants.
// A problem is recorded as a failure but does not stop the test: gtest's fatal ASSERT macros work
// only in functions that return void, and this one returns the answers.
std::vector<std::string> answersFor(const ProgramUnderTest& program,
                                    const dialogs::ReadingAsked& asked) {
    const dialogs::AnswersAhead ahead = dialogs::answersAhead(asked, program.period);
    EXPECT_EQ(ahead.problem, "");
    return ahead.answers;
}

// The screen of an interactive run at its closing question: the keys typed
// one by one, as a user types them.
Grid interactivePage(const ProgramUnderTest& program, std::string_view keys) {
    // Has to live until the grid has been read from it; the grid is returned by value, so the page
    // stays valid after the terminal is gone.
    ScriptedTerminal terminal;
    terminal.type(keys);
    // No value is the good outcome here: the typed keys run out at the closing question, so the
    // program is still waiting for input. A value means that it ended, and the screen would not be
    // the page to compare with.
    EXPECT_FALSE(runHeadless(terminal, program.moduleName, program.body).has_value())
        << "the program ended instead of asking its closing question";
    return terminal.shown().grid;
}

// Splits printed text into rows without their newlines: "A\n\nB\n" gives "A", "" and "B", with no
// extra row after the last newline, and empty text gives no rows.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Checked apart because getline returns a last line in the same way whether or not a newline
    // ends it.
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is not ended";
    return lines;
}

// PC colours from the printed ANSI ones, as a terminal shows them.
int pcColourOfAnsi(int ansi) {
    // The two numberings swap red and blue: ANSI keeps red in bit 0 and blue in bit 2, the PC the
    // other way round. So ANSI 1 becomes PC 4 and ANSI 3 becomes 6, while 0, 2, 5 and 7 stay as
    // they are.
    constexpr int kPcOfAnsiBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // The low three bits pick the hue and bit 3, the bright one, is carried over. Bright yellow,
    // ANSI 11, gives 6 + 8 = 14.
    return kPcOfAnsiBase[ansi & 7] + (ansi & 8);
}

// The cells a terminal shows for printed lines in colour: the SGR colours
// read back, each row starting from the terminal's defaults (unknown: -1).
struct ShownCell {
    char character = ' ';
    // No PC colour is -1, so a cell printed before its row sets a colour fails the comparison
    // instead of passing by chance.
    int foreground = -1;
    int background = -1;
};

// A small terminal emulator: walks each line, keeps the colours in force and stamps them on each
// character it meets. It understands just the SGR codes handled below and reports others as
// failures, so a new kind of code in the printed page must be added here too.
std::vector<std::vector<ShownCell>> cellsShownBy(const std::string& text) {
    std::vector<std::vector<ShownCell>> rows;
    for (const std::string& line : linesOf(text)) {
        std::vector<ShownCell> row;
        // Declared inside the loop, so a row that relies on colours left over from the row above
        // shows up as unknown.
        int foreground = -1;
        int background = -1;
        // The loop has no step of its own: a plain character moves on by one, an escape sequence
        // to just after its "m".
        for (std::size_t at = 0; at < line.size();) {
            if (line[at] != '\x1b') {
                row.push_back({line[at++], foreground, background});
                continue;
            }
            // An SGR sequence ends in "m"; what lies between "\x1b[" and that letter is its list
            // of codes.
            const std::size_t end = line.find('m', at);
            EXPECT_TRUE(line.compare(at, 2, "\x1b[") == 0 && end != std::string::npos) << line;
            // Without an end there is nowhere to go on from, as the position after it is computed
            // from it. The rest of the row is dropped; the failure is already recorded.
            if (end == std::string::npos) break;
            // Skips the two characters "\x1b[" and stops before the "m". For "\x1b[30;47m" at
            // position 0 the end is 7, so 5 characters are taken: "30;47".
            std::istringstream codes(line.substr(at + 2, end - at - 2));
            for (std::string code; std::getline(codes, code, ';');) {
                // stoi throws on text that is no number, which gtest reports as a failure of the
                // test.
                const int n = std::stoi(code);
                // Code 0 drops both colours at once. 30 to 37 give foregrounds 0 to 7 and 90 to 97
                // the bright ones: 93 becomes ANSI 11, PC colour 14. Backgrounds are taken from 40
                // to 47 alone, so a bright background is a failure.
                if (n == 0)
                    foreground = background = -1;
                else if (n >= 30 && n <= 37)
                    foreground = pcColourOfAnsi(n - 30);
                else if (n >= 90 && n <= 97)
                    foreground = pcColourOfAnsi(n - 90 + 8);
                else if (n >= 40 && n <= 47)
                    background = pcColourOfAnsi(n - 40);
                else
                    ADD_FAILURE() << "SGR code " << n;
            }
            at = end + 1;
        }
        // A row left open would let its colours run on into whatever the terminal shows next. An
        // empty row carries no codes and needs no reset.
        EXPECT_TRUE(line.empty() || line.ends_with("\x1b[0m")) << "a row ends in its colours";
        rows.push_back(row);
    }
    return rows;
}

struct PageCase {
    const char* name;
    // A reference, so the program must outlive the table; kQuorvan and kTalmeris do, being
    // constants of this file.
    const ProgramUnderTest& program;
    dialogs::ReadingAsked asked;
    // Each "\r" is the Enter key that ends one answer. Keep this in step with the field above: if
    // the two ask for different readings, the pages differ and the tests fail.
    std::string_view typed;     // the same answers, as a user types them
    std::string_view question;  // what row 25 holds at the closing question
};

// Several rows sit on a limit. The longest name has 35 characters, counting its three blanks, as
// many as quorvan takes. 2037 is 1900 + 137 and 2015 is 1878 + 137, the last years allowed for
// those births. Typed answers mix cases and short and full month names, while the dates given
// ahead have one form.
const PageCase kPageCases[] = {
    {"quorvan at Christmas",
     kQuorvan,
     {"john doe", "1950-03-10", "2026-12-25", ""},
     "john doe\r1950\rmar\r10\r2026\rdec\r25\r",
     "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?"},
    {"quorvan on a 40th birthday",
     kQuorvan,
     {"JOHN DOE", "1950-03-10", "1990-03-10", ""},
     "JOHN DOE\r1950\rMARCH\r10\r1990\rMARCH\r10\r",
     "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?"},
    {"quorvan, the longest name, born on a leap day",
     kQuorvan,
     {"ABCDEFGHIJ KLMNOPQRST UVWXYZ ABCDEF", "1900-02-29", "2037-02-28", ""},
     "ABCDEFGHIJ KLMNOPQRST UVWXYZ ABCDEF\r1900\rFeb\r29\r2037\rfeb\r28\r",
     "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?"},
    {"talmeris, a December",
     kTalmeris,
     {"John Doe", "1950-03-10", "2026-12", ""},
     "John Doe\r1950\rmar\r10\r2026\rdec\r",
     "JOHN DOE DO YOU WISH TO CHECK ANOTHER PERIOD ?"},
    {"talmeris, the birth month from the birth day",
     kTalmeris,
     {"AL", "1952-02-29", "1952-02", ""},
     "AL\r1952\rFEBRUARY\r29\r1952\rFEB\r",
     "AL DO YOU WISH TO CHECK ANOTHER PERIOD ?"},
    {"talmeris, 137 years on",
     kTalmeris,
     {"AL", "1878-01-01", "2015-12", ""},
     "AL\r1878\rJAN\r1\r2015\rDEC\r",
     "AL DO YOU WISH TO CHECK ANOTHER PERIOD ?"},
};

TEST(PrintReading, TheTextIsTheInteractivePageRowByRow) {
    for (const PageCase& c : kPageCases) {
        const Grid shown = interactivePage(c.program, c.typed);
        // Shows that the keys led to the closing question and not to some earlier prompt, before
        // the page is used as the model. Rows are counted from 1 here, so kRows is the last.
        EXPECT_EQ(trimBlanks(rowText(shown, kRows)), c.question) << c.name;
        const PrintOutcome printed = printReading(
            c.program.moduleName, c.program.body, answersFor(c.program, c.asked), false);
        // Fatal, with the error text: after a refusal there is no page, and the row checks would
        // only bury the reason.
        ASSERT_EQ(printed.status, 0) << c.name << ": " << printed.err;
        EXPECT_EQ(printed.err, "") << c.name;
        const std::vector<std::string> lines = linesOf(printed.out);
        ASSERT_LE(lines.size(), std::size_t{kScrollRows}) << c.name << ": row 25 printed";
        // Must come before the next check, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NE(lines.back(), "") << c.name << ": an empty row at the end";
        // Runs over the full height, not just over the lines printed: a row that was left out
        // counts as empty, so the interactive screen has to be blank there.
        for (int row = 1; row <= kScrollRows; ++row) {
            const std::string line = row <= static_cast<int>(lines.size()) ? lines[row - 1] : "";
            EXPECT_TRUE(line.empty() || line.back() != ' ') << c.name << ", row " << row;
            // Pads the line to the full width, as rowText gives it. The min keeps the unsigned
            // subtraction from wrapping round: a line longer than kColumns gets no padding and
            // then fails on its length.
            EXPECT_EQ(
                line + std::string(kColumns - std::min<std::size_t>(line.size(), kColumns), ' '),
                rowText(shown, row))
                << c.name << ", row " << row;
        }
    }
}

TEST(PrintReading, TheColoursAreTheInteractivePageCellByCell) {
    for (const PageCase& c : kPageCases) {
        const Grid shown = interactivePage(c.program, c.typed);
        const PrintOutcome printed = printReading(
            c.program.moduleName, c.program.body, answersFor(c.program, c.asked), true);
        ASSERT_EQ(printed.status, 0) << c.name << ": " << printed.err;
        const std::vector<std::vector<ShownCell>> rows = cellsShownBy(printed.out);
        ASSERT_LE(rows.size(), std::size_t{kScrollRows}) << c.name;
        for (int row = 1; row <= kScrollRows; ++row) {
            for (int column = 1; column <= kColumns; ++column) {
                const Cell& want = shown[row - 1][column - 1];
                // The row is tested first, so rows[row - 1] is not touched for a row that was not
                // printed.
                const bool printedCell = row <= static_cast<int>(rows.size()) &&
                                         column <= static_cast<int>(rows[row - 1].size());
                // The foreground is not compared for a cell left out, because a blank shows none
                // of it. A missing blank on grey would be seen, and fails.
                if (!printedCell) {
                    // Left out only where the terminal shows the same: a blank on black.
                    EXPECT_TRUE(want.character == ' ' && want.background == 0)
                        << c.name << ", row " << row << " column " << column;
                    continue;
                }
                // A cell that was printed must match in full, blanks included: even an invisible
                // foreground has to be the one on the interactive screen.
                const ShownCell& got = rows[row - 1][column - 1];
                EXPECT_EQ(got.character, want.character)
                    << c.name << ", row " << row << " column " << column;
                EXPECT_EQ(got.foreground, want.foreground)
                    << c.name << ", row " << row << " column " << column;
                EXPECT_EQ(got.background, want.background)
                    << c.name << ", row " << row << " column " << column;
            }
        }
    }
}

// Every refusal of both dialogs, each with the line --print gives for it:
// the dialog's message where it prints one, otherwise the rule it keeps and
// the answer. The answers are the prompts' own, in order (quorvan: name,
// birth year, month, day, then the year, month and day to read; talmeris:
// the same with the year and month to chart), so that a refusal the ISO
// dates never bring about is listed too.
struct RefusalCase {
    const char* name;
    const ProgramUnderTest& program;
    // Handed to printReading as they stand, without answersAhead, so they can hold what no ISO
    // date produces, such as "19xx" or month "MAX".
    std::vector<std::string> answers;
    // All of stderr, with its newline.
    std::string err;  // exactly
};

// Defined above the table because the table copies it while being built, and objects in one file
// are built in the order they are defined.
const std::string kLongest(255, 'A');

// Each row spoils one answer and keeps the rest good, so the message can be put down to that
// answer. The limits differ: 35 characters for a quorvan name, 33 for talmeris. Answers are quoted
// in capitals ("19xx" as 19XX) and cut after 40 characters, so the name of 36 is shown whole and
// the one of 255 is not. Years to read end 137 after the birth: 1950 + 137 = 2087, and 2088 is
// refused.
const RefusalCase kRefusalCases[] = {
    // quorvan: the name.
    {"quorvan: a name of 36 characters",
     kQuorvan,
     {std::string(36, 'A'), "1950", "MARCH", "10", "2026", "DECEMBER", "25"},
     "the name has 36 characters, at most 35 are taken: " + std::string(36, 'A') + "\n"},
    {"quorvan: a name as long as a line, cut",
     kQuorvan,
     {kLongest, "1950", "MARCH", "10", "2026", "DECEMBER", "25"},
     "the name has 255 characters, at most 35 are taken: " + std::string(40, 'A') + "...\n"},
    // quorvan: the birth date.
    {"quorvan: a birth year before 1878",
     kQuorvan,
     {"AL", "1877", "MARCH", "10", "2026", "DECEMBER", "25"},
     "the birth year must be from 1878 to 2200: 1877\n"},
    {"quorvan: a birth year asked again without a beep",
     kQuorvan,
     {"AL", "2500", "MARCH", "10", "2026", "DECEMBER", "25"},
     "the birth year must be from 1878 to 2200: 2500\n"},
    {"quorvan: a birth year with letters",
     kQuorvan,
     {"AL", "19xx", "MARCH", "10", "2026", "DECEMBER", "25"},
     "the birth year must be from 1878 to 2200: 19XX\n"},
    {"quorvan: a birth month too short",
     kQuorvan,
     {"AL", "1950", "ma", "10", "2026", "DECEMBER", "25"},
     "the birth month must be named by its first three letters, JAN to DEC: MA\n"},
    {"quorvan: a birth month that is none",
     kQuorvan,
     {"AL", "1950", "MAX", "10", "2026", "DECEMBER", "25"},
     "the birth month must be named by its first three letters, JAN to DEC: MAX\n"},
    {"quorvan: a birth day asked again without a beep",
     kQuorvan,
     {"AL", "1950", "MARCH", "51", "2026", "DECEMBER", "25"},
     "the birth day must be from 1 to 31: 51\n"},
    {"quorvan: birth day 0",
     kQuorvan,
     {"AL", "1950", "MARCH", "0", "2026", "DECEMBER", "25"},
     "the birth day must be from 1 to 31: 0\n"},
    {"quorvan: born on a day February lacks",
     kQuorvan,
     {"AL", "1950", "FEBRUARY", "30", "2026", "DECEMBER", "25"},
     "THERE CAN BE NO MORE THAN 29 DAYS IN FEBRUARY\n"},
    {"quorvan: born on a day April lacks",
     kQuorvan,
     {"AL", "1950", "APRIL", "31", "2026", "DECEMBER", "25"},
     "THERE CAN BE NO MORE THAN 30 DAYS IN APRIL\n"},
    {"quorvan: born on day 32",
     kQuorvan,
     {"AL", "1950", "JANUARY", "32", "2026", "DECEMBER", "25"},
     "THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH\n"},
    {"quorvan: born on 29 February of a common year",
     kQuorvan,
     {"AL", "1987", "FEBRUARY", "29", "2026", "DECEMBER", "25"},
     "IN THE YEAR 1987 FEBRUARY DID NOT HAVE 29 DAYS.\n"},
    // quorvan: the day to read.
    {"quorvan: a year 138 years on",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "2088", "JANUARY", "1"},
     "the year to read must be from 1950 to 2087 (the birth year to 137 years on): 2088\n"},
    {"quorvan: a year before the birth",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "1949", "JANUARY", "1"},
     "the year to read must be from 1950 to 2087 (the birth year to 137 years on): 1949\n"},
    {"quorvan: a year beyond 3000",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "3001", "JANUARY", "1"},
     "the year to read must be from 1950 to 2087 (the birth year to 137 years on): 3001\n"},
    {"quorvan: a month to read that is none",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "2026", "SEQ", "1"},
     "the month to read must be named by its first three letters, JAN to DEC: SEQ\n"},
    {"quorvan: a month before the birth",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "1950", "FEBRUARY", "28"},
     "the month to read must not be before the birth month, 1950-03: 1950-02\n"},
    {"quorvan: a day to read beyond 50",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "2026", "FEBRUARY", "51"},
     "the day to read must be a day of FEBRUARY 2026, 1 to 28: 51\n"},
    {"quorvan: a day February lacks",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "2026", "FEBRUARY", "30"},
     "FEBRUARY DOES NOT HAVE 30 DAYS !\n"},
    {"quorvan: 29 February of a common year",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "2027", "FEBRUARY", "29"},
     "FEBRUARY DOES NOT HAVE 29 DAYS !\n"},
    {"quorvan: a day before the birth",
     kQuorvan,
     {"AL", "1950", "MARCH", "10", "1950", "MARCH", "9"},
     "the day to read must not be before the birth date, 1950-03-10: 1950-03-09\n"},
    // talmeris: the name.
    {"talmeris: a name of 34 characters",
     kTalmeris,
     {std::string(34, 'A'), "1950", "MARCH", "10", "2026", "DECEMBER"},
     "the name has 34 characters, at most 33 are taken: " + std::string(34, 'A') + "\n"},
    // talmeris: the birth date.
    {"talmeris: an empty birth year",
     kTalmeris,
     {"AL", "", "MARCH", "10", "2026", "DECEMBER"},
     "the birth year must be a whole number from 1878 to 2200: (empty)\n"},
    {"talmeris: a birth year after 2200",
     kTalmeris,
     {"AL", "2201", "MARCH", "10", "2026", "DECEMBER"},
     "the birth year must be a whole number from 1878 to 2200: 2201\n"},
    {"talmeris: a birth year not whole",
     kTalmeris,
     {"AL", "1950.5", "MARCH", "10", "2026", "DECEMBER"},
     "the birth year must be a whole number from 1878 to 2200: 1950.5\n"},
    {"talmeris: a birth month too short",
     kTalmeris,
     {"AL", "1950", "DE", "10", "2026", "DECEMBER"},
     "the birth month must be named by its first three letters, JAN to DEC: DE\n"},
    {"talmeris: a birth month that is none",
     kTalmeris,
     {"AL", "1950", "DEX", "10", "2026", "DECEMBER"},
     "the birth month must be named by its first three letters, JAN to DEC: DEX\n"},
    {"talmeris: an empty birth day",
     kTalmeris,
     {"AL", "1950", "MARCH", "", "2026", "DECEMBER"},
     "the birth day must be a whole number from 1 to 31: (empty)\n"},
    {"talmeris: a birth day not whole",
     kTalmeris,
     {"AL", "1950", "MARCH", "12.5", "2026", "DECEMBER"},
     "the birth day must be a whole number from 1 to 31: 12.5\n"},
    {"talmeris: birth day -3",
     kTalmeris,
     {"AL", "1950", "MARCH", "-3", "2026", "DECEMBER"},
     "the birth day must be a whole number from 1 to 31: -3\n"},
    {"talmeris: born on 30 February",
     kTalmeris,
     {"AL", "1950", "FEBRUARY", "30", "2026", "DECEMBER"},
     "THERE CAN BE NO MORE THAN 29 DAYS IN FEBRUARY\n"},
    {"talmeris: born on a day September lacks",
     kTalmeris,
     {"AL", "1950", "SEPTEMBER", "31", "2026", "DECEMBER"},
     "THEIR CAN BE NO MORE THAN 30 DAYS IN SEPTEMBER\n"},
    {"talmeris: born on day 32",
     kTalmeris,
     {"AL", "1950", "JANUARY", "32", "2026", "DECEMBER"},
     "THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH\n"},
    // The screen goes on with what to do at the keyboard: left out here.
    {"talmeris: born on 29 February of a common year",
     kTalmeris,
     {"AL", "1951", "FEBRUARY", "29", "2026", "DECEMBER"},
     "IN THE YEAR  1951  FEBRUARY DID NOT HAVE  29  DAYS.\n"},
    // talmeris: the period.
    {"talmeris: an empty year to chart",
     kTalmeris,
     {"AL", "1950", "MARCH", "10", "", "DECEMBER"},
     "the year to chart must be a whole number from 1950 to 2087 (the birth year to 137 years "
     "on): (empty)\n"},
    {"talmeris: a year 138 on",
     kTalmeris,
     {"AL", "1950", "MARCH", "10", "2088", "JANUARY"},
     "the year to chart must be a whole number from 1950 to 2087 (the birth year to 137 years "
     "on): 2088\n"},
    {"talmeris: a year before the birth",
     kTalmeris,
     {"AL", "1950", "MARCH", "10", "1949", "JANUARY"},
     "the year to chart must be a whole number from 1950 to 2087 (the birth year to 137 years "
     "on): 1949\n"},
    {"talmeris: a month to chart too short",
     kTalmeris,
     {"AL", "1950", "MARCH", "10", "2026", "SE"},
     "the month to chart must be named by its first three letters, JAN to DEC: SE\n"},
    {"talmeris: a month to chart that is none",
     kTalmeris,
     {"AL", "1950", "MARCH", "10", "2026", "SEQ"},
     "the month to chart must be named by its first three letters, JAN to DEC: SEQ\n"},
    // The period check asks again without a beep or a message.
    {"talmeris: a month before the birth",
     kTalmeris,
     {"AL", "1950", "MARCH", "10", "1950", "FEBRUARY"},
     "the month to chart must not be before the birth month, 1950-03: 1950-02\n"},
};

TEST(PrintReading, EveryRefusalSaysItsRuleOrTheDialogsMessageAndPrintsNoPage) {
    for (const RefusalCase& c : kRefusalCases) {
        // A refused answer has to end the run by itself: the good answers after it must not be
        // taken for the prompt that asks again, or a page could come out or another message
        // appear.
        const PrintOutcome printed =
            printReading(c.program.moduleName, c.program.body, c.answers, false);
        // Non-fatal checks, so a wrong row still leaves the others to be tried, and status, page
        // and message are reported together.
        EXPECT_EQ(printed.status, kRefusedStatus) << c.name;
        EXPECT_EQ(printed.out, "") << c.name;
        EXPECT_EQ(printed.err, c.err) << c.name;
    }
}

// The same refusals reached from the command line's dates: the answers they
// give meet the same rules.
TEST(PrintReading, DatesGivenAheadMeetTheDialogsRules) {
    struct Case {
        const ProgramUnderTest& program;
        dialogs::ReadingAsked asked;
        std::string err;
    };
    // These dates are well formed, so answersFor must turn them into answers without a problem;
    // the refusal then comes from the dialog. 1951-02-29 shows the split: it passes as a date in
    // form and is refused only when the dialog meets day 29 in a common year.
    const Case cases[] = {
        {kQuorvan,
         {"JOHN DOE", "1950-03-10", "2088-01-01", ""},
         "the year to read must be from 1950 to 2087 (the birth year to 137 years on): 2088\n"},
        {kQuorvan,
         {"JOHN DOE", "1950-03-10", "1950-03-09", ""},
         "the day to read must not be before the birth date, 1950-03-10: 1950-03-09\n"},
        {kTalmeris,
         {"JOHN DOE", "1950-03-10", "1950-02", ""},
         "the month to chart must not be before the birth month, 1950-03: 1950-02\n"},
        {kTalmeris,
         {"JOHN DOE", "1951-02-29", "2026-12", ""},
         "IN THE YEAR  1951  FEBRUARY DID NOT HAVE  29  DAYS.\n"},
    };
    for (const Case& c : cases) {
        const PrintOutcome printed = printReading(
            c.program.moduleName, c.program.body, answersFor(c.program, c.asked), false);
        // The rows have no name, so the period, different in each of them, tells which one failed.
        EXPECT_EQ(printed.status, kRefusedStatus) << c.asked.period;
        EXPECT_EQ(printed.err, c.err) << c.asked.period;
    }
}

TEST(PrintReading, ANameThatEndsTheProgramPrintsNoPage) {
    // An empty name leaves for the menu; the off-screen run starts nothing.
    const PrintOutcome printed = printReading("QUORVAN",
                                              singleday::runQuorvan,
                                              {"", "1950", "MARCH", "10", "2026", "DECEMBER", "25"},
                                              false);
    // Ending early is told apart from a refusal by its own status constant and message: here no
    // rule was broken, yet there is nothing to print.
    EXPECT_EQ(printed.status, kNoPageStatus);
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "the program ended before its page was drawn\n");
}

// Builds a page from its text, row 0 and column 0 at the top left. Cells not covered keep their
// defaults, and the colours are left alone for the test to set. There is no bounds check: the rows
// must fit the grid.
Grid gridOf(const std::vector<std::string>& rows) {
    Grid grid{};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            grid[row][column].character = rows[row][column];
    }
    return grid;
}

TEST(PageText, TrailingBlanksAndEmptyRowsAreLeftOut) {
    Grid grid = gridOf({"  TWO BLANKS IN FRONT", "", "A ROW AFTER AN EMPTY ONE   ", "", ""});
    // The row's text fills columns 0 to 26, its last three being blanks. With a character in
    // column 30, the blanks from 24 to 29 are no longer trailing, so six of them must be printed
    // before the "?".
    grid[2][30].character = '\x80';  // no ASCII: shown as '?'
    // An empty row between two others is kept as a bare newline, while the two empty rows at the
    // end vanish.
    EXPECT_EQ(pageText(grid, false), "  TWO BLANKS IN FRONT\n\nA ROW AFTER AN EMPTY ONE      ?\n");
    // A blank page gives no text at all, not even a newline, and in colour no stray codes either.
    EXPECT_EQ(pageText(Grid{}, false), "");
    EXPECT_EQ(pageText(Grid{}, true), "");
}

TEST(PageText, ColoursChangeWhereTheCellsDoAndBlanksOnGreyStay) {
    Grid grid = gridOf({"AB C", "", "X"});
    // PC colour 14 is 6 + 8; hue 6 is ANSI 3, and the bright bit moves it from the 30s to the 90s,
    // hence 93 below.
    grid[0][1].foreground = 14;  // B yellow
    grid[0][2].foreground = 0;   // a blank and C, black on grey
    grid[0][2].background = 7;
    grid[0][3].foreground = 0;
    grid[0][3].background = 7;
    // Six blanks, columns 4 to 9, after the C. Their grey background is visible, so in colour they
    // are part of the row, though nothing follows them.
    for (int column = 4; column < 10; ++column) grid[0][column] = {' ', 0, 7};
    // Both colours go through the red and blue swap: 9 is 1 + 8 and becomes 94, background 4
    // becomes 41.
    grid[2][0] = {'X', 9, 4};  // light blue on red
    // Codes appear where the colours change, not before each cell: the blank, the C and the six
    // blanks after it share one "30;47". A, with no colours set, comes out in the defaults 37;40.
    // Each row that has text sets its colours afresh and ends with a reset; the empty one has no
    // codes.
    EXPECT_EQ(pageText(grid, true),
              "\x1b[37;40mA\x1b[93;40mB\x1b[30;47m C      \x1b[0m\n"
              "\n"
              "\x1b[94;41mX\x1b[0m\n");
    // Without colours, the blanks on grey are trailing blanks like any other.
    EXPECT_EQ(pageText(grid, false), "AB C\n\nX\n");
}

TEST(Colour, WhenToColour) {
    struct Case {
        ColourWhen when;
        bool toTerminal;
        // The value of NO_COLOR, or null when the variable is not set.
        const char* noColour;
        bool coloured;
    };
    // Auto colours a terminal unless NO_COLOR has a value such as "1". Always and Never are
    // settled by the option alone: Always colours even with no terminal and NO_COLOR set, and
    // Never leaves a terminal plain.
    const Case cases[] = {
        {ColourWhen::Auto, true, nullptr, true},
        {ColourWhen::Auto, false, nullptr, false},
        {ColourWhen::Auto, true, "1", false},
        {ColourWhen::Auto, true, "", true},
        {ColourWhen::Always, false, "1", true},
        {ColourWhen::Never, true, nullptr, false},
    };
    for (const Case& c : cases) {
        // The null check in the message is needed: writing a null char pointer to a stream is
        // undefined.
        EXPECT_EQ(colourWanted(c.when, c.toTerminal, c.noColour), c.coloured)
            << static_cast<int>(c.when) << " " << c.toTerminal << " "
            << (c.noColour ? c.noColour : "(unset)");
    }
    // Several words lead to one choice, and they are matched exactly, case included: "always" is
    // known and "Always" is not. No value means an unknown word, which the caller can tell apart
    // from Auto.
    EXPECT_EQ(colourWhenOf("always"), ColourWhen::Always);
    EXPECT_EQ(colourWhenOf("force"), ColourWhen::Always);
    EXPECT_EQ(colourWhenOf("none"), ColourWhen::Never);
    EXPECT_EQ(colourWhenOf("tty"), ColourWhen::Auto);
    EXPECT_EQ(colourWhenOf("Always"), std::nullopt);
    EXPECT_EQ(colourWhenOf(""), std::nullopt);
}

}  // namespace
}  // namespace command_line
