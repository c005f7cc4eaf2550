// A reading asked for ahead, turned into the dialogs' answers: the name as
// given, the dates as year, full month name and day; the period defaults to
// today or this month; what has not the form of a name or date is refused.

#include "dialogs/answers_ahead.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialogs {
namespace {

// Handed in as the fourth part of each request, so the defaults never depend on the real clock. An
// empty period gives 2026, DECEMBER, 21 for a day and 2026, DECEMBER for a month; another date
// here means new answers in those rows.
constexpr std::string_view kToday = "2026-12-21";
// Far longer than the 40 characters a refusal quotes. It must stay above kCases, as the names
// below must: objects at namespace scope in one file are initialised in the order they are
// defined.
const std::string kLongDate(1000, '1');
const std::string kLongestName(255, 'A');
// Its refusal gives the length in figures and does not quote the name, so the expected message
// stays short.
const std::string kTooLongName(100000, 'A');

// One request and its expected outcome. The rows fill the fields by position, so their order here
// is the order in the table. Each row has either answers and an empty problem, or a problem and no
// answers.
struct AnswersCase {
    const char* name;
    // In order: the name, the birth date, the day or month of the reading, and today's date. An
    // empty third part asks for the default.
    ReadingAsked asked;
    ReadingPeriod period;
    // In the order the dialogs ask: name, birth year, month and day, then the period's year and
    // month, and its day for ReadingPeriod::Day only. That makes seven answers for a day and six
    // for a month.
    std::vector<std::string> answers;  // empty when refused
    // Compared in full, so a change of wording must be made here too. Numbers appear without their
    // leading zero: "1950-03-00" names day 0.
    std::string problem;
};

// Days are held to 1 to 31 whatever the month, so February 30 is passed on while day 32 is
// refused.
const AnswersCase kCases[] = {
    {"a day",
     {"john doe", "1950-03-10", "2026-12-25", kToday},
     ReadingPeriod::Day,
     {"john doe", "1950", "MARCH", "10", "2026", "DECEMBER", "25"},
     ""},
    {"a month",
     {"JOHN DOE", "1950-03-10", "2026-12", kToday},
     ReadingPeriod::Month,
     {"JOHN DOE", "1950", "MARCH", "10", "2026", "DECEMBER"},
     ""},
    {"today by default",
     {"AL", "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {"AL", "1950", "MARCH", "10", "2026", "DECEMBER", "21"},
     ""},
    {"this month by default",
     {"AL", "1950-03-10", "", kToday},
     ReadingPeriod::Month,
     {"AL", "1950", "MARCH", "10", "2026", "DECEMBER"},
     ""},
    // Days typed as a user types them, without the leading zero.
    {"leading zeros",
     {"AL", "1901-01-01", "2001-09-07", kToday},
     ReadingPeriod::Day,
     {"AL", "1901", "JANUARY", "1", "2001", "SEPTEMBER", "7"},
     ""},
    // What the dialogs refuse is theirs to refuse: passed on as it stands.
    {"a day the month lacks",
     {"AL", "1950-02-30", "2026-04-31", kToday},
     ReadingPeriod::Day,
     {"AL", "1950", "FEBRUARY", "30", "2026", "APRIL", "31"},
     ""},
    {"a year no dialog takes",
     {"AL", "0950-03-10", "9999-12", kToday},
     ReadingPeriod::Month,
     {"AL", "950", "MARCH", "10", "9999", "DECEMBER"},
     ""},
    {"blanks around the name",
     {"  AL  ", "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {"  AL  ", "1950", "MARCH", "10", "2026", "DECEMBER", "21"},
     ""},
    {"an empty name", {"", "1950-03-10", "", kToday}, ReadingPeriod::Day, {}, "the name is empty"},
    {"a name of blanks",
     {"   ", "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the name is empty"},
    {"a control character in the name",
     {"AL\rX", "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the name holds a character that cannot be typed (printable ASCII only)"},
    {"a name beyond ASCII",
     {"JOS\xc3\x89", "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the name holds a character that cannot be typed (printable ASCII only)"},
    {"a birth date without its day",
     {"AL", "1950-03", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950-03\" is not of the form YYYY-MM-DD"},
    {"a birth date with one-digit parts",
     {"AL", "1950-3-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950-3-10\" is not of the form YYYY-MM-DD"},
    {"month 13",
     {"AL", "1950-13-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950-13-10\" names month 13; months are 01 to 12"},
    {"day 00",
     {"AL", "1950-03-00", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950-03-00\" names day 0; days are 01 to 31"},
    {"day 32",
     {"AL", "1950-03-32", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950-03-32\" names day 32; days are 01 to 31"},
    {"a sign in the year",
     {"AL", "+950-03-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"+950-03-10\" is not of the form YYYY-MM-DD"},
    {"other separators",
     {"AL", "1950/03/10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950/03/10\" is not of the form YYYY-MM-DD"},
    {"a control character in a date",
     {"AL", "1950-03-1\x1b", "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"1950-03-1?\" is not of the form YYYY-MM-DD"},
    {"a month for a day",
     {"AL", "1950-03-10", "2026-12", kToday},
     ReadingPeriod::Day,
     {},
     "the day \"2026-12\" is not of the form YYYY-MM-DD"},
    {"a day for a month",
     {"AL", "1950-03-10", "2026-12-25", kToday},
     ReadingPeriod::Month,
     {},
     "the month \"2026-12-25\" is not of the form YYYY-MM"},
    {"month 00",
     {"AL", "1950-03-10", "2026-00", kToday},
     ReadingPeriod::Month,
     {},
     "the month \"2026-00\" names month 0; months are 01 to 12"},
    {"month 13 of a month",
     {"AL", "1950-03-10", "2026-13", kToday},
     ReadingPeriod::Month,
     {},
     "the month \"2026-13\" names month 13; months are 01 to 12"},
    {"month 13 of a day",
     {"AL", "1950-03-10", "2026-13-01", kToday},
     ReadingPeriod::Day,
     {},
     "the day \"2026-13-01\" names month 13; months are 01 to 12"},
    // Shown cut, so that a long argument does not fill the terminal.
    {"a long birth date",
     {"AL", kLongDate, "", kToday},
     ReadingPeriod::Day,
     {},
     "the birth date \"" + std::string(40, '1') + "...\" is not of the form YYYY-MM-DD"},
    // The line of an answer takes 255 characters: a longer name cannot be typed.
    {"a name as long as a line",
     {kLongestName, "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {kLongestName, "1950", "MARCH", "10", "2026", "DECEMBER", "21"},
     ""},
    {"a name longer than a line",
     {kTooLongName, "1950-03-10", "", kToday},
     ReadingPeriod::Day,
     {},
     "the name has 100000 characters; an answer takes at most 255"},
};

TEST(AnswersAhead, DatesBecomeTheAnswersTheDialogsTake) {
    for (const AnswersCase& c : kCases) {
        // The period decides which form the third part must have: "2026-12" is accepted for a
        // month and refused for a day.
        const AnswersAhead ahead = answersAhead(c.asked, c.period);
        // Both results are compared in every row, so a refusal that still carried some answers
        // would fail.
        EXPECT_EQ(ahead.answers, c.answers) << c.name;
        EXPECT_EQ(ahead.problem, c.problem) << c.name;
    }
}

TEST(AnswersAhead, EveryMonthByItsFullName) {
    for (const core::MonthRow& month : core::kMonthTable) {
        // Month 3 gives "2000-03-15", month 10 "2000-10-15". The zero is added by hand because
        // std::to_string does not pad, and day 15 exists in every month.
        const std::string date = "2000-" + std::string(month.number < 10 ? "0" : "") +
                                 std::to_string(month.number) + "-15";
        // The first seven characters, such as "2000-03", are the month asked for. Today lies in
        // December, so falling back to the default would show up in any other month.
        const AnswersAhead ahead =
            answersAhead({"AL", date, date.substr(0, 7), kToday}, ReadingPeriod::Month);
        // A refusal leaves the answers empty, and the lines below index into them; ASSERT stops
        // the test before they read past the end.
        ASSERT_EQ(ahead.answers.size(), 6u) << date;
        // Index 2 is the birth month, after the name and the birth year.
        EXPECT_EQ(ahead.answers[2], month.fullName) << date;
        // Index 5 is the period's month, after the birth day and the period's year.
        EXPECT_EQ(ahead.answers[5], month.fullName) << date;
    }
}

}  // namespace
}  // namespace dialogs
