#pragma once
// A refused answer as a dialog describes it to its terminal, as data: the
// rule the answer broke, the numbers and names the rule speaks of, what the
// dialog read, and the message it printed. A user at the screen sees only
// the beep and the message; a run on answers given ahead (--print) puts the
// rule in the shell's words (command_line/refusal_words.hpp), since its
// answers cannot be typed again. The words live there and not here, so that
// a terminal that never reports a refusal (the web page) carries none of them.

#include <span>
#include <string_view>

namespace console {

// The colour of a dialog's message after a refused answer (magenta on black).
inline constexpr int kRefusalColour = 13;

// The checks a dialog makes of an answer, each named for what it checks.
// Ranges run from low to high, both taken.
enum class AnswerRule {
    NameLength,               // at most `high` characters
    BirthYearInRange,         // rounded, in the range
    BirthYearWholeInRange,    // a whole number in the range
    BirthMonthNamed,          // the first three letters name a month
    BirthDayInRange,          // rounded, in the range
    BirthDayWholeInRange,     // a whole number in the range
    BirthDayInMonth,          // at most `high`, the days of `monthName`
    BirthDayInLeapYear,       // 29 `monthName` (February) only in a leap year
    YearToReadInRange,        // rounded, from the birth year (`low`) on
    YearToChartWholeInRange,  // a whole number from the birth year (`low`) on
    MonthToReadNamed,         // the first three letters name a month
    MonthToChartNamed,        // the first three letters name a month
    MonthToReadFromBirth,     // the month `given` is not before the birth month, `earliest`
    MonthToChartFromBirth,    // the month `given` is not before the birth month, `earliest`
    DayToReadInMonth,         // a day of `monthName` in the year of `given`, 1 to `high`
    DayToReadFromBirth,       // the day `given` is not before the birth date, `earliest`
};
inline constexpr int kAnswerRules = static_cast<int>(AnswerRule::DayToReadFromBirth) + 1;

// A date a rule compares; day 0 where the rule is about months.
struct RuleDate {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Its views hold only during the call that reports it (Terminal::answerRefused).
// Every member has a default, so that a dialog names only those its rule uses.
struct Refusal {
    AnswerRule rule = AnswerRule::NameLength;
    std::string_view answer = {};  // as the dialog read it: upper case, trimmed
    int low = 0;                   // the range the rule keeps, where it has one
    int high = 0;
    std::string_view monthName = {};  // the month the rule names, where it names one
    RuleDate given = {};              // the date asked for, as far as the answers tell it
    RuleDate earliest = {};           // the earliest date it may be, for the rules on dates
    // The message printed, in the pieces the dialog printed it in, without
    // its keyboard instructions; none where the dialog prints none.
    std::span<const std::string_view> message = {};
};

}  // namespace console
