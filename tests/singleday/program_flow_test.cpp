// The program's flow: the closing question, the way out through the menu
// hand-off, and the error report for an answer that fails to convert.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console/keys.hpp"
#include "singleday/day_record.hpp"
#include "tests/singleday/quorvan_run.hpp"

namespace singleday::tests {
namespace {

const std::string closingQuestion = "                   DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?";
const std::string kNamePrompt = " ENTER FIRST & LAST NAME or (ENTER/RETURN) :";

class ProgramFlow : public QuorvanRun {
protected:
    // JOHN DOE's reading of his 40th birthday, up to the closing question.
    void readJohnDoesBirthday() {
        // The person and the target date share day and month, so this reading carries a birthday
        // greeting. Keys a test adds after this call are the ones the closing question receives.
        enterPerson("JOHN DOE", {1950, "MAR", 10});
        enterTargetDate({1990, "MAR", 10});
    }
};

TEST_F(ProgramFlow, EveryOtherKeyAtTheClosingQuestionBeepsAndLeavesIt) {
    readJohnDoesBirthday();
    terminal.press(console::charKey(console::ascii::Enter));
    terminal.type("x1 ");
    terminal.press(console::charKey(console::ascii::Escape));
    terminal.press(console::scanKey(console::scan::F1));
    terminal.press(console::scanKey(console::scan::Up));
    // No ending means the program was still waiting for a key when the script ran out, so it had
    // accepted none of these as an answer.
    EXPECT_FALSE(run().has_value());
    // One beep for each key: ENTER, the three characters "x", "1" and blank, Escape, F1 and Up.
    EXPECT_EQ(terminal.bells(), 7);
    EXPECT_EQ(trimmedRow(1), "           BIORHYTHM   For : MARCH  10, 1990");
    EXPECT_EQ(trimmedRow(25), closingQuestion);
    EXPECT_EQ(terminal.keysLeft(), 0u);
}

// As in the line editor: "*Break*" where the cursor stands, then status 0.
TEST_F(ProgramFlow, CtrlCAtTheClosingQuestionBreaksOffTheProgram) {
    // The "x" is refused with the single beep counted below. The "Y" after Ctrl-C must stay
    // unread, which the one key left over proves: the break takes effect at once and does not wait
    // for an answer.
    readJohnDoesBirthday();
    terminal.type("x");
    terminal.press(console::ctrlKey('c'));
    terminal.type("Y");
    const std::optional<console::Ending> ending = run();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(*ending, (console::Ending{console::Ending::Kind::Exit, 0, {}, 0}));
    EXPECT_EQ(trimmedRow(25), closingQuestion + " *Break*");
    EXPECT_EQ(trimmedRow(1), "           BIORHYTHM   For : MARCH  10, 1990");
    EXPECT_EQ(terminal.bells(), 1);
    EXPECT_EQ(terminal.keysLeft(), 1u);
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class AnotherDay : public ProgramFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnotherDay, DrawsTheDatePageAfresh) {
    readJohnDoesBirthday();
    // The question takes a single key without ENTER. An ENTER typed here would go on to the year
    // prompt of the next page.
    terminal.type(GetParam());
    EXPECT_FALSE(run().has_value());
    EXPECT_EQ(trimmedRow(4), "                      ENTER INFORMATION FOR DATE DESIRED.");
    EXPECT_EQ(trimmedRow(7), "                        BIRTH DATE = MARCH 10, 1950");
    EXPECT_EQ(trimmedRow(10), " WHAT YEAR DO YOU WANT BIOTHYTHM FOR    (19xx)  :");
    // Blank rows here and at 25 show that neither an earlier answer nor the closing question is
    // left on the page.
    EXPECT_EQ(trimmedRow(11), "");
    EXPECT_EQ(trimmedRow(25), "");
    EXPECT_EQ(terminal.bells(), 0);
}

TEST_P(AnotherDay, ReadsTheSamePerson) {
    readJohnDoesBirthday();
    terminal.type(GetParam());
    // Only a date is typed, with no name or birth date, so the person on the second reading can
    // only come from the first round. The Christmas greeting on row 10 stands where the birthday
    // greeting stood before.
    enterTargetDate({1990, "DEC", 25});
    EXPECT_FALSE(run().has_value());
    EXPECT_EQ(trimmedRow(1), "           BIORHYTHM   For : DECEMBER  25, 1990");
    EXPECT_EQ(trimmedRow(3), "For: JOHN DOE   >>   Astrological Sign = PISCES");
    EXPECT_EQ(trimmedRow(4), "     Date of Birth : FRIDAY - MARCH 10, 1950");
    EXPECT_EQ(trimmedRow(10), "     MERRY CHRISTMAS");
    EXPECT_EQ(trimmedRow(25), closingQuestion);
    EXPECT_EQ(terminal.bells(), 0);
}

// Each letter runs both tests of the fixture, four runs in all. NewPerson uses the same prefix;
// the fixture's name keeps the full test names apart.
INSTANTIATE_TEST_SUITE_P(ClosingQuestion, AnotherDay, ::testing::Values("y", "Y"));

class NewPerson : public ProgramFlow, public ::testing::WithParamInterface<const char*> {};

TEST_P(NewPerson, GoesBackToTheTitleScreen) {
    readJohnDoesBirthday();
    terminal.type(GetParam());
    // The keys run out at the name prompt, so the screen checked is the title page before anything
    // is entered.
    EXPECT_FALSE(run().has_value());
    EXPECT_EQ(trimmedRow(1), "                      B I O R H Y T H M    Q U O R V A N");
    EXPECT_EQ(trimmedRow(10), kNamePrompt);
    EXPECT_EQ(trimmedRow(11), "");
    EXPECT_EQ(terminal.bells(), 0);
}

TEST_P(NewPerson, IsReadAfresh) {
    readJohnDoesBirthday();
    terminal.type(GetParam());
    // After N the name and birth date are asked for again, unlike after Y. The name is typed in
    // small letters and must appear in capitals, and every checked row must belong to the new
    // person.
    enterPerson("ann lee", {1972, "DEC", 1});
    enterTargetDate({1990, "JUL", 4});
    EXPECT_FALSE(run().has_value());
    EXPECT_EQ(trimmedRow(3), "For: ANN LEE   >>   Astrological Sign = SAGITTARIUS");
    EXPECT_EQ(trimmedRow(4), "     Date of Birth : FRIDAY - DECEMBER 1, 1972");
    EXPECT_EQ(trimmedRow(10), "     INDEPENDENCE DAY");
    EXPECT_EQ(terminal.bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(ClosingQuestion, NewPerson, ::testing::Values("n", "N"));

// Leaving: an empty name hands over to the menu program, or ends quietly when
// its file is not in the current directory.
struct LeavingCase {
    const char* what;
    // Typed in order, each followed by ENTER, except the exact text "N", which is sent as a single
    // key for the closing question. A person named "N" therefore cannot be used in this table.
    std::vector<std::string> answers;
    bool menuFilePresent;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a parameter instead
// of its raw bytes, so it must stay in the namespace of the struct.
void PrintTo(const LeavingCase& c, std::ostream* out) { *out << c.what; }

// Blanks alone count as an empty name. The third case goes through a whole reading first, to show
// that the title screen reached by N offers the same way out as the first one.
const LeavingCase leavingCases[] = {
    {"an empty name without the menu file", {""}, false},
    {"a name of blanks only without the menu file", {"    "}, false},
    {"an empty name after N, without the menu file",
     {"JOHN DOE", "1950", "MAR", "10", "1990", "MAR", "10", "N", ""},
     false},
    {"an empty name with the menu file", {""}, true},
    {"a name of blanks only with the menu file", {"   "}, true},
};

class Leaving : public QuorvanRun, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(Leaving, EndsQuietlyOrStartsTheMenu) {
    const LeavingCase& c = GetParam();
    // The file has to be in place before run(), as the program looks for it while it is running.
    if (c.menuFilePresent) terminal.scriptedFiles().place("ZEK.EXE");
    for (const std::string& text : c.answers) {
        if (text == "N")
            terminal.type(text);
        else
            answer(text);
    }
    const std::optional<console::Ending> ending = run();
    ASSERT_TRUE(ending.has_value());

    console::Grid expected{};
    if (c.menuFilePresent) {
        // The file is placed as "ZEK.EXE" but started as "./ZEK.EXE", a path that names the
        // current directory explicitly.
        EXPECT_EQ(*ending,
                  (console::Ending{console::Ending::Kind::ReplaceProcess, 0, "./ZEK.EXE", 0}));
        // The whole screen takes 14, not just the message; without the menu file it is left blank
        // with 7. Only characters are written afterwards, so the message keeps the fill of its
        // row.
        for (console::Row& r : expected) r.fill(console::Cell{' ', 14, 0});
        const std::string loading = "LOADING MENU.... ";
        for (std::size_t i = 0; i < loading.size(); ++i) expected[0][i].character = loading[i];
    } else {
        EXPECT_EQ(*ending, (console::Ending{console::Ending::Kind::Exit, 0, {}, 0}));
        for (console::Row& r : expected) r.fill(console::Cell{' ', 7, 0});
    }
    EXPECT_EQ(console::renderGrid(expected), console::renderGrid(shown()));
    EXPECT_EQ(terminal.bells(), 0);
}

INSTANTIATE_TEST_SUITE_P(ProgramFlow, Leaving, ::testing::ValuesIn(leavingCases));

// An answer with a type mark its number does not satisfy fails with code 13;
// the report names the line of the prompt and waits for a key.
struct FailureCase {
    const char* what;
    std::vector<std::string> answers;
    // The number the report prints after "LINE #"; the table takes it from the program's own
    // constants, so both change together.
    std::int32_t line;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.what; }

// As in BASIC, "%" asks for a 16-bit integer and "&" for a long one: 40000 and 99999 exceed 32767,
// while 1.5 and 1990.5 are not whole. The failing answer comes last in each case, so the next key
// goes to the report.
const FailureCase failureCases[] = {
    {"birth year 40000%", {"JOHN DOE", "40000%"}, kBirthYearLine},
    {"birth day 1.5%", {"JOHN DOE", "1950", "MAR", "1.5%"}, kBirthDayLine},
    {"target year 1990.5&", {"JOHN DOE", "1950", "MAR", "10", "1990.5&"}, kTargetYearLine},
    {"target day 99999%",
     {"JOHN DOE", "1950", "MAR", "10", "1990", "MAR", "99999%"},
     kTargetDayLine},
};

class Failures : public QuorvanRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, EndInTheErrorReport) {
    const FailureCase& c = GetParam();
    answers(c.answers);
    // Without this key the program would still be waiting and run() would return no ending. The
    // status is 0 even after an error.
    terminal.type("q");  // the key the report waits for
    const std::optional<console::Ending> ending = run();
    ASSERT_TRUE(ending.has_value());
    EXPECT_EQ(*ending, (console::Ending{console::Ending::Kind::Exit, 0, {}, 0}));
    EXPECT_EQ(terminal.keysLeft(), 0u);

    console::Grid expected{};
    for (console::Row& r : expected) r.fill(console::Cell{' ', 7, 0});
    const std::string report = "ERROR # 13 has occured in LINE # " + std::to_string(c.line) + " .";
    const std::string notify = "Notify programmer of this error.";
    // The report stands on the second row and the notice on the fourth. Everything else must be
    // blank, so the prompts and answers typed before the failure have to be gone.
    for (std::size_t i = 0; i < report.size(); ++i) expected[1][i].character = report[i];
    for (std::size_t i = 0; i < notify.size(); ++i) expected[3][i].character = notify[i];
    EXPECT_EQ(console::renderGrid(expected), console::renderGrid(shown()));
}

INSTANTIATE_TEST_SUITE_P(ProgramFlow, Failures, ::testing::ValuesIn(failureCases));

}  // namespace
}  // namespace singleday::tests
