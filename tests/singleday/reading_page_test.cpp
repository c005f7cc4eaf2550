// The reading page: the whole page of the worked example, the ratings with
// their single-precision rules, the greetings and the header's edge cases.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/singleday/quorvan_run.hpp"

namespace singleday::tests {
namespace {

using ReadingPage = QuorvanRun;

// The name is typed in small letters and the month once in full and once as three letters, so the
// page also shows that these spellings lead to the same reading.
TEST_F(ReadingPage, WorkedExampleOfJohnDoesBirthday) {
    enterPerson("john doe", {1950, "MARCH", 10});
    enterTargetDate({1990, "MAR", 10});
    EXPECT_FALSE(run().has_value());  // waiting at the closing question

    testsupport::expectPage(shown(), loadPage("worked_example.page"));
    EXPECT_EQ(terminal.bells(), 0);
    // The closing question waits for a key without showing a cursor.
    EXPECT_EQ(terminal.shown().cursor, console::CursorShape::Hidden);
}

// All readings for a person born on 1 January 1950; none of the days is a
// holiday, so the ratings stand on rows 11 to 20.
struct RatingCase {
    const char* what;
    Date target;
    // Compared whole, so the sign, the padding and the tag all count.
    std::vector<std::string> cycleLines;   // rows 6 to 8
    std::vector<std::string> ratingLines;  // each compared with the row that has its label
};

// The dates are chosen for their distance from the birth date, taken by the usual cycles of 23, 28
// and 33 days. 17 May 1981 is 11459 days on, with remainders 5, 7 and 8, the three highest levels;
// 9 February 1958 is 2961 days on, with remainders 17, 21 and 24, the lowest. A new case needs a
// date worked out in the same way, and one without a greeting.
const RatingCase ratingCases[] = {
    {"the worked example: Physical +3, Emotional -2, Intellectual 0",
     {1972, "DEC", 29},
     {" PHYSICAL -------->  +3     (HIGH)",
      " EMOTIONAL ------->  -2     (LOW)",
      " INTELLECTUAL ---->   0     CRITICAL"},
     {"   LUCK ---------->   1.7   (LOW)",
      "   ROMANCE ------->   4.3   (GOOD)",
      "   CREATIVITY ---->    .0   (LOW)",
      "   HEALTH -------->   8.2   (HIGH)",
      "   SEX ----------->   5.8   (GOOD)",
      "   MOTIVATION ---->   4.2   (GOOD)",
      "   ENDURANCE ----->   7.0   (HIGH)",
      "   FINANCES ------>   2.5   (LOW)",
      "   FRIENDSHIP ---->   3.0   (LOW)",
      "   LEISURE PLANS ->   6.2   (GOOD)"}},
    {"the highest levels: every rating 10.0, Motivation's 9.9999 included",
     {1981, "MAY", 17},
     {" PHYSICAL -------->  +5     (HIGH)",
      " EMOTIONAL ------->  +7     (HIGH)",
      " INTELLECTUAL ---->  +8     (HIGH)"},
     {"   LUCK ---------->  10.0   (HIGH)",
      "   ROMANCE ------->  10.0   (HIGH)",
      "   CREATIVITY ---->  10.0   (HIGH)",
      "   HEALTH -------->  10.0   (HIGH)",
      "   SEX ----------->  10.0   (HIGH)",
      "   MOTIVATION ---->  10.0   (HIGH)",
      "   ENDURANCE ----->  10.0   (HIGH)",
      "   FINANCES ------>  10.0   (HIGH)",
      "   FRIENDSHIP ---->  10.0   (HIGH)",
      "   LEISURE PLANS ->  10.0   (HIGH)"}},
    {"the lowest levels rate above a critical day",
     {1958, "FEB", 9},
     {" PHYSICAL -------->  -6     (LOW)",
      " EMOTIONAL ------->  -7     (LOW)",
      " INTELLECTUAL ---->  -8     (LOW)"},
     {"   LUCK ---------->    .7   (LOW)",
      "   ROMANCE ------->    .7   (LOW)",
      "   CREATIVITY ---->    .6   (LOW)",
      "   HEALTH -------->    .9   (LOW)",
      "   SEX ----------->    .8   (LOW)",
      "   MOTIVATION ---->    .7   (LOW)",
      "   ENDURANCE ----->    .9   (LOW)",
      "   FINANCES ------>    .7   (LOW)",
      "   FRIENDSHIP ---->    .7   (LOW)",
      "   LEISURE PLANS ->    .8   (LOW)"}},
    {"Sex 6.636364 shows 6.6 and is high; Friendship 5.75 rounds up to 5.8",
     {1955, "MAY", 14},
     {" PHYSICAL -------->  +4     (HIGH)",
      " EMOTIONAL ------->  -1     (LOW)",
      " INTELLECTUAL ---->  +4     (HIGH)"},
     {"   SEX ----------->   6.6   (HIGH)", "   FRIENDSHIP ---->   5.8   (GOOD)"}},
    {"Friendship 3.375 shows 3.4 and is low",
     {1951, "MAR", 20},
     {" PHYSICAL -------->  +5     (HIGH)",
      " EMOTIONAL ------->  -5     (LOW)",
      " INTELLECTUAL ---->  +2     (HIGH)"},
     {"   FRIENDSHIP ---->   3.4   (LOW)"}},
    {"Friendship 7.25 exactly is 7.2499995 in single precision and shows 7.2",
     {1951, "SEP", 15},
     {" PHYSICAL -------->  +1     (HIGH)",
      " EMOTIONAL ------->  +6     (HIGH)",
      " INTELLECTUAL ---->  -5     (LOW)"},
     {"   FRIENDSHIP ---->   7.2   (HIGH)"}},
};

void PrintTo(const RatingCase& c, std::ostream* out) { *out << c.what; }

class Ratings : public QuorvanRun, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(Ratings, FollowTheSinglePrecisionRules) {
    const RatingCase& c = GetParam();
    // The birth date is fixed for the whole table; changing it would shift every level and rating
    // listed above.
    enterPerson("ANN LEE", {1950, "JAN", 1});
    enterTargetDate(c.target);
    run();
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(trimmedRow(6 + r), c.cycleLines[static_cast<std::size_t>(r)]);
    // With no greeting, row 10 is the blank line that separates the cycles from the ratings.
    EXPECT_EQ(trimmedRow(10), "");
    for (const std::string& line : c.ratingLines) {
        int found = 0;
        for (int r = 11; r <= 20; ++r) {
            // The first 20 characters hold the label and its arrow, and the value follows. Finding
            // rows by label lets a case list just the ratings it is about, as the last three do.
            if (trimmedRow(r).substr(0, 20) == line.substr(0, 20)) {
                EXPECT_EQ(trimmedRow(r), line);
                ++found;
            }
        }
        // Exactly one match is required: with none, the comparison inside the loop would never run
        // and a missing rating would pass unnoticed.
        EXPECT_EQ(found, 1) << line;
    }
    EXPECT_EQ(trimmedRow(21), "");
}

INSTANTIATE_TEST_SUITE_P(ReadingPage, Ratings, ::testing::ValuesIn(ratingCases));

struct GreetingCase {
    const char* what;
    Date birth;
    Date target;
    // An empty list means that no greeting may appear.
    std::vector<std::string> greetings;  // from row 10
};

// The birthday goes by day and month, so the day of birth itself counts and 28 February does not
// stand in for the 29th. The holidays are fixed dates: Memorial Day is 31 May whatever the
// weekday, and the last Monday of May gets nothing. When both apply, the birthday comes before the
// holiday.
const GreetingCase greetingCases[] = {
    {"the day of birth itself", {1960, "JUN", 5}, {1960, "JUN", 5}, {"     HAPPY BIRTHDAY"}},
    {"born at Christmas: the birthday first",
     {1960, "DEC", 25},
     {1999, "DEC", 25},
     {"     HAPPY BIRTHDAY", "     MERRY CHRISTMAS"}},
    {"born on 29 February, read in a leap year",
     {1952, "FEB", 29},
     {1956, "FEB", 29},
     {"     HAPPY BIRTHDAY"}},
    {"born on 29 February, read on 28 February", {1952, "FEB", 29}, {1957, "FEB", 28}, {}},
    {"an ordinary day", {1960, "JUN", 5}, {1990, "JUN", 6}, {}},
    {"September 22", {1960, "JUN", 5}, {1990, "SEP", 22}, {"     HAPPY HOBBIT DAY"}},
    {"January 1", {1960, "JUN", 5}, {1990, "JAN", 1}, {"     HAPPY NEW YEAR"}},
    {"March 17", {1960, "JUN", 5}, {1990, "MAR", 17}, {"     ST. PATRICKS DAY"}},
    {"February 14", {1960, "JUN", 5}, {1990, "FEB", 14}, {"     VALENTINES DAY"}},
    {"May 31, a Thursday in 1990", {1960, "JUN", 5}, {1990, "MAY", 31}, {"     MEMORIAL DAY"}},
    {"the last Monday of May 1990 is no holiday here", {1960, "JUN", 5}, {1990, "MAY", 28}, {}},
    {"July 4", {1960, "JUN", 5}, {1990, "JUL", 4}, {"     INDEPENDENCE DAY"}},
    {"October 31", {1960, "JUN", 5}, {1990, "OCT", 31}, {"     HAPPY HALLOWEEN"}},
    {"December 25", {1960, "JUN", 5}, {1990, "DEC", 25}, {"     MERRY CHRISTMAS"}},
};

void PrintTo(const GreetingCase& c, std::ostream* out) { *out << c.what; }

class Greetings : public QuorvanRun, public ::testing::WithParamInterface<GreetingCase> {};

TEST_P(Greetings, StandBetweenTheCycleLinesAndTheRatings) {
    const GreetingCase& c = GetParam();
    enterPerson("ANN LEE", c.birth);
    enterTargetDate(c.target);
    run();
    EXPECT_EQ(trimmedRow(9), "");
    const int greetings = static_cast<int>(c.greetings.size());
    for (int g = 0; g < greetings; ++g) {
        EXPECT_EQ(trimmedRow(10 + g), c.greetings[static_cast<std::size_t>(g)]);
        // Each greeting begins with five blanks, so these first two cells show that the colour
        // covers the indentation as well as the words.
        EXPECT_EQ(colourRow(10 + g).substr(0, 2), "MM");
    }
    // Each greeting moves the ratings down one row. With none, the blank line is row 10 and the
    // ratings fill 11 to 20; with two, it is row 12 and they fill 13 to 22. The row after the last
    // rating stays blank.
    EXPECT_EQ(trimmedRow(10 + greetings), "");
    EXPECT_EQ(trimmedRow(11 + greetings).substr(0, 20), "   LUCK ----------> ");
    EXPECT_EQ(trimmedRow(20 + greetings).substr(0, 20), "   LEISURE PLANS -> ");
    EXPECT_EQ(trimmedRow(21 + greetings), "");
}

INSTANTIATE_TEST_SUITE_P(ReadingPage, Greetings, ::testing::ValuesIn(greetingCases));

// No days have passed, so all three cycles stand at 0, each score is 0 and so is any weighted sum
// of them. A critical day therefore rates lower than the lowest levels, which still give .6 to .9.
TEST_F(ReadingPage, OnTheDayOfBirthEveryCycleIsCriticalAndEveryRatingZero) {
    enterPerson("ANN LEE", {1960, "JUN", 5});
    enterTargetDate({1960, "JUNE", 5});
    run();
    EXPECT_EQ(trimmedRow(6), " PHYSICAL -------->   0     CRITICAL");
    EXPECT_EQ(trimmedRow(7), " EMOTIONAL ------->   0     CRITICAL");
    EXPECT_EQ(trimmedRow(8), " INTELLECTUAL ---->   0     CRITICAL");
    // The birthday greeting takes row 10, so the ratings start at 12 instead of 11. The labels
    // fill the first 20 characters and are cut off, leaving the same text in all ten rows.
    for (int r = 12; r <= 21; ++r)
        EXPECT_EQ(trimmedRow(r).substr(20), "   .0   (LOW)") << "row " << r;
}

struct HeaderCase {
    const char* what;
    std::string name;
    Date birth;
    // Kept as text, because the header shows the entry itself and not the number read from it.
    std::string dayEntry;
    std::string header;  // row 1
    std::string person;  // row 3
};

// The second entry loses its outer blanks and turns to capitals but keeps its suffix. In the
// third, 5 characters of "For: ", 35 of name, 8 of separator, 20 of caption and 11 of SAGITTARIUS
// make a line of 79, the longest that row 3 has to hold for a name of that length.
const HeaderCase headerCases[] = {
    {"a leading zero stays",
     "ANN LEE",
     {1960, "JUN", 5},
     "07",
     "           BIORHYTHM   For : JULY  07, 1990",
     "For: ANN LEE   >>   Astrological Sign = GEMINI"},
    {"the number at the start is the day, the entry is shown",
     "ANN LEE",
     {1960, "JUN", 5},
     "  7th ",
     "           BIORHYTHM   For : JULY  7TH, 1990",
     "For: ANN LEE   >>   Astrological Sign = GEMINI"},
    {"35 characters with the longest sign",
     std::string(35, 'W'),
     {1960, "DEC", 1},
     "7",
     "           BIORHYTHM   For : JULY  7, 1990",
     "For: " + std::string(35, 'W') + "   >>   Astrological Sign = SAGITTARIUS"},
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.what; }

class Header : public QuorvanRun, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(Header, ShowsTheDayAsEnteredAndTheLongestNameFits) {
    const HeaderCase& c = GetParam();
    enterPerson(c.name, c.birth);
    // Typed through answers(), since enterTargetDate() takes the day as an int and would lose the
    // leading zero or the suffix.
    answers({"1990", "JUL", c.dayEntry});
    run();
    EXPECT_EQ(trimmedRow(1), c.header);
    const std::size_t headerEnd = c.header.size() + 1;  // with the closing blank, reversed too
    // The trimmed text cannot show the closing blank, so its colour is checked: the cell just
    // after the header is still reversed and the next one is not.
    EXPECT_EQ(colourRow(1).substr(headerEnd - 1, 2), "#.");
    EXPECT_EQ(trimmedRow(2), "");
    EXPECT_EQ(trimmedRow(3), c.person);
    EXPECT_EQ(trimmedRow(4).substr(0, 21), "     Date of Birth : ");
    EXPECT_EQ(trimmedRow(5), "");
}

INSTANTIATE_TEST_SUITE_P(ReadingPage, Header, ::testing::ValuesIn(headerCases));

}  // namespace
}  // namespace singleday::tests
