// A refusal put in the shell's words from what a dialog reports: each rule's
// words filled in with the refusal's numbers and names, what follows them,
// and the message where the dialog printed one. The programs' own refusals,
// end to end, are print_reading_test's table; here are the words that table
// cannot reach (a rule whose refusal always prints a message) and the edges
// of the filling in.

#include "command_line/refusal_words.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace command_line {

using console::AnswerRule;
using console::Refusal;
namespace {

TEST(RefusalWords, EachRuleIsFilledInWithItsOwnNumbersAndNames) {
    struct Case {
        Refusal refusal;
        std::string words;
    };
    const Case cases[] = {
        // Reported with a message, so --print never says these words.
        {{.rule = AnswerRule::BirthDayInMonth,
          .answer = "31",
          .low = 1,
          .high = 30,
          .monthName = "APRIL"},
         "the birth day must be a day of APRIL, 1 to 30"},
        {{.rule = AnswerRule::BirthDayInLeapYear, .answer = "29", .monthName = "FEBRUARY"},
         "29 FEBRUARY is a birth day only in a leap year (a year divisible by 4)"},
        // The length is the answer's, not a number of the refusal's.
        {{.rule = AnswerRule::NameLength, .answer = "ABCDE", .high = 4},
         "the name has 5 characters, at most 4 are taken"},
        // The span is the range's width, whatever the birth year.
        {{.rule = AnswerRule::YearToReadInRange, .answer = "1", .low = 2000, .high = 2010},
         "the year to read must be from 2000 to 2010 (the birth year to 10 years on)"},
        {{.rule = AnswerRule::DayToReadInMonth,
          .answer = "0",
          .low = 1,
          .high = 29,
          .monthName = "FEBRUARY",
          .given = {2028, 2}},
         "the day to read must be a day of FEBRUARY 2028, 1 to 29"},
        {{.rule = AnswerRule::DayToReadFromBirth, .given = {1901, 1, 1}, .earliest = {1901, 1, 2}},
         "the day to read must not be before the birth date, 1901-01-02"},
        {{.rule = AnswerRule::MonthToChartFromBirth, .given = {2000, 1}, .earliest = {2000, 12}},
         "the month to chart must not be before the birth month, 2000-12"},
    };
    for (const Case& c : cases) EXPECT_EQ(ruleWords(c.refusal), c.words);
}

TEST(RefusalWords, TheLineIsTheMessageOrTheWordsAndWhatWasRefused) {
    struct Case {
        const char* what;
        Refusal refusal;
        std::string line;
    };
    const std::string fortyOne(41, 'X');
    const std::string_view oneLine[] = {"   THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH  "};
    const std::string_view inPieces[] = {
        "  IN THE YEAR ", " 1951 ", " ", "FEBRUARY", " DID NOT HAVE ", " 29 ", " DAYS."};
    const Case cases[] = {
        {"the message wins over the words, trimmed",
         {.rule = AnswerRule::BirthDayInRange,
          .answer = "32",
          .low = 1,
          .high = 31,
          .message = oneLine},
         "THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH"},
        {"a message printed in pieces is one line, its blanks kept within",
         {.rule = AnswerRule::BirthDayInLeapYear,
          .answer = "29",
          .monthName = "FEBRUARY",
          .message = inPieces},
         "IN THE YEAR  1951  FEBRUARY DID NOT HAVE  29  DAYS."},
        {"an empty answer",
         {.rule = AnswerRule::BirthMonthNamed},
         "the birth month must be named by its first three letters, JAN to DEC: (empty)"},
        {"an answer of 40 characters whole",
         {.rule = AnswerRule::MonthToReadNamed, .answer = std::string_view(fortyOne).substr(1)},
         "the month to read must be named by its first three letters, JAN to DEC: " +
             std::string(40, 'X')},
        {"an answer of 41 cut",
         {.rule = AnswerRule::MonthToReadNamed, .answer = fortyOne},
         "the month to read must be named by its first three letters, JAN to DEC: " +
             std::string(40, 'X') + "..."},
        {"a rule on a whole date shows the date asked for, not the last answer",
         {.rule = AnswerRule::MonthToReadFromBirth,
          .answer = "FEBRUARY",
          .given = {1950, 2},
          .earliest = {1950, 3}},
         "the month to read must not be before the birth month, 1950-03: 1950-02"},
    };
    for (const Case& c : cases) EXPECT_EQ(refusalLine(c.refusal), c.line) << c.what;
}

TEST(RefusalWords, DatesAreWrittenAsIsoDatesWithTwoDigitMonthsAndDays) {
    EXPECT_EQ(isoDateText({1878, 1}), "1878-01");
    EXPECT_EQ(isoDateText({2200, 12, 31}), "2200-12-31");
    EXPECT_EQ(isoDateText({1950, 3, 9}), "1950-03-09");
}

}  // namespace
}  // namespace command_line
