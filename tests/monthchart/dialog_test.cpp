// The program's flow around the chart: the title screen, every refused and
// accepted answer, the start-over after an impossible birth date, the period
// check, the another-period question, the way out and the error report.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "console/text_ops.hpp"
#include "generated/build_settings.hpp"
#include "monthchart/chart_state.hpp"
#include "monthchart/talmeris.hpp"
#include "tests/monthchart/talmeris_run.hpp"

namespace monthchart::tests {
namespace {

using console::Cell;
using console::Ending;

// Each of the six prompts is 49 characters with its closing blank, so an answer starts in column
// 50. trimmedRow cuts that blank, which is why the tests add " " to a trimmed row before they
// compare it with a prompt.
constexpr std::string_view kNamePrompt = "ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ";
constexpr std::string_view kBirthYearPrompt = "WHAT YEAR WERE YOU BORN....................... : ";
constexpr std::string_view kBirthMonthPrompt = "WHAT MONTH WERE YOU BORN (JAN - DEC).......... : ";
constexpr std::string_view kBirthDayPrompt = "WHAT DAY WERE YOU BORN (1-31)................. : ";
constexpr std::string_view kTargetYearPrompt = "WHAT YEAR DO YOU WANT BIORHYTHM FOR........... : ";
constexpr std::string_view kTargetMonthPrompt = "WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ";

// Begins with the blank that parts it from the person's name, so the same text ends row 25
// whatever name stands before it.
constexpr std::string_view kQuestion = " DO YOU WISH TO CHECK ANOTHER PERIOD ?";

class Dialog : public TalmerisRun {
protected:
    // Compares only the start of the row, so an answer or blanks after the text do not matter.
    bool startsWith(int r, std::string_view text) const {
        return rowText(r).substr(0, text.size()) == text;
    }
    bool rowIsBlank(int r) const { return trimmedRow(r).empty(); }
    // The question is presented after the last day's marks, so finding it on row 25 tells that the
    // dialog got through all its answers and the drawing is over.
    bool chartIsShown() const { return trimmedRow(25).ends_with(kQuestion); }
    // The blank rows 7 to 24 matter as much as the title: they show that no later prompt, message
    // or chart is left on the screen. The title is cut out as 21 characters from column 30, and
    // row 6 must hold the bare prompt, without an answer.
    bool titleWithNamePromptIsShown() const {
        bool restBlank = true;
        for (int r = 7; r <= 24; ++r) restBlank = restBlank && rowIsBlank(r);
        return rowText(1).substr(29, 21) == "  B I O R H Y T H M  " &&
               trimmedRow(6) + " " == kNamePrompt && restBlank;
    }
};

// No answer is scripted, so run() comes back with the program still waiting at its first question,
// and the screen is the untouched title page.
TEST_F(Dialog, TitleScreenShowsTheBuildSettingsAndAsksForTheName) {
    run();
    const std::string version(settings::kVersionLabel);
    const std::string updated(settings::kUpdatedLabel);
    const std::string notice(settings::kNoticeLine);
    EXPECT_EQ(rowText(1), std::string(29, ' ') + "  B I O R H Y T H M  " + std::string(30, ' '));
    EXPECT_EQ(colourRow(1), std::string(29, '.') + std::string(21, '#') + std::string(30, '.'));
    // Columns 1 to 30 hold the version label filled up with blanks, columns 31 to 49 the 19
    // characters around the program's name. The label may have at most 30 characters, since the
    // subtraction is unsigned.
    EXPECT_EQ(rowText(2).substr(0, 49),
              version + std::string(30 - version.size(), ' ') + "     TALMERIS      ");
    EXPECT_EQ(colourRow(2).substr(0, 49), std::string(30, 'c') + std::string(19, 'w'));
    // Only the end of the row is compared, because the column where the label starts depends on
    // its length.
    EXPECT_TRUE(rowText(2).ends_with(updated)) << rowText(2);
    EXPECT_EQ(colourRow(2).substr(49), std::string(31, 'c'));
    for (int r = 3; r <= 5; ++r) EXPECT_TRUE(rowIsBlank(r)) << "row " << r;
    EXPECT_EQ(rowText(6), std::string(kNamePrompt) + std::string(31, ' '));
    EXPECT_EQ(colourRow(6).substr(0, 49), std::string(49, 'g'));
    // The notice starts in column 2, which leaves 79 columns for it and the blanks behind it.
    EXPECT_EQ(rowText(25), " " + notice + std::string(79 - notice.size(), ' '));
    EXPECT_EQ(colourRow(25),
              "." + std::string(notice.size(), '#') + std::string(79 - notice.size(), '.'));
    // The cursor stands right behind the 49 characters of the prompt.
    EXPECT_EQ(terminal.shown().cursorRow, 6);
    EXPECT_EQ(terminal.shown().cursorColumn, 50);
}

// The updated label ends by column 80 on row 2: from column 60 when it has
// the 21 characters planned for, earlier when the date has a two-digit month.
TEST(TitleScreen, UpdatedLabelEndsByColumn80) {
    struct Label {
        std::string text;
        // The first column follows from the length: 21 characters from column 60 and 22 characters
        // from column 59 both end in column 80.
        int firstColumn;
    };
    for (const Label& label :
         {Label{"Last Updated  3/05/91", 60}, Label{"Last Updated  12/20/26", 59}}) {
        SCOPED_TRACE(label.text);
        terminals::scripted::ScriptedTerminal terminal;
        console::TextScreen screen(terminal);
        ChartState chart;
        chart.versionLabel = "Version 2.1";
        chart.updatedLabel = label.text;
        // Drawn directly on a screen of its own instead of through run(), so that labels of both
        // lengths can be tried whatever the build settings hold.
        showTitleScreen(screen, chart);
        const std::string row2 = console::rowText(screen.grid(), 2);
        // The rest of the row must equal the label exactly, so a label that is cut off or stops
        // before column 80 fails too.
        EXPECT_EQ(row2.substr(label.firstColumn - 1), label.text);
        // The columns between the 49 fixed ones and the label: for a label from column 60 these
        // are the 10 columns 50 to 59.
        EXPECT_EQ(row2.substr(49, label.firstColumn - 50),
                  std::string(label.firstColumn - 50, ' '));
        // A label running past column 80 would go on here.
        EXPECT_EQ(console::rowText(screen.grid(), 3), std::string(80, ' '));
    }
}

// A refused answer: a beep, the message if any, and the same prompt again
// on the next line, with every earlier line kept.
struct Refusal {
    const char* what;
    std::vector<std::string_view> before;  // the answers already accepted
    std::string_view refused;
    // Fixed by the field: 6 for the name, 7 to 9 for the birth year, month and day, 11 and 12 for
    // the target year and month. Each accepted answer before it must fit on one row for this to
    // hold.
    int row;  // where the refused answer stands
    std::string_view prompt;
    // Empty when the program only beeps; the prompt then follows directly below the answer.
    std::string_view message;
};

// Many entries stand just outside a limit that kAcceptances meets from inside: 34 characters
// against 33 for the name, 1877 and 2201 against 1878 and 2200, and 2088 against a span of 137
// years, as 1950 + 137 = 2087. The messages are compared character for character, so their
// spelling is part of what is expected.
const Refusal kRefusals[] = {
    {"a name of 34 characters", {}, "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEFG", 6, kNamePrompt, ""},
    {"an empty birth year", {"ANN"}, "", 7, kBirthYearPrompt, ""},
    {"a birth year before 1878", {"ANN"}, "1877", 7, kBirthYearPrompt, ""},
    {"a birth year after 2200", {"ANN"}, "2201", 7, kBirthYearPrompt, ""},
    {"a birth year that is no number", {"ANN"}, "ABC", 7, kBirthYearPrompt, ""},
    {"a birth year read up to a letter", {"ANN"}, "19X0", 7, kBirthYearPrompt, ""},
    {"a birth year that is not whole", {"ANN"}, "1950.5", 7, kBirthYearPrompt, ""},
    {"an empty birth month", {"ANN", "1950"}, "", 8, kBirthMonthPrompt, ""},
    {"a birth month of two letters", {"ANN", "1950"}, "DE", 8, kBirthMonthPrompt, ""},
    {"a birth month of no month", {"ANN", "1950"}, "MAX", 8, kBirthMonthPrompt, ""},
    {"an empty birth day", {"ANN", "1950", "MAR"}, "", 9, kBirthDayPrompt, ""},
    {"birth day 0", {"ANN", "1950", "MAR"}, "0", 9, kBirthDayPrompt, ""},
    {"a negative birth day", {"ANN", "1950", "MAR"}, "-3", 9, kBirthDayPrompt, ""},
    {"a birth day that is not whole", {"ANN", "1950", "MAR"}, "12.5", 9, kBirthDayPrompt, ""},
    {"31 April",
     {"ANN", "1950", "APR"},
     "31",
     9,
     kBirthDayPrompt,
     "  THEIR CAN BE NO MORE THAN 30 DAYS IN APRIL"},
    {"31 September",
     {"ANN", "1950", "sep"},
     "31",
     9,
     kBirthDayPrompt,
     "  THEIR CAN BE NO MORE THAN 30 DAYS IN SEPTEMBER"},
    {"30 February",
     {"ANN", "1952", "FEB"},
     "30",
     9,
     kBirthDayPrompt,
     "  THERE CAN BE NO MORE THAN 29 DAYS IN FEBRUARY"},
    {"45 February: the month rule comes first",
     {"ANN", "1950", "FEB"},
     "45",
     9,
     kBirthDayPrompt,
     "  THERE CAN BE NO MORE THAN 29 DAYS IN FEBRUARY"},
    {"32 January",
     {"ANN", "1950", "JAN"},
     "32",
     9,
     kBirthDayPrompt,
     "  THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH"},
    {"an empty target year", {"ANN", "1950", "MAR", "10"}, "", 11, kTargetYearPrompt, ""},
    {"a target year before the birth year",
     {"ANN", "1950", "MAR", "10"},
     "1949",
     11,
     kTargetYearPrompt,
     ""},
    {"a target year 138 years on", {"ANN", "1950", "MAR", "10"}, "2088", 11, kTargetYearPrompt, ""},
    {"a target year that is not whole",
     {"ANN", "1950", "MAR", "10"},
     "1950.5",
     11,
     kTargetYearPrompt,
     ""},
    {"an empty target month", {"ANN", "1950", "MAR", "10", "1960"}, "", 12, kTargetMonthPrompt, ""},
    {"a target month of two letters",
     {"ANN", "1950", "MAR", "10", "1960"},
     "SE",
     12,
     kTargetMonthPrompt,
     ""},
    {"a target month of no month",
     {"ANN", "1950", "MAR", "10", "1960"},
     "SEQ",
     12,
     kTargetMonthPrompt,
     ""},
};

// GoogleTest finds this overload through the namespace of the parameter type and names a case by
// its description instead of dumping its bytes. It has to stay in the same namespace as the
// struct.
void PrintTo(const Refusal& test, std::ostream* out) { *out << test.what; }

// Dialog already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class Refusals : public Dialog, public ::testing::WithParamInterface<Refusal> {};

// The refused answer is the last one scripted, so the program is left waiting at the repeated
// prompt. That makes the cursor position and the single beep belong to this one refusal.
TEST_P(Refusals, BeepAndAskTheSameFieldAgain) {
    const Refusal& test = GetParam();
    for (std::string_view text : test.before) answer(text);
    answer(test.refused);
    run();
    ASSERT_FALSE(ending);
    EXPECT_EQ(terminal.bells(), 1);
    // A long answer continues on the following rows.
    const std::string typed = std::string(test.prompt) + std::string(test.refused);
    // Rounds up to whole rows of 80. The name of 34 characters gives 49 + 34 = 83, and (83 + 79) /
    // 80 = 2 rows; an empty answer gives (49 + 79) / 80 = 1.
    const int typedRows = static_cast<int>(typed.size() + 79) / 80;
    std::string shown;
    for (int r = test.row; r < test.row + typedRows; ++r) shown += rowText(r);
    // Rounding up keeps the joined rows at least as long as the typed text, so the count of blanks
    // cannot go below zero.
    EXPECT_EQ(shown, typed + std::string(shown.size() - typed.size(), ' '));
    int next = test.row + typedRows;
    if (!test.message.empty()) {
        EXPECT_EQ(trimmedRow(next), test.message);
        EXPECT_EQ(colourRow(next).substr(0, test.message.size()),
                  std::string(test.message.size(), 'M'));
        // The message takes one row, so the repeated prompt is expected one row further down.
        ++next;
    }
    EXPECT_EQ(trimmedRow(next) + " ", test.prompt) << "asked again on row " << next;
    EXPECT_EQ(terminal.shown().cursorRow, next);
    EXPECT_EQ(terminal.shown().cursorColumn, 50);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Refusals, ::testing::ValuesIn(kRefusals));

// Accepted answers reach the chart without a beep; the header shows what
// they were taken as.
struct Acceptance {
    const char* what;
    // Always six, in the order asked: name, birth year, month and day, target year and month.
    std::vector<std::string_view> answers;  // name to target month
    std::string_view header1;               // header lines without the blanks around them
    std::string_view header2;
    std::string_view header3;
};

// The limits are met exactly here: 1878 with 2015 and 2200 with 2337 are both spans of 137 years.
// A month counts by its first three letters, so DECADE is December and MARSHMALLOW is March. The
// marks %, & and # pass because 1950 is a whole 16-bit value, 21 a whole 32-bit value, and # takes
// every number.
const Acceptance kAcceptances[] = {
    {"blanks around the answers, lower case, a month read from its first letters",
     {"  john doe ", " 1950 ", "dec", "5", " 1950 ", "DECADE"},
     "BIORHYTHM   For : DECEMBER   1950",
     "For : JOHN DOE    >>    Astrological Sign = SAGITTARIUS",
     "Date of Birth : TUESDAY - DECEMBER 5, 1950"},
    {"the earliest birth year and the latest target year",
     {"A", "1878", "JANUARY", "1", "2015", "december"},
     "BIORHYTHM   For : DECEMBER   2015",
     "For : A    >>    Astrological Sign = CAPRICORN",
     "Date of Birth : TUESDAY - JANUARY 1, 1878"},
    {"the latest birth year",
     {"B C", "2200", "DEC", "31", "2337", "SEPTEMBER"},
     "BIORHYTHM   For : SEPTEMBER   2337",
     "For : B C    >>    Astrological Sign = CAPRICORN",
     "Date of Birth : WEDNESDAY - DECEMBER 31, 2200"},
    {"29 February of a leap year",
     {"ANN", "1952", "FEB", "29", "1952", "MARSHMALLOW"},
     "BIORHYTHM   For : MARCH   1952",
     "For : ANN    >>    Astrological Sign = PISCES",
     "Date of Birth : FRIDAY - FEBRUARY 29, 1952"},
    {"29 February 1900: a century year is a leap year too",
     {"ANN", "1900", "FEB", "29", "1900", "FEB"},
     "BIORHYTHM   For : FEBRUARY   1900",
     "For : ANN    >>    Astrological Sign = PISCES",
     "Date of Birth : THURSDAY - FEBRUARY 29, 1900"},
    {"a type mark the number satisfies",
     {"ANN", "1950%", "JUN", "21&", "1960#", "JUL"},
     "BIORHYTHM   For : JULY   1960",
     "For : ANN    >>    Astrological Sign = CANCER",
     "Date of Birth : WEDNESDAY - JUNE 21, 1950"},
    {"the longest name, with the longest sign",
     {"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF", "1950", "DEC", "1", "1950", "DEC"},
     "BIORHYTHM   For : DECEMBER   1950",
     "For : ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF    >>    Astrological Sign = SAGITTARIUS",
     "Date of Birth : FRIDAY - DECEMBER 1, 1950"},
};

void PrintTo(const Acceptance& test, std::ostream* out) { *out << test.what; }

class Acceptances : public Dialog, public ::testing::WithParamInterface<Acceptance> {};

TEST_P(Acceptances, ReachTheChart) {
    const Acceptance& test = GetParam();
    for (std::string_view text : test.answers) answer(text);
    run();
    // Stops here when the chart was not reached, as the header rows would then mean nothing; the
    // printed grid shows where the dialog got stuck.
    ASSERT_TRUE(chartIsShown()) << console::renderGrid(grid());
    EXPECT_EQ(terminal.bells(), 0);
    EXPECT_EQ(console::trimBlanks(rowText(1)), test.header1);
    EXPECT_EQ(console::trimBlanks(rowText(2)), test.header2);
    EXPECT_EQ(console::trimBlanks(rowText(3)), test.header3);
}

INSTANTIATE_TEST_SUITE_P(Dialog, Acceptances, ::testing::ValuesIn(kAcceptances));

TEST_F(Dialog, LongestNameFillsHeaderLine2AndCentresTheQuestion) {
    answers({"ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF", "1950", "DEC", "1", "1950", "DEC"});
    run();
    EXPECT_EQ(rowText(2),
              "For : ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF    >>    Astrological Sign = SAGITTARIUS");
    EXPECT_EQ(trimmedRow(3), "                  Date of Birth : FRIDAY - DECEMBER 1, 1950");
    EXPECT_EQ(rowText(25),
              "   ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF DO YOU WISH TO CHECK ANOTHER PERIOD ?      ");
}

// Day 29 passes the check made on the answer itself, which allows 29 days in any February. Only
// the check of the whole date against the year 1951 turns it down.
TEST_F(Dialog, ImpossibleBirthDateShowsItsMessageAndWaitsForEnter) {
    answers({"ANN", "1951", "FEB", "29"});
    run();
    ASSERT_FALSE(ending);
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(trimmedRow(10), "  IN THE YEAR  1951  FEBRUARY DID NOT HAVE  29");
    EXPECT_EQ(trimmedRow(11), " DAYS.  PLEASE START OVER AGAIN !  WHEN READY HIT (ENTER) KEY?");
    EXPECT_EQ(colourRow(10).substr(0, 47), std::string(47, 'M'));
    // The coloured stretch is one column longer than the visible text, so it takes in the blank
    // before the cursor in column 64.
    EXPECT_EQ(colourRow(11).substr(0, 63), std::string(63, 'M'));
    EXPECT_EQ(terminal.shown().cursorRow, 11);
    EXPECT_EQ(terminal.shown().cursorColumn, 64);
}

// The text typed at the (ENTER) question is dropped: the name prompt comes up empty instead of
// taking "whatever" as a name. The one beep is that of the impossible date.
TEST_F(Dialog, StartOverShowsTheTitleScreenAfterEnter) {
    answers({"ANN", "1951", "FEB", "29", "whatever"});
    run();
    EXPECT_TRUE(titleWithNamePromptIsShown()) << console::renderGrid(grid());
    EXPECT_EQ(terminal.bells(), 1);
}

// The year 1950 is accepted, being the birth year, so only the month makes the period too early.
// Both target questions are then asked again, starting with the year on row 15 below two blank
// rows.
TEST_F(Dialog, PeriodBeforeTheBirthMonthIsAskedAgainSilently) {
    answers({"JOHN DOE", "1950", "MAR", "10", "1950", "FEB"});
    run();
    ASSERT_FALSE(ending);
    EXPECT_EQ(terminal.bells(), 0);
    EXPECT_TRUE(startsWith(12, std::string(kTargetMonthPrompt) + "FEB"));
    EXPECT_TRUE(rowIsBlank(13));
    EXPECT_TRUE(rowIsBlank(14));
    EXPECT_EQ(trimmedRow(15) + " ", kTargetYearPrompt);
}

// Whose chart of which month is drawn after a way through the dialog: the
// header lines say it, blanks around them cut.
struct ChartHeaders {
    const char* what;
    std::vector<std::string_view> answers;
    std::string_view keyAfterChart;  // the answer to the another-period question; none when empty
    // Looked at only when a key is given. After Y it holds just the target year and month, after N
    // all six answers.
    std::vector<std::string_view> answersAfterChart;
    std::array<std::string_view, 3> rows;
};

// In the start-over entry the empty fifth answer is the Enter that the message waits for; the six
// answers for BOB follow it.
const ChartHeaders kChartHeaders[] = {
    {"a start-over asks for the next person in full",
     {"ANN", "1951", "FEB", "29", "", "BOB", "1960", "JUN", "15", "1960", "JUN"},
     "",
     {},
     {"BIORHYTHM   For : JUNE   1960",
      "For : BOB    >>    Astrological Sign = GEMINI",
      "Date of Birth : WEDNESDAY - JUNE 15, 1960"}},
    {"the birth month of the birth year is taken after an earlier one",
     {"JOHN DOE", "1950", "MAR", "10", "1950", "FEB", "1950", "MAR"},
     "",
     {},
     {"BIORHYTHM   For : MARCH   1950",
      "For : JOHN DOE    >>    Astrological Sign = PISCES",
      "Date of Birth : FRIDAY - MARCH 10, 1950"}},
    {"another period keeps the person",
     {"JOHN DOE", "1950", "MAR", "10", "1950", "MAR"},
     "Y",
     {"1951", "feb"},
     {"BIORHYTHM   For : FEBRUARY   1951",
      "For : JOHN DOE    >>    Astrological Sign = PISCES",
      "Date of Birth : FRIDAY - MARCH 10, 1950"}},
    {"no forgets the person once a new name is entered",
     {"JOHN DOE", "1950", "MAR", "10", "1950", "MAR"},
     "n",
     {"MARY MAJOR", "1960", "JUN", "15", "1961", "JAN"},
     {"BIORHYTHM   For : JANUARY   1961",
      "For : MARY MAJOR    >>    Astrological Sign = GEMINI",
      "Date of Birth : WEDNESDAY - JUNE 15, 1960"}},
};

void PrintTo(const ChartHeaders& test, std::ostream* out) { *out << test.what; }

class Headers : public Dialog, public ::testing::WithParamInterface<ChartHeaders> {};

TEST_P(Headers, NameThePersonAndThePeriodAsked) {
    const ChartHeaders& test = GetParam();
    answers(test.answers);
    if (!test.keyAfterChart.empty()) {
        // Drawing takes one waiting key per day, so without these pauses the key meant for the
        // question would be used up by the first day's poll. The count fits only a first chart of
        // 10 to 31 March 1950, so an entry with a key must begin with those dates.
        waitWhileTheChartIsDrawn(kWorkedExampleDays);
        terminal.type(test.keyAfterChart);
        answers(test.answersAfterChart);
    }
    run();
    ASSERT_TRUE(chartIsShown()) << console::renderGrid(grid());
    // The rows count from 1, the array from 0.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(console::trimBlanks(rowText(r)), test.rows[r - 1]) << "row " << r;
}

INSTANTIATE_TEST_SUITE_P(Dialog, Headers, ::testing::ValuesIn(kChartHeaders));

// The question under the chart takes one key; only Y and N answer it.
struct AnotherPeriodKeys {
    const char* what;
    std::vector<std::string> keys;
    // One beep for each key before the Y or N that ends the list.
    int bells;
    bool anotherPeriod;  // else a new person
};

// F1 is a NUL followed by 59 and counts as a single key, so F1, Enter and Escape make 3 beeps. The
// braces build the string from its characters; a plain literal would end at the NUL.
const AnotherPeriodKeys kAnotherPeriodKeys[] = {
    {"Y", {"Y"}, 0, true},
    {"y", {"y"}, 0, true},
    {"N", {"N"}, 0, false},
    {"n", {"n"}, 0, false},
    {"x three times, then N", {"x", "x", "x", "N"}, 3, false},
    {"F1, Enter and Escape beep", {std::string{'\0', 59}, "\r", "\x1b", "y"}, 3, true},
};

void PrintTo(const AnotherPeriodKeys& test, std::ostream* out) { *out << test.what; }

class AnotherPeriod : public Dialog, public ::testing::WithParamInterface<AnotherPeriodKeys> {};

TEST_P(AnotherPeriod, AnswerDecidesWhatIsAskedNext) {
    const AnotherPeriodKeys& test = GetParam();
    answerWorkedExample();
    waitWhileTheChartIsDrawn(kWorkedExampleDays);
    for (const std::string& key : test.keys) terminal.press(key);
    run();
    ASSERT_FALSE(ending);
    EXPECT_EQ(terminal.bells(), test.bells);
    // Y leads straight to the target year on row 4 of a cleared screen, with the person kept; N
    // goes back to the title screen and the name.
    if (test.anotherPeriod) {
        for (int r = 1; r <= 3; ++r) EXPECT_TRUE(rowIsBlank(r)) << "row " << r;
        EXPECT_EQ(trimmedRow(4) + " ", kTargetYearPrompt);
        EXPECT_TRUE(rowIsBlank(25));
    } else {
        EXPECT_TRUE(titleWithNamePromptIsShown()) << console::renderGrid(grid());
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, AnotherPeriod, ::testing::ValuesIn(kAnotherPeriodKeys));

// As in the line editor: "*Break*" where the cursor stands, then status 0.
// After the longest name it runs past column 80, and like any text written
// from row 25 it goes on on row 24, rows 1..24 scrolled up one.
struct BreakAtQuestion {
    // The two rows are compared after the break, so row24 shows whether the screen scrolled.
    const char* what;
    std::string_view name;
    std::string_view row24;  // blanks at the end cut
    std::string_view row25;
};

// With the longest name the question ends in column 74 and a blank follows, so "*Break*" starts in
// column 76. Five of its characters fit up to column 80, and "k*" goes on in row 24, where the
// short name leaves the units ruler.
const BreakAtQuestion kBreaksAtQuestion[] = {
    {"a short name",
     "JOHN DOE",
     "      1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1",
     "               JOHN DOE DO YOU WISH TO CHECK ANOTHER PERIOD ? *Break*"},
    {"the longest name",
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF",
     "k*",
     "   ABCDEFGHIJKLMNOPQRSTUVWXYZ ABCDEF DO YOU WISH TO CHECK ANOTHER PERIOD ? *Brea"},
};

void PrintTo(const BreakAtQuestion& test, std::ostream* out) { *out << test.what; }

class CtrlCAtTheQuestion : public Dialog, public ::testing::WithParamInterface<BreakAtQuestion> {};

TEST_P(CtrlCAtTheQuestion, BreaksOffTheProgram) {
    const BreakAtQuestion& test = GetParam();
    answers({test.name, "1950", "MAR", "10", "1950", "MAR"});
    waitWhileTheChartIsDrawn(kWorkedExampleDays);
    // The x is refused with a beep, which shows that the question itself was reached: keys taken
    // while the days are drawn make no sound. The Y after Ctrl+C must still be waiting at the end,
    // as the program reads nothing more.
    terminal.press("x");
    terminal.press(console::ctrlKey('c'));
    terminal.press("Y");
    run();
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    EXPECT_EQ(trimmedRow(24), test.row24);
    EXPECT_EQ(trimmedRow(25), test.row25);
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(terminal.keysLeft(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Dialog, CtrlCAtTheQuestion, ::testing::ValuesIn(kBreaksAtQuestion));

TEST_F(Dialog, AnotherPeriodClearsTheScreenInWhite) {
    answerWorkedExample();
    waitWhileTheChartIsDrawn(kWorkedExampleDays);
    terminal.type("y");
    run();
    EXPECT_EQ(trimmedRow(4) + " ", kTargetYearPrompt);
    // Row 4 is left out because it holds the new prompt; the others stand for the top, the middle
    // and the bottom of the screen.
    for (int r : {1, 2, 3, 5, 24, 25}) EXPECT_EQ(colourRow(r), std::string(80, 'w')) << "row " << r;
}

// Leaving: an empty name, whenever it is asked for, hands over to the menu
// program; without its file the program ends quietly on a cleared screen.
struct EmptyNameCase {
    const char* what;
    std::vector<std::string_view> answers;
    std::string_view keyAfterChart;  // the answer to the another-period question; none when empty
};

// After the start-over the first empty answer is the Enter for the message, and only the second is
// the empty name. In the last entry the empty name is not listed, because it can be typed only
// after the chart and the N; the test adds it.
const EmptyNameCase kEmptyNames[] = {
    {"at once", {""}, ""},
    {"blanks only", {"     "}, ""},
    {"after a start-over", {"ANN", "1951", "FEB", "29", "", ""}, ""},
    {"after a chart and N", {"JOHN DOE", "1950", "MAR", "10", "1950", "MAR"}, "N"},
};

void PrintTo(const EmptyNameCase& test, std::ostream* out) { *out << test.what; }

class EmptyName : public Dialog, public ::testing::WithParamInterface<EmptyNameCase> {};

TEST_P(EmptyName, WithoutMenuProgramEndsQuietly) {
    const EmptyNameCase& test = GetParam();
    answers(test.answers);
    if (!test.keyAfterChart.empty()) {
        // The pauses keep the N from being taken by a day's poll, as in the Headers test.
        waitWhileTheChartIsDrawn(kWorkedExampleDays);
        terminal.type(test.keyAfterChart);
        answer("");
    }
    run();
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    for (int r = 1; r <= console::kRows; ++r) {
        EXPECT_EQ(rowText(r), std::string(80, ' ')) << "row " << r;
        // The colours are compared as well, so a cell that is blank but still coloured fails the
        // test.
        EXPECT_EQ(colourRow(r), std::string(80, '.')) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Dialog, EmptyName, ::testing::ValuesIn(kEmptyNames));

TEST_F(Dialog, EmptyNameStartsTheMenuProgram) {
    // The file must be in place before run(), since its presence decides between starting the menu
    // program and ending quietly.
    terminal.scriptedFiles().place("ZEK.EXE");
    answer("");
    run();
    ASSERT_TRUE(ending);
    EXPECT_EQ(ending->kind, Ending::Kind::ReplaceProcess);
    EXPECT_EQ(ending->path, "./ZEK.EXE");
    EXPECT_EQ(trimmedRow(1), "LOADING MENU....");
    EXPECT_EQ(colourRow(1).substr(0, 17), std::string(17, 'y'));
}

// A type mark the number does not satisfy is a failure of its step: the
// report shows the code and, from column 15, the line, and the program ends.
struct TypeMismatch {
    const char* what;
    std::vector<std::string_view> answers;
    std::int32_t line;
};

// 40000 is above 32767, the highest value % allows; 1E10 is above 2147483647, the highest for &;
// and 1950.5 is not whole. The same 1950.5 without a mark is an ordinary refused answer with a
// beep and a new prompt, as kRefusals shows.
const TypeMismatch kTypeMismatches[] = {
    {"birth year beyond 16 bits", {"ANN", "40000%"}, kBirthYearLine},
    {"birth day beyond 32 bits", {"ANN", "1950", "MAR", "1E10&"}, kBirthDayLine},
    {"target year not whole", {"ANN", "1950", "MAR", "10", "1950.5%"}, kTargetYearLine},
};

void PrintTo(const TypeMismatch& test, std::ostream* out) { *out << test.what; }

class TypeMismatches : public Dialog, public ::testing::WithParamInterface<TypeMismatch> {};

TEST_P(TypeMismatches, EndInTheErrorReport) {
    const TypeMismatch& test = GetParam();
    for (std::string_view text : test.answers) answer(text);
    run();
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (Ending{Ending::Kind::Exit, 0, {}, 0}));
    const std::string line = " " + std::to_string(test.line) + " ";
    // The code 13 with its leading blank fills columns 1 to 3, and 11 blanks lead up to column 15.
    // The line number stands between two blanks and is filled up to the remaining 66 columns, as 3
    // + 11 + 66 = 80.
    EXPECT_EQ(rowText(1), " 13" + std::string(11, ' ') + line + std::string(66 - line.size(), ' '));
    for (int r = 2; r <= console::kRows; ++r) EXPECT_TRUE(rowIsBlank(r)) << "row " << r;
    EXPECT_EQ(colourRow(1), std::string(80, 'M')) << "cleared in the colours of the failure";
}

INSTANTIATE_TEST_SUITE_P(Dialog, TypeMismatches, ::testing::ValuesIn(kTypeMismatches));

}  // namespace
}  // namespace monthchart::tests
