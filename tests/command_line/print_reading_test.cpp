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

struct ProgramUnderTest {
    std::string_view moduleName;
    void (*body)(TextScreen&);
    dialogs::ReadingPeriod period;
};

constexpr ProgramUnderTest kQuorvan{"QUORVAN", singleday::runQuorvan, dialogs::ReadingPeriod::Day};
constexpr ProgramUnderTest kTalmeris{
    "TALMERIS", monthchart::runTalmeris, dialogs::ReadingPeriod::Month};

std::vector<std::string> answersFor(const ProgramUnderTest& program,
                                    const dialogs::ReadingAsked& asked) {
    const dialogs::AnswersAhead ahead = dialogs::answersAhead(asked, program.period);
    EXPECT_EQ(ahead.problem, "");
    return ahead.answers;
}

// The screen of an interactive run at its closing question: the keys typed
// one by one, as a user types them.
Grid interactivePage(const ProgramUnderTest& program, std::string_view keys) {
    ScriptedTerminal terminal;
    terminal.type(keys);
    EXPECT_FALSE(runHeadless(terminal, program.moduleName, program.body).has_value())
        << "the program ended instead of asking its closing question";
    return terminal.shown().grid;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_TRUE(text.empty() || text.back() == '\n') << "the last line is not ended";
    return lines;
}

// PC colours from the printed ANSI ones, as a terminal shows them.
int pcColourOfAnsi(int ansi) {
    constexpr int kPcOfAnsiBase[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kPcOfAnsiBase[ansi & 7] + (ansi & 8);
}

// The cells a terminal shows for printed lines in colour: the SGR colours
// read back, each row starting from the terminal's defaults (unknown: -1).
struct ShownCell {
    char character = ' ';
    int foreground = -1;
    int background = -1;
};

std::vector<std::vector<ShownCell>> cellsShownBy(const std::string& text) {
    std::vector<std::vector<ShownCell>> rows;
    for (const std::string& line : linesOf(text)) {
        std::vector<ShownCell> row;
        int foreground = -1;
        int background = -1;
        for (std::size_t at = 0; at < line.size();) {
            if (line[at] != '\x1b') {
                row.push_back({line[at++], foreground, background});
                continue;
            }
            const std::size_t end = line.find('m', at);
            EXPECT_TRUE(line.compare(at, 2, "\x1b[") == 0 && end != std::string::npos) << line;
            if (end == std::string::npos) break;
            std::istringstream codes(line.substr(at + 2, end - at - 2));
            for (std::string code; std::getline(codes, code, ';');) {
                const int n = std::stoi(code);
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
        EXPECT_TRUE(line.empty() || line.ends_with("\x1b[0m")) << "a row ends in its colours";
        rows.push_back(row);
    }
    return rows;
}

struct PageCase {
    const char* name;
    const ProgramUnderTest& program;
    dialogs::ReadingAsked asked;
    std::string_view typed;     // the same answers, as a user types them
    std::string_view question;  // what row 25 holds at the closing question
};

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
        EXPECT_EQ(trimBlanks(rowText(shown, kRows)), c.question) << c.name;
        const PrintOutcome printed = printReading(
            c.program.moduleName, c.program.body, answersFor(c.program, c.asked), false);
        ASSERT_EQ(printed.status, 0) << c.name << ": " << printed.err;
        EXPECT_EQ(printed.err, "") << c.name;
        const std::vector<std::string> lines = linesOf(printed.out);
        ASSERT_LE(lines.size(), std::size_t{kScrollRows}) << c.name << ": row 25 printed";
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_NE(lines.back(), "") << c.name << ": an empty row at the end";
        for (int row = 1; row <= kScrollRows; ++row) {
            const std::string line = row <= static_cast<int>(lines.size()) ? lines[row - 1] : "";
            EXPECT_TRUE(line.empty() || line.back() != ' ') << c.name << ", row " << row;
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
                const bool printedCell = row <= static_cast<int>(rows.size()) &&
                                         column <= static_cast<int>(rows[row - 1].size());
                if (!printedCell) {
                    // Left out only where the terminal shows the same: a blank on black.
                    EXPECT_TRUE(want.character == ' ' && want.background == 0)
                        << c.name << ", row " << row << " column " << column;
                    continue;
                }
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

struct RefusalCase {
    const char* name;
    const ProgramUnderTest& program;
    dialogs::ReadingAsked asked;
    std::string err;  // exactly
};

const std::string kTooLongForQuorvan(36, 'A');
const std::string kTooLongForTalmeris(34, 'A');
const std::string kLongerThanALine(300, 'A');

const RefusalCase kRefusalCases[] = {
    // The dialogs' own messages.
    {"quorvan: a day February lacks",
     kQuorvan,
     {"AL", "1950-03-10", "2026-02-30", ""},
     "FEBRUARY DOES NOT HAVE 30 DAYS !\n"},
    {"quorvan: 29 February of a common year",
     kQuorvan,
     {"AL", "1950-03-10", "2027-02-29", ""},
     "FEBRUARY DOES NOT HAVE 29 DAYS !\n"},
    {"quorvan: born on a day April lacks",
     kQuorvan,
     {"AL", "1950-04-31", "2026-12-25", ""},
     "THERE CAN BE NO MORE THAN 30 DAYS IN APRIL\n"},
    {"quorvan: born on 29 February of a common year",
     kQuorvan,
     {"AL", "1987-02-29", "2026-12-25", ""},
     "IN THE YEAR 1987 FEBRUARY DID NOT HAVE 29 DAYS.\n"},
    {"talmeris: born on 30 February",
     kTalmeris,
     {"AL", "1950-02-30", "2026-12", ""},
     "THERE CAN BE NO MORE THAN 29 DAYS IN FEBRUARY\n"},
    {"talmeris: born on a day September lacks",
     kTalmeris,
     {"AL", "1950-09-31", "2026-12", ""},
     "THEIR CAN BE NO MORE THAN 30 DAYS IN SEPTEMBER\n"},
    // Carried over two rows on the screen, one message again.
    {"talmeris: born on 29 February of a common year",
     kTalmeris,
     {"AL", "1951-02-29", "2026-12", ""},
     "IN THE YEAR  1951  FEBRUARY DID NOT HAVE  29  DAYS.  PLEASE START OVER AGAIN !  WHEN READY "
     "HIT (ENTER) KEY?\n"},
    // Refusals without a message: the answer and its prompt.
    {"quorvan: a birth year before 1878",
     kQuorvan,
     {"AL", "1877-12-31", "1990-01-01", ""},
     "refused: \"1877\" for WHAT YEAR WERE YOU BORN (19xx)\n"},
    {"quorvan: a birth year asked again without a beep",
     kQuorvan,
     {"AL", "2500-01-01", "2501-01-01", ""},
     "refused: \"2500\" for WHAT YEAR WERE YOU BORN (19xx)\n"},
    {"quorvan: a day 138 years on",
     kQuorvan,
     {"AL", "1950-03-10", "2088-01-01", ""},
     "refused: \"2088\" for WHAT YEAR DO YOU WANT BIOTHYTHM FOR (19xx)\n"},
    {"quorvan: a month before the birth",
     kQuorvan,
     {"AL", "1950-03-10", "1950-02-28", ""},
     "refused: \"FEBRUARY\" for WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC)\n"},
    {"quorvan: a day before the birth",
     kQuorvan,
     {"AL", "1950-03-10", "1950-03-09", ""},
     "refused: \"9\" for WHAT DAY DO YOU WANT BIORHYTHM FOR (1-31)\n"},
    {"quorvan: a name too long",
     kQuorvan,
     {kTooLongForQuorvan, "1950-03-10", "2026-12-25", ""},
     "refused: \"" + kTooLongForQuorvan + "\" for ENTER FIRST & LAST NAME or (ENTER/RETURN)\n"},
    {"talmeris: a name too long",
     kTalmeris,
     {kTooLongForTalmeris, "1950-03-10", "2026-12", ""},
     "refused: \"" + kTooLongForTalmeris + "\" for ENTER FIRST & LAST NAME or (ENTER/RETURN)\n"},
    // The line takes 255 characters: the rest beeps, and that refuses it.
    {"talmeris: a name longer than a line",
     kTalmeris,
     {kLongerThanALine, "1950-03-10", "2026-12", ""},
     "refused: \"" + kLongerThanALine + "\" for ENTER FIRST & LAST NAME or (ENTER/RETURN)\n"},
    {"talmeris: a birth year after 2200",
     kTalmeris,
     {"AL", "2201-01-01", "2202-01", ""},
     "refused: \"2201\" for WHAT YEAR WERE YOU BORN\n"},
    {"talmeris: a year 138 on",
     kTalmeris,
     {"AL", "1950-03-10", "2088-01", ""},
     "refused: \"2088\" for WHAT YEAR DO YOU WANT BIORHYTHM FOR\n"},
    // The period check asks again without a beep or a message.
    {"talmeris: a month before the birth",
     kTalmeris,
     {"AL", "1950-03-10", "1950-02", ""},
     "refused: \"FEBRUARY\" for WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC)\n"},
};

TEST(PrintReading, ARefusedAnswerGivesTheDialogsMessageAndNoPage) {
    for (const RefusalCase& c : kRefusalCases) {
        const PrintOutcome printed = printReading(
            c.program.moduleName, c.program.body, answersFor(c.program, c.asked), false);
        EXPECT_EQ(printed.status, kRefusedStatus) << c.name;
        EXPECT_EQ(printed.out, "") << c.name;
        EXPECT_EQ(printed.err, c.err) << c.name;
    }
}

TEST(PrintReading, ANameThatEndsTheProgramPrintsNoPage) {
    // An empty name leaves for the menu; the off-screen run starts nothing.
    const PrintOutcome printed = printReading("QUORVAN",
                                              singleday::runQuorvan,
                                              {"", "1950", "MARCH", "10", "2026", "DECEMBER", "25"},
                                              false);
    EXPECT_EQ(printed.status, kNoPageStatus);
    EXPECT_EQ(printed.out, "");
    EXPECT_EQ(printed.err, "the program ended before its page was drawn\n");
}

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
    grid[2][30].character = '\x80';  // no ASCII: shown as '?'
    EXPECT_EQ(pageText(grid, false), "  TWO BLANKS IN FRONT\n\nA ROW AFTER AN EMPTY ONE      ?\n");
    EXPECT_EQ(pageText(Grid{}, false), "");
    EXPECT_EQ(pageText(Grid{}, true), "");
}

TEST(PageText, ColoursChangeWhereTheCellsDoAndBlanksOnGreyStay) {
    Grid grid = gridOf({"AB C", "", "X"});
    grid[0][1].foreground = 14;  // B yellow
    grid[0][2].foreground = 0;   // a blank and C, black on grey
    grid[0][2].background = 7;
    grid[0][3].foreground = 0;
    grid[0][3].background = 7;
    for (int column = 4; column < 10; ++column) grid[0][column] = {' ', 0, 7};
    grid[2][0] = {'X', 9, 4};  // light blue on red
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
        const char* noColour;
        bool coloured;
    };
    const Case cases[] = {
        {ColourWhen::Auto, true, nullptr, true},
        {ColourWhen::Auto, false, nullptr, false},
        {ColourWhen::Auto, true, "1", false},
        {ColourWhen::Auto, true, "", true},
        {ColourWhen::Always, false, "1", true},
        {ColourWhen::Never, true, nullptr, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(colourWanted(c.when, c.toTerminal, c.noColour), c.coloured)
            << static_cast<int>(c.when) << " " << c.toTerminal << " "
            << (c.noColour ? c.noColour : "(unset)");
    }
    EXPECT_EQ(colourWhenOf("always"), ColourWhen::Always);
    EXPECT_EQ(colourWhenOf("force"), ColourWhen::Always);
    EXPECT_EQ(colourWhenOf("none"), ColourWhen::Never);
    EXPECT_EQ(colourWhenOf("tty"), ColourWhen::Auto);
    EXPECT_EQ(colourWhenOf("Always"), std::nullopt);
    EXPECT_EQ(colourWhenOf(""), std::nullopt);
}

}  // namespace
}  // namespace command_line
