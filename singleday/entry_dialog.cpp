/*
 * Takes the name, the birth date and the target date on the text screen, asking again after each
 * refused answer. Numbers pass two gates: a coarse range test on the typed value, then, once it is
 * rounded, the limits of the calendar. The birth date has to come first, since the target date is
 * measured against it. A refusal that a new answer to the same question can cure stays inside the
 * helper; one that concerns the whole date sends askBirthDate or askTargetDate back to its year
 * question.
 */
#include "singleday/entry_dialog.hpp"

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/dialog.hpp"
#include "console/number_format.hpp"
#include "core/calendar.hpp"
#include "core/months.hpp"

namespace singleday {

namespace {

using console::TextScreen;

constexpr std::string_view kNamePrompt = " ENTER FIRST & LAST NAME or (ENTER/RETURN) : ";
constexpr std::string_view kBirthYearPrompt = " WHAT YEAR WERE YOU BORN           (19xx)  : ";
constexpr std::string_view kBirthMonthPrompt = " WHAT MONTH WERE YOU BORN      (JAN - DEC) : ";
constexpr std::string_view kBirthDayPrompt = " WHAT DAY WERE YOU BORN             (1-31) : ";
constexpr std::string_view kTargetYearPrompt = " WHAT YEAR DO YOU WANT BIOTHYTHM FOR    (19xx)  : ";
constexpr std::string_view kTargetMonthPrompt =
    " WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ";
constexpr std::string_view kTargetDayPrompt = " WHAT DAY DO YOU WANT BIORHYTHM FOR      (1-31) : ";

constexpr std::string_view kAtMost29Days = "   THERE CAN BE NO MORE THAN 29 DAYS IN ";
constexpr std::string_view kAtMost30Days = "   THERE CAN BE NO MORE THAN 30 DAYS IN ";
constexpr std::string_view kAtMost31Days = "   THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH";

constexpr std::size_t kLongestName = 35;

// Answers outside these ranges are refused before they are rounded, so the
// rounding to a 16-bit whole number never overflows.
constexpr double kHighestBirthYearEntry = 2200;
constexpr double kHighestTargetYearEntry = 3000;
// Well above 31, so that a birth day such as 32 still reaches the calendar check and its messages;
// a birth day over 50 gets none.
constexpr double kHighestDayEntry = 50;

// The answer to a date question; whatever message follows it is magenta.
std::string askEntry(TextScreen& screen, std::string_view prompt) {
    std::string answer = console::readAnswer(screen, prompt);
    screen.setColor(13, 0);
    return answer;
}

// Both bounds belong to the range, so 0 passes here and is left to the tests on the rounded
// number.
bool outside(double value, double lowest, double highest) {
    return value < lowest || value > highest;
}

struct MonthAnswer {
    int number;        // [1, 12]
    std::string name;  // the full name
};

// Asks until the first three characters name a month; every refusal beeps.
MonthAnswer askMonth(TextScreen& screen, std::string_view prompt) {
    for (;;) {
        std::string entry = askEntry(screen, prompt);
        // Shorter entries are refused before the lookup, so JU, which fits both June and July,
        // never reaches it.
        const int month = entry.size() < 3 ? core::kNoMonth : core::monthFromEntry(entry);
        if (month != core::kNoMonth) return {month, entry};
        screen.beep();
    }
}

int askBirthYear(TextScreen& screen) {
    for (;;) {
        const double value = console::textToNumber(askEntry(screen, kBirthYearPrompt));
        if (outside(value, 0, kHighestBirthYearEntry)) continue;  // asked again without a beep
        const int year = console::roundToWhole(value);
        if (year >= core::kEarliestBirthYear && year <= core::kLatestBirthYear) return year;
        screen.beep();
    }
}

// The birth day, or nothing when the date cannot exist (February 29 of a year
// that is not a leap year): the message is shown and the year is asked again.
std::optional<int> askBirthDay(TextScreen& screen, const BirthData& birth) {
    const std::string& monthName = birth.birthMonthName;
    for (;;) {
        const double value = console::textToNumber(askEntry(screen, kBirthDayPrompt));
        if (outside(value, 0, kHighestDayEntry)) continue;  // asked again without a beep
        const int day = console::roundToWhole(value);
        // A break leaves only the switch, so the day is asked again; only Passed and NoLeapDay end
        // the loop.
        switch (core::checkBirthDay({birth.birthYear, birth.birthMonth, day})) {
            case core::BirthDayCheck::Passed: return day;
            case core::BirthDayCheck::BelowOne: screen.beep(); break;
            case core::BirthDayCheck::OverFebruary:
                screen.beep();
                screen.printLine(std::string(kAtMost29Days) + monthName);
                break;
            case core::BirthDayCheck::OverThirtyDayMonth:
                screen.beep();
                screen.printLine(std::string(kAtMost30Days) + monthName);
                break;
            case core::BirthDayCheck::OverThirtyOne:
                screen.beep();
                screen.printLine(kAtMost31Days);
                break;
            case core::BirthDayCheck::NoLeapDay:
                screen.beep();
                // The numbers supply their own blank in front, which is why the text before them
                // ends without one: IN THE YEAR 1999 FEBRUARY DID NOT HAVE 29 DAYS.
                screen.printLine("   IN THE YEAR" + console::numberText(birth.birthYear) + " " +
                                 monthName + " DID NOT HAVE" + console::numberText(day) + " DAYS.");
                screen.printLine();
                screen.printLine();
                return std::nullopt;
        }
    }
}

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
    screen.printLine("                        BIRTH DATE = " + birth.birthMonthName +
                     console::numberText(birth.birthDay) + "," +
                     console::numberText(birth.birthYear));
    screen.printLine();
    screen.printLine();
}

int askTargetYear(TextScreen& screen, int birthYear) {
    for (;;) {
        const double value = console::textToNumber(askEntry(screen, kTargetYearPrompt));
        if (!outside(value, 0, kHighestTargetYearEntry)) {
            const int year = console::roundToWhole(value);
            // The distance from the birth year sets both limits at once: for a birth in 1950 the
            // years 1950 to 2087 pass, while 1949 and 2088 beep.
            const int yearsAfterBirth = year - birthYear;
            if (yearsAfterBirth >= 0 && yearsAfterBirth <= core::kYearsAfterBirthYear) return year;
        }
        screen.beep();
    }
}

struct DayAnswer {
    int day;           // [1, 31], a day of the month
    std::string text;  // the entry as accepted
};

DayAnswer askTargetDay(TextScreen& screen, int year, const MonthAnswer& month) {
    for (;;) {
        const std::string entry = askEntry(screen, kTargetDayPrompt);
        const double value = console::textToNumber(entry);
        if (outside(value, 0, kHighestDayEntry)) {
            screen.beep();
            continue;
        }
        const int day = console::roundToWhole(value);
        // The length of the month depends on the year: February 29 passes for 2024 and is refused
        // for 2023. The typed text goes back beside the number, so 05 gives day 5 but is still
        // shown as 05.
        if (day >= 1 && day <= core::daysInMonth({year, month.number})) return {day, entry};
        screen.beep();
        screen.printLine("   " + month.name + " DOES NOT HAVE " + entry + " DAYS !");
    }
}

}  // namespace

std::string askName(TextScreen& screen, console::ProgramLine& line) {
    line.enter(kNameEntryLine);
    for (;;) {
        const std::string name = console::readAnswer(screen, kNamePrompt);
        // Exactly 35 characters pass; 36 beep and bring the prompt back.
        if (name.size() > kLongestName) {
            screen.beep();
            continue;
        }
        // An empty name returns without the heading, since it means leaving and no birth questions
        // follow.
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
        // Year and month go straight into the record, because askBirthDay reads them from there
        // for its check and its messages. When it returns nothing, the loop goes round and both
        // are overwritten.
        birth.birthYear = askBirthYear(screen);
        line.enter(kBirthMonthLine);
        const MonthAnswer month = askMonth(screen, kBirthMonthPrompt);
        birth.birthMonth = month.number;
        birth.birthMonthName = month.name;
        line.enter(kBirthDayLine);
        if (const std::optional<int> day = askBirthDay(screen, birth)) {
            birth.birthDay = *day;
            return;
        }
    }
}

void askTargetDate(TextScreen& screen, console::ProgramLine& line, const BirthData& birth,
                   TargetDate& target) {
    for (;;) {
        line.enter(kDatePageLine);
        drawDatePage(screen, birth);
        line.enter(kTargetYearLine);
        const int year = askTargetYear(screen, birth.birthYear);
        line.enter(kTargetMonthLine);
        const MonthAnswer month = askMonth(screen, kTargetMonthPrompt);
        // Only the birth year itself needs this test: later years lie wholly after the birth, and
        // askTargetYear has refused earlier ones. Testing here spares a day question whose answer
        // could not count.
        if (year == birth.birthYear && month.number < birth.birthMonth) {
            screen.beep();  // a month before the birth: the page starts over
            continue;
        }
        line.enter(kTargetDayLine);
        const DayAnswer day = askTargetDay(screen, year, month);
        // With a birth on June 15, 1980, the target June 14, 1980 goes back to the year while June
        // 15 passes, so the day of birth is the earliest that can be read.
        if (year == birth.birthYear && month.number == birth.birthMonth &&
            birth.birthDay > day.day) {
            screen.beep();  // a day before the birth: the page starts over
            continue;
        }
        // The target is written only when the whole date has passed, so a refused round leaves its
        // earlier content untouched.
        target = TargetDate{year, month.number, month.name, day.day, day.text};
        return;
    }
}

}  // namespace singleday
