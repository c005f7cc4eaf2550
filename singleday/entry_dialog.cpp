/*
 * Asks for a name, a birth date and the day to read, one question at a time, repeating a refused
 * question. An answer to a date question comes through askEntry, is turned into a number or a
 * month, checked, and then either returned or reported to the screen as a Refusal. Numbers are
 * range-checked as doubles before they are rounded and compared with the calendar limits.
 * askBirthDate fills the BirthData against which askTargetDate checks the period, so it has to
 * finish first. A date that fails as a whole sends the dialog back to its year question.
 */
#include "singleday/entry_dialog.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/dialog.hpp"
#include "console/number_format.hpp"
#include "core/calendar.hpp"
#include "core/months.hpp"

namespace singleday {

namespace {

using console::AnswerRule;
using console::Refusal;
using console::TextScreen;

constexpr std::string_view kNamePrompt = " ENTER FIRST & LAST NAME or (ENTER/RETURN) : ";
constexpr std::string_view kBirthYearPrompt = " WHAT YEAR WERE YOU BORN           (19xx)  : ";
constexpr std::string_view kBirthMonthPrompt = " WHAT MONTH WERE YOU BORN      (JAN - DEC) : ";
constexpr std::string_view kBirthDayPrompt = " WHAT DAY WERE YOU BORN             (1-31) : ";
constexpr std::string_view kTargetYearPrompt = " WHAT YEAR DO YOU WANT BIOTHYTHM FOR    (19xx)  : ";
constexpr std::string_view kTargetMonthPrompt =
    " WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ";
constexpr std::string_view kTargetDayPrompt = " WHAT DAY DO YOU WANT BIORHYTHM FOR      (1-31) : ";

// The month's full name is appended to the first two, hence their closing blank; the third is
// printed as it stands.
constexpr std::string_view kAtMost29Days = "   THERE CAN BE NO MORE THAN 29 DAYS IN ";
constexpr std::string_view kAtMost30Days = "   THERE CAN BE NO MORE THAN 30 DAYS IN ";
constexpr std::string_view kAtMost31Days = "   THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH";

// A name of 35 characters is accepted, one of 36 is refused.
constexpr std::size_t kLongestName = 35;

// Answers outside these ranges are refused before they are rounded, so the
// rounding to a 16-bit whole number never overflows.
constexpr double kHighestBirthYearEntry = 2200;
// Lies above the latest year that can be accepted, 2200 + 137 = 2337, so it cuts off no valid
// year; 2338 to 3000 are left to the check against the birth year.
constexpr double kHighestTargetYearEntry = 3000;
// Days 32 to 50 pass this limit and reach the calendar checks, which answer with a message; 51 is
// refused without one.
constexpr double kHighestDayEntry = 50;

// The answer to a date question; whatever message follows it comes in the
// refusal colour.
std::string askEntry(TextScreen& screen, std::string_view prompt) {
    std::string answer = console::readAnswer(screen, prompt);
    // Set before the answer is checked, so the colour is in force after an accepted answer too;
    // drawDatePage sets its own before it prints.
    console::setRefusalColour(screen);
    return answer;
}

// A refusal the screen shows by nothing: the question is asked again in
// silence. `low` and `high` are the range the rule keeps, where it has one.
void refuseSilently(TextScreen& screen, AnswerRule rule, std::string_view answer, int low = 0,
                    int high = 0) {
    screen.reportRefusal({.rule = rule, .answer = answer, .low = low, .high = high});
}

// A refusal the screen shows by its beep alone.
void refuse(TextScreen& screen, AnswerRule rule, std::string_view answer, int low = 0,
            int high = 0) {
    screen.beep();
    refuseSilently(screen, rule, answer, low, high);
}

// A refusal with a message on a line of its own after the beep.
void refuseWithMessage(TextScreen& screen, const Refusal& refusal, std::string_view message) {
    screen.beep();
    screen.printLine(message);
    // A named array, so that the text the report refers to lives until reportRefusal returns.
    const std::string_view printed[] = {message};
    Refusal withMessage = refusal;
    withMessage.message = printed;
    screen.reportRefusal(withMessage);
}

// A refused birth day with its message: the rule keeps the days 1 to `days`
// (of `monthName`, where it names one).
void refuseBirthDay(TextScreen& screen, AnswerRule rule, std::string_view answer, int days,
                    std::string_view monthName, std::string_view message) {
    refuseWithMessage(
        screen,
        {.rule = rule, .answer = answer, .low = 1, .high = days, .monthName = monthName},
        message);
}

// Both bounds count as inside: a day entry of 50 goes on to be rounded and checked, 50.5 does not.
bool outside(double value, double lowest, double highest) {
    return value < lowest || value > highest;
}

struct MonthAnswer {
    int number;        // [1, 12]
    std::string name;  // the full name
};

// Asks until the first three characters name a month; every refusal beeps.
// `rule` is the check a refusal reports.
MonthAnswer askMonth(TextScreen& screen, std::string_view prompt, AnswerRule rule) {
    for (;;) {
        std::string entry = askEntry(screen, prompt);
        // An entry under three characters is refused without a lookup. A successful lookup also
        // replaces the entry with the month's full name, which is why it is not const: JAN becomes
        // JANUARY.
        const int month = entry.size() < 3 ? core::kNoMonth : core::monthFromEntry(entry);
        if (month != core::kNoMonth) return {month, entry};
        refuse(screen, rule, entry);
    }
}

// Refuses in two ways: an entry below 0 or above 2200 is dropped in silence, while one within
// those limits that rounds to a year out of range beeps. With 1878 as the earliest year, 2500 gets
// silence and 1800 a beep.
int askBirthYear(TextScreen& screen) {
    for (;;) {
        const std::string answer = askEntry(screen, kBirthYearPrompt);
        constexpr AnswerRule kRule = AnswerRule::BirthYearInRange;
        const double value = console::textToNumber(answer);
        if (outside(value, 0, kHighestBirthYearEntry)) {
            refuseSilently(screen, kRule, answer, core::kEarliestBirthYear, core::kLatestBirthYear);
            continue;
        }
        // A fraction is rounded, not refused; from here on the whole year alone counts.
        const int year = console::roundToWhole(value);
        if (year >= core::kEarliestBirthYear && year <= core::kLatestBirthYear) return year;
        refuse(screen, kRule, answer, core::kEarliestBirthYear, core::kLatestBirthYear);
    }
}

// The birth day, or nothing when the date cannot exist (February 29 of a year
// that is not a leap year): the message is shown and the year is asked again.
std::optional<int> askBirthDay(TextScreen& screen, const BirthData& birth) {
    const std::string& monthName = birth.birthMonthName;
    for (;;) {
        const std::string answer = askEntry(screen, kBirthDayPrompt);
        constexpr AnswerRule kRule = AnswerRule::BirthDayInRange;
        const double value = console::textToNumber(answer);
        if (outside(value, 0, kHighestDayEntry)) {
            refuseSilently(screen, kRule, answer, 1, 31);
            continue;
        }
        const int day = console::roundToWhole(value);
        // The check takes year and month from `birth`, so both must be stored before this function
        // is called. A break below leaves the switch, not the loop, and the day is asked again.
        switch (core::checkBirthDay({birth.birthYear, birth.birthMonth, day})) {
            case core::BirthDayCheck::Passed: return day;
            case core::BirthDayCheck::BelowOne: refuse(screen, kRule, answer, 1, 31); break;
            case core::BirthDayCheck::OverFebruary:
                // The joined text is a temporary that lives until the call returns, long enough
                // for the string_view parameter.
                refuseBirthDay(screen,
                               AnswerRule::BirthDayInMonth,
                               answer,
                               29,
                               monthName,
                               std::string(kAtMost29Days) + monthName);
                break;
            case core::BirthDayCheck::OverThirtyDayMonth:
                refuseBirthDay(screen,
                               AnswerRule::BirthDayInMonth,
                               answer,
                               30,
                               monthName,
                               std::string(kAtMost30Days) + monthName);
                break;
            case core::BirthDayCheck::OverThirtyOne:
                refuseBirthDay(screen, kRule, answer, 31, {}, kAtMost31Days);
                break;
            case core::BirthDayCheck::NoLeapDay:
                // numberText puts a blank before a positive number, so none is written after YEAR
                // and HAVE: "IN THE YEAR 1950 FEBRUARY DID NOT HAVE 29 DAYS."
                refuseBirthDay(screen,
                               AnswerRule::BirthDayInLeapYear,
                               answer,
                               29,
                               monthName,
                               "   IN THE YEAR" + console::numberText(birth.birthYear) + " " +
                                   monthName + " DID NOT HAVE" + console::numberText(day) +
                                   " DAYS.");
                // The blank lines set the message apart from the year prompt, which askBirthDate
                // prints next because no day is returned.
                screen.printLine();
                screen.printLine();
                return std::nullopt;
        }
    }
}

// Runs again whenever askTargetDate starts over, so it clears the screen first. `birth` must be
// complete by then.
void drawDatePage(TextScreen& screen, const BirthData& birth) {
    screen.setColor(7, 0);
    screen.clearScreen();
    screen.printLine();
    screen.printLine();
    screen.printLine();
    screen.printLine("                      ENTER INFORMATION FOR DATE DESIRED.");
    screen.printLine();
    screen.setColor(11, 0);
    screen.printLine();
    // Gives, for example, "BIRTH DATE = MAY 5, 1950"; the blanks before both numbers come from
    // numberText.
    screen.printLine("                        BIRTH DATE = " + birth.birthMonthName +
                     console::numberText(birth.birthDay) + "," +
                     console::numberText(birth.birthYear));
    screen.printLine();
    screen.printLine();
}

int askTargetYear(TextScreen& screen, int birthYear) {
    for (;;) {
        const std::string answer = askEntry(screen, kTargetYearPrompt);
        const double value = console::textToNumber(answer);
        if (!outside(value, 0, kHighestTargetYearEntry)) {
            const int year = console::roundToWhole(value);
            // For a birth year of 1950, 1949 gives -1 and is refused, 2087 gives 137 and is the
            // last year accepted.
            const int yearsAfterBirth = year - birthYear;
            if (yearsAfterBirth >= 0 && yearsAfterBirth <= core::kYearsAfterBirthYear) return year;
        }
        // Both failed checks end here, so an entry outside 0 to 3000 beeps, where askBirthYear
        // stays silent for one outside its limits.
        refuse(screen,
               AnswerRule::YearToReadInRange,
               answer,
               birthYear,
               birthYear + core::kYearsAfterBirthYear);
    }
}

// The day in both forms the record keeps: the number for comparing, the text for showing.
struct DayAnswer {
    int day;           // [1, 31], a day of the month
    std::string text;  // the entry as accepted
};

DayAnswer askTargetDay(TextScreen& screen, int year, const MonthAnswer& month) {
    for (;;) {
        const std::string entry = askEntry(screen, kTargetDayPrompt);
        const double value = console::textToNumber(entry);
        // Leap years are settled here, so one upper limit does the work of the separate birth day
        // checks: 28 for February 1999, 29 for February 2000.
        const int days = core::daysInMonth({year, month.number});
        // Built before the checks because both refusals below report it; it also carries the month
        // and year, which refuse() does not pass on.
        const Refusal refusal{.rule = AnswerRule::DayToReadInMonth,
                              .answer = entry,
                              .low = 1,
                              .high = days,
                              .monthName = month.name,
                              .given = {year, month.number}};
        if (outside(value, 0, kHighestDayEntry)) {
            screen.beep();
            screen.reportRefusal(refusal);
            continue;
        }
        const int day = console::roundToWhole(value);
        if (day >= 1 && day <= days) return {day, entry};
        // Quotes the entry as it was accepted from the keyboard, not the rounded number. An entry
        // of 0 gets this message too.
        refuseWithMessage(
            screen, refusal, "   " + month.name + " DOES NOT HAVE " + entry + " DAYS !");
    }
}

}  // namespace

std::string askName(TextScreen& screen, console::ProgramLine& line) {
    // Entered once, ahead of the loop: a refused name is asked again on the same program line.
    line.enter(kNameEntryLine);
    for (;;) {
        const std::string name = console::readAnswer(screen, kNamePrompt);
        if (name.size() > kLongestName) {
            // The braces make the compiler reject a limit that does not fit an int.
            refuse(screen, AnswerRule::NameLength, name, 0, int{kLongestName});
            continue;
        }
        // An empty name is the request to leave, so it goes back without the heading for the birth
        // questions.
        if (!name.empty()) {
            screen.setColor(7, 0);
            screen.printLine();
            screen.printLine("                       ENTER REQUESTED BIRTH INFORMATION.");
            screen.printLine();
        }
        return name;
    }
}

void askBirthDate(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    for (;;) {
        line.enter(kBirthYearLine);
        birth.birthYear = askBirthYear(screen);
        line.enter(kBirthMonthLine);
        const MonthAnswer month = askMonth(screen, kBirthMonthPrompt, AnswerRule::BirthMonthNamed);
        // Month and name are stored before the day is asked, since askBirthDay reads them from
        // `birth`.
        birth.birthMonth = month.number;
        birth.birthMonthName = month.name;
        line.enter(kBirthDayLine);
        // Without a day the loop asks year and month again and overwrites them; `birth` is
        // complete only on return.
        if (const std::optional<int> day = askBirthDay(screen, birth)) {
            birth.birthDay = *day;
            return;
        }
    }
}

// Keeps the answers in locals and writes `target` only once the whole date is accepted, so a
// refused date leaves it as it was.
void askTargetDate(TextScreen& screen, console::ProgramLine& line, const BirthData& birth,
                   TargetDate& target) {
    for (;;) {
        line.enter(kDatePageLine);
        drawDatePage(screen, birth);
        line.enter(kTargetYearLine);
        const int year = askTargetYear(screen, birth.birthYear);
        line.enter(kTargetMonthLine);
        const MonthAnswer month =
            askMonth(screen, kTargetMonthPrompt, AnswerRule::MonthToReadNamed);
        // askTargetYear lets no year before the birth through, so months need comparing only
        // within the birth year. This stands before the day question: for a birth in May 1950,
        // April 1950 is refused without asking a day.
        if (year == birth.birthYear && month.number < birth.birthMonth) {
            // A month before the birth: the page starts over.
            screen.beep();
            screen.reportRefusal({.rule = AnswerRule::MonthToReadFromBirth,
                                  .given = {year, month.number},
                                  .earliest = {birth.birthYear, birth.birthMonth}});
            continue;
        }
        line.enter(kTargetDayLine);
        const DayAnswer day = askTargetDay(screen, year, month);
        // The birth day itself is accepted: for a birth on 15 May 1950, 14 May starts the page
        // over and 15 May passes.
        if (year == birth.birthYear && month.number == birth.birthMonth &&
            birth.birthDay > day.day) {
            // A day before the birth: the page starts over.
            screen.beep();
            screen.reportRefusal({.rule = AnswerRule::DayToReadFromBirth,
                                  .given = {year, month.number, day.day},
                                  .earliest = {birth.birthYear, birth.birthMonth, birth.birthDay}});
            continue;
        }
        // The values follow the field order of TargetDate; two whole numbers swapped here would
        // still compile.
        target = TargetDate{year, month.number, month.name, day.day, day.text};
        return;
    }
}

}  // namespace singleday
