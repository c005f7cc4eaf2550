// The entry dialogs: the title screen and the birth dialog as a whole page,
// the date page as a whole page, and every refusal with its beep, its
// message, its silent re-ask or its restart of the date page.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "generated/build_settings.hpp"
#include "tests/singleday/quorvan_run.hpp"

namespace singleday::tests {
namespace {

// Answers queued on the run fixture are played into the program as keystrokes, and the screen is
// examined once they run out and the program waits for more. Two tests compare a complete page,
// text and colours together, while the parameterised test checks just selected rows and the number
// of bells for one table entry at a time. The answers must be queued before run() is called, and
// the screen and bell count are read after it. The strings here are used to build the case table
// during start-up, which follows the order of definition in this file, so they must stay above
// that table.
const std::string kNamePrompt = " ENTER FIRST & LAST NAME or (ENTER/RETURN) : ";
const std::string kBirthYearPrompt = " WHAT YEAR WERE YOU BORN           (19xx)  : ";
// Upper and lower case are alike here, and three letters decide: marx is taken as March, while MA
// is refused for its length and JLY because no month begins that way.
const std::string kBirthMonthPrompt = " WHAT MONTH WERE YOU BORN      (JAN - DEC) : ";
// The limit of a short month is tested before the general limit of 31, which is why 40 in February
// names 29 days and 32 in January names 31. Above 50 the question simply returns, without bell or
// message.
const std::string kBirthDayPrompt = " WHAT DAY WERE YOU BORN             (1-31) : ";
// The rows are compared letter for letter, so this text has to agree with the program's prompt and
// with the date page drawing below. The accepted span is 137 years: from a birth year of 1950,
// 2087 passes and 2088 is refused.
const std::string kTargetYearPrompt = " WHAT YEAR DO YOU WANT BIOTHYTHM FOR    (19xx)  : ";
// A month is compared with the birth month just when the target year equals the birth year: for a
// birth in March 1950, FEB of 1950 restarts the page, whereas FEB of 1990 goes on to the day.
const std::string kTargetMonthPrompt = " WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ";
// Unlike the birth day question, this one beeps for 51. Its refusal message quotes the entry as
// typed, so 0.4 appears as 0.4 and an empty entry leaves two blanks in a row.
const std::string kTargetDayPrompt = " WHAT DAY DO YOU WANT BIORHYTHM FOR      (1-31) : ";

using EntryDialog = QuorvanRun;

// April with 31 days is chosen because it leaves an error message and a repeated prompt on the
// page, so one comparison covers the title, the accepted answers and a refusal. The drawing lists
// 25 rows of text followed by 25 rows of colours.
TEST_F(EntryDialog, TitleScreenAndBirthDialogWithARefusedDay) {
    answers({"John Doe", "1950", "apr", "31"});
    // The run yields no value when it stops for want of input instead of reaching its end.
    EXPECT_FALSE(run().has_value());  // waiting for the day again

    // Row 2: the version at column 1 and the last-updated label ending in
    // column 80 (at column 60, where a label of 21 characters stands).
    const std::string version(settings::kVersionLabel);
    const std::string updated(settings::kUpdatedLabel);
    std::string row2 = version;
    // Resizing pads a short version with blanks and would cut a long one, so the label always
    // starts at the same distance from the right edge. The label itself must not exceed 80
    // characters, because the subtraction is unsigned and would wrap round.
    row2.resize(80 - updated.size(), ' ');
    row2 += updated;
    const std::string notice(settings::kNoticeLine);

    // Rows 2 and 25 come from the build settings and are filled in below.
    testsupport::Page expected = testsupport::parsePage(R"(
|                      B I O R H Y T H M    Q U O R V A N                        |
|                                                                                |
|                                                                                |
|                WHY WASTE 25 CENTS IN A BIORHYTHM QUORVAN WHEN                  |
|                           YOU CAN GET IT HERE !!!!                             |
|                                                                                |
|                  ENTER NAME AND BIRTH INFORMATION FOR PERSON                   |
|                          WHOSE BIORHYTHM IS DESIRED.                           |
|                                                                                |
| ENTER FIRST & LAST NAME or (ENTER/RETURN) : John Doe                           |
|                                                                                |
|                       ENTER REQUESTED BIRTH INFORMATION.                       |
|                                                                                |
| WHAT YEAR WERE YOU BORN           (19xx)  : 1950                               |
| WHAT MONTH WERE YOU BORN      (JAN - DEC) : apr                                |
| WHAT DAY WERE YOU BORN             (1-31) : 31                                 |
|   THERE CAN BE NO MORE THAN 30 DAYS IN APRIL                                   |
| WHAT DAY WERE YOU BORN             (1-31) :                                    |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|CCCCCCCCCCCCCCCCCCCC######################################CCCCCCCCCCCCCCCCCCCCCC|
|cccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccccc|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyCCCCCCCCCCCCCCCCCC|
|yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|.............................................................CCCCCCCCCCCCCCCCCCC|
|.....................................................CCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|gggggggggggggggggggggggggggggggggggggggggggggwwwwwwwwCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|.........................................................CCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|gggggggggggggggggggggggggggggggggggggggggggggwwwwCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|gggggggggggggggggggggggggggggggggggggggggggggwwwCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|gggggggggggggggggggggggggggggggggggggggggggggwwCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|gggggggggggggggggggggggggggggggggggggggggggggCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC|
)",
                                                        "the title screen and the birth dialog");
    // The vector index counts from 0, so row 2 is element 1. Only the text is replaced; the
    // colours of this row stay as drawn above.
    expected.text[1] = row2;
    // The notice has to fit into kColumns, since an unsigned difference below zero would ask for
    // an enormous string of blanks.
    expected.text[24] = notice + std::string(console::kColumns - notice.size(), ' ');
    // The coloured stretch follows the length of the notice, so a different notice in the build
    // settings needs no change to the drawing. Text and colours must both be set before the
    // comparison.
    expected.colours[24] =
        std::string(notice.size(), '#') + std::string(console::kColumns - notice.size(), 'C');
    testsupport::expectPage(shown(), expected);
    // The name, year and month are accepted silently; the single bell belongs to the refused 31.
    EXPECT_EQ(terminal.bells(), 1);
    // The line editor shows its cursor where the day is typed.
    EXPECT_EQ(terminal.shown().cursorRow, 18);
    // The prompt fills 45 columns, which puts the first typed character in column 46, counting
    // from 1.
    EXPECT_EQ(terminal.shown().cursorColumn, 46);
    // The position alone would also match a cursor that is not displayed, so its shape is checked
    // as well.
    EXPECT_NE(terminal.shown().cursor, console::CursorShape::Hidden);
}

// Day 30 completes the birth dialog and brings up the second page, which shows the typed apr as
// APRIL in the birth date. February then refuses 30, and the message stands between the refused
// entry and the new prompt.
TEST_F(EntryDialog, DatePageWithARefusedDay) {
    answers({"John Doe", "1950", "apr", "30", "1990", "february", "30"});
    EXPECT_FALSE(run().has_value());

    // Nothing of the first page may remain: the rows outside this dialog are expected blank, so
    // leftovers of the title screen would fail the comparison.
    testsupport::expectPage(shown(),
                            testsupport::parsePage(R"(
|                                                                                |
|                                                                                |
|                                                                                |
|                      ENTER INFORMATION FOR DATE DESIRED.                       |
|                                                                                |
|                                                                                |
|                        BIRTH DATE = APRIL 30, 1950                             |
|                                                                                |
|                                                                                |
| WHAT YEAR DO YOU WANT BIOTHYTHM FOR    (19xx)  : 1990                          |
| WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : february                      |
| WHAT DAY DO YOU WANT BIORHYTHM FOR      (1-31) : 30                            |
|   FEBRUARY DOES NOT HAVE 30 DAYS !                                             |
| WHAT DAY DO YOU WANT BIORHYTHM FOR      (1-31) :                               |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|                                                                                |
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|CCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCC.............................|
|................................................................................|
|................................................................................|
|ggggggggggggggggggggggggggggggggggggggggggggggggggwwww..........................|
|ggggggggggggggggggggggggggggggggggggggggggggggggggwwwwwwww......................|
|ggggggggggggggggggggggggggggggggggggggggggggggggggww............................|
|MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM.............................................|
|gggggggggggggggggggggggggggggggggggggggggggggggggg..............................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
|................................................................................|
)",
                                                   "the date page"));
    EXPECT_EQ(terminal.bells(), 1);
}

// A refused answer and what follows it on the screen. Each case types its
// answers, each ended by ENTER, and stops where the next answer is awaited.
struct RefusalCase {
    // Used for printing only; it takes no part in the checks.
    const char* what;
    // An empty string stands for ENTER pressed with nothing typed.
    std::vector<std::string> answers;
    // The total for the whole run, not just for the last answer. Zero fits both an accepted answer
    // and a silent repeat, and the rows tell them apart: after 2200 row 15 asks for the month,
    // after 2200.4 it asks for the year again.
    int bells;
    // Rows count from 1. An empty text demands a blank row, and rows not listed are not checked.
    std::vector<std::pair<int, std::string>> rows;  // row and its text, trailing blanks left out
};

// GoogleTest finds this overload through the namespace of RefusalCase and names the case in its
// output; without it the struct would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.what; }

// The person of the date page cases: JOHN DOE, born on 10 March 1950.
std::vector<std::string> afterJohnDoe(std::vector<std::string> answers) {
    // These four answers are accepted without a bell, so a bell in a date page case comes from the
    // case's own answers. The limits in those cases depend on this date: 1949, FEB of 1950 and 9
    // March 1950 all lie just before it.
    answers.insert(answers.begin(), {"JOHN DOE", "1950", "MAR", "10"});
    return answers;
}
std::vector<std::string> afterName(std::vector<std::string> answers) {
    // The name is accepted and fits on its row, which keeps the birth year question on row 14 for
    // the cases built with this.
    answers.insert(answers.begin(), "JOHN DOE");
    return answers;
}

// Expected on row 4 after a restart, together with blank rows below the year prompt, which shows
// that the page was drawn afresh and not continued downwards.
const std::string datePageTitle = "                      ENTER INFORMATION FOR DATE DESIRED.";
// Normally on row 12. The accepted 35-letter name is typed with four blanks, and 45 + 39 = 84
// characters run over into the next row, moving this line to row 13.
const std::string birthInformation = "                       ENTER REQUESTED BIRTH INFORMATION.";

// Row numbers follow from the layout. The birth questions start on rows 14, 15 and 16, the target
// questions on 10, 11 and 12; a plain refusal repeats the prompt one row lower, and a message
// pushes it down one more. A refused 29 February in the birth dialog instead leaves two blank rows
// and asks for the year on row 20 of the same page. An accepted answer is proved by the next
// question or page appearing.
const RefusalCase refusalCases[] = {
    // the name
    {"a name of 35 characters is taken; blanks around it do not count",
     {"  " + std::string(35, 'N') + "  "},
     0,
     {{13, birthInformation}, {15, kBirthYearPrompt}}},
    {"a name of 36 characters beeps",
     {std::string(36, 'N')},
     1,
     {{10, kNamePrompt + std::string(35, 'N')}, {11, "N"}, {12, kNamePrompt}}},
    {"inner blanks count", {"ABCDEFGHIJ KLMNOPQRS TUVWXYZ 0123456"}, 1, {{12, kNamePrompt}}},
    // the birth year
    {"1877.4 rounds to 1877 and beeps",
     afterName({"1877.4"}),
     1,
     {{14, kBirthYearPrompt + "1877.4"}, {15, kBirthYearPrompt}}},
    {"1877.5 rounds to 1878 and is taken", afterName({"1877.5"}), 0, {{15, kBirthMonthPrompt}}},
    {"2200 is taken", afterName({"2200"}), 0, {{15, kBirthMonthPrompt}}},
    {"2200.4 is asked again without a beep", afterName({"2200.4"}), 0, {{15, kBirthYearPrompt}}},
    {"-1 is asked again without a beep", afterName({"-1"}), 0, {{15, kBirthYearPrompt}}},
    {"19xx reads as 19 and beeps", afterName({"19xx"}), 1, {{15, kBirthYearPrompt}}},
    // the birth month
    {"MA is too short and beeps", afterName({"1950", "MA"}), 1, {{16, kBirthMonthPrompt}}},
    {"JLY is no month and beeps", afterName({"1950", "JLY"}), 1, {{16, kBirthMonthPrompt}}},
    {"MARX counts by its first three letters",
     afterName({"1950", "marx", "10"}),
     0,
     {{7, "                        BIRTH DATE = MARCH 10, 1950"}}},
    // the birth day
    {"a day of 0 beeps", afterName({"1950", "MAR", "0"}), 1, {{17, kBirthDayPrompt}}},
    {"an empty day beeps", afterName({"1950", "MAR", ""}), 1, {{17, kBirthDayPrompt}}},
    {"51 is asked again without a beep",
     afterName({"1950", "MAR", "51"}),
     0,
     {{17, kBirthDayPrompt}}},
    {"31 in April",
     afterName({"1950", "April", "31"}),
     1,
     {{17, "   THERE CAN BE NO MORE THAN 30 DAYS IN APRIL"}, {18, kBirthDayPrompt}}},
    {"40 in February gets the 29-day message, not the 31-day one",
     afterName({"1950", "FEB", "40"}),
     1,
     {{17, "   THERE CAN BE NO MORE THAN 29 DAYS IN FEBRUARY"}, {18, kBirthDayPrompt}}},
    {"32 in January",
     afterName({"1950", "JAN", "32"}),
     1,
     {{17, "   THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH"}, {18, kBirthDayPrompt}}},
    {"29 February 1987 goes back to the year",
     afterName({"1987", "FEB", "29"}),
     1,
     {{17, "   IN THE YEAR 1987 FEBRUARY DID NOT HAVE 29 DAYS."},
      {18, ""},
      {19, ""},
      {20, kBirthYearPrompt}}},
    {"29 February 1900 is a date: every fourth year is a leap year",
     afterName({"1900", "FEB", "29"}),
     0,
     {{7, "                        BIRTH DATE = FEBRUARY 29, 1900"}, {10, kTargetYearPrompt}}},
    {"29 February 2100 is a date",
     afterName({"2100", "FEB", "29"}),
     0,
     {{7, "                        BIRTH DATE = FEBRUARY 29, 2100"}, {10, kTargetYearPrompt}}},
    // the target year
    {"137 years after the birth year is taken",
     afterJohnDoe({"2087"}),
     0,
     {{11, kTargetMonthPrompt}}},
    {"138 years after the birth year beeps", afterJohnDoe({"2088"}), 1, {{11, kTargetYearPrompt}}},
    {"a year before the birth year beeps", afterJohnDoe({"1949"}), 1, {{11, kTargetYearPrompt}}},
    {"a year above 3000 beeps", afterJohnDoe({"3000.6"}), 1, {{11, kTargetYearPrompt}}},
    // the target month
    {"a target month too short beeps", afterJohnDoe({"1990", "JU"}), 1, {{12, kTargetMonthPrompt}}},
    {"a month before the birth month of the birth year starts the page over",
     afterJohnDoe({"1950", "FEB"}),
     1,
     {{4, datePageTitle},
      {7, "                        BIRTH DATE = MARCH 10, 1950"},
      {10, kTargetYearPrompt},
      {11, ""},
      {12, ""}}},
    {"the birth month of the birth year is taken",
     afterJohnDoe({"1950", "MAR"}),
     0,
     {{12, kTargetDayPrompt}}},
    // the target day
    {"a day before the birth day in the birth month starts the page over",
     afterJohnDoe({"1950", "MAR", "9"}),
     1,
     {{4, datePageTitle}, {10, kTargetYearPrompt}, {11, ""}, {12, ""}, {13, ""}}},
    {"the birth day itself is taken",
     afterJohnDoe({"1950", "MAR", "10"}),
     0,
     {{1, "           BIORHYTHM   For : MARCH  10, 1950"}}},
    {"30 in February",
     afterJohnDoe({"1990", "FEB", "30"}),
     1,
     {{13, "   FEBRUARY DOES NOT HAVE 30 DAYS !"}, {14, kTargetDayPrompt}}},
    {"29 February of a year not divisible by 4",
     afterJohnDoe({"1991", "FEB", "29"}),
     1,
     {{13, "   FEBRUARY DOES NOT HAVE 29 DAYS !"}, {14, kTargetDayPrompt}}},
    {"31 in June",
     afterJohnDoe({"1990", "JUNE", "31"}),
     1,
     {{13, "   JUNE DOES NOT HAVE 31 DAYS !"}}},
    {"an empty day shows nothing between the words",
     afterJohnDoe({"1990", "MAR", ""}),
     1,
     {{13, "   MARCH DOES NOT HAVE  DAYS !"}, {14, kTargetDayPrompt}}},
    {"a day rounding to 0 shows the entry",
     afterJohnDoe({"1990", "MAR", "0.4"}),
     1,
     {{13, "   MARCH DOES NOT HAVE 0.4 DAYS !"}}},
    {"a day above 50 beeps without a message",
     afterJohnDoe({"1990", "MAR", "51"}),
     1,
     {{13, kTargetDayPrompt}}},
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Refusals : public QuorvanRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, BeepOrNotAndAskAgain) {
    const RefusalCase& c = GetParam();
    answers(c.answers);
    EXPECT_FALSE(run().has_value());
    // Shows that every keystroke was consumed, so the rows below describe the screen after the
    // last answer and not after an earlier stop.
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_EQ(terminal.bells(), c.bells);
    // The expected text is trimmed too, because the prompt constants end in a blank that the
    // trimmed screen row no longer has.
    for (const auto& [r, text] : c.rows)
        EXPECT_EQ(trimmedRow(r), testsupport::trimEnd(text)) << "row " << r;
}

// No name generator is given, so the cases are numbered by their position in the table, and
// inserting one shifts the numbers of those after it. The prefix lets a filter on EntryDialog*
// select these cases along with the two page tests.
INSTANTIATE_TEST_SUITE_P(EntryDialog, Refusals, ::testing::ValuesIn(refusalCases));

}  // namespace
}  // namespace singleday::tests
