/*
 * Asks for the name, the birth date and the period to chart, question by question, and fills the
 * records with checked values. Each question is a loop that enters its program line, reads an
 * answer and either beeps and repeats or leaves with a value; the question for the day can also
 * leave by giving up the whole entry. The birth date has to be complete before the period is
 * asked, because it sets the lowest period allowed. Numbers are read and checked as double and
 * narrowed to float only once accepted.
 */
#include "monthchart/entry_dialog.hpp"

#include <algorithm>

#include "console/dialog.hpp"
#include "console/number_format.hpp"
#include "console/text_ops.hpp"
#include "core/calendar.hpp"
#include "core/months.hpp"

namespace monthchart {

namespace {

using console::isWholeNumber;
using console::isWholeNumberIn;
using console::TextScreen;

constexpr std::string_view kNamePrompt = "ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ";
constexpr std::string_view kBirthYearPrompt = "WHAT YEAR WERE YOU BORN....................... : ";
constexpr std::string_view kBirthMonthPrompt = "WHAT MONTH WERE YOU BORN (JAN - DEC).......... : ";
constexpr std::string_view kBirthDayPrompt = "WHAT DAY WERE YOU BORN (1-31)................. : ";
constexpr std::string_view kTargetYearPrompt = "WHAT YEAR DO YOU WANT BIORHYTHM FOR........... : ";
constexpr std::string_view kTargetMonthPrompt = "WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ";

// Holds the prompts to one width and one ending, so that the answers line up in one column; a
// reworded prompt has to be refilled to 49 characters or the build stops.
constexpr bool isPrompt(std::string_view prompt) {
    return prompt.size() == 49 && prompt.ends_with(" : ");
}
static_assert(isPrompt(kNamePrompt) && isPrompt(kBirthYearPrompt) && isPrompt(kBirthMonthPrompt) &&
              isPrompt(kBirthDayPrompt) && isPrompt(kTargetYearPrompt) &&
              isPrompt(kTargetMonthPrompt));

constexpr std::string_view kAtMost29Days = "  THERE CAN BE NO MORE THAN 29 DAYS IN ";
constexpr std::string_view kAtMost30Days = "  THEIR CAN BE NO MORE THAN 30 DAYS IN ";
constexpr std::string_view kAtMost31Days = "  THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH";

// The colour of the messages after a refused answer, set before the checks.
void setMessageColour(TextScreen& screen) { screen.setColor(13, 0); }

float askBirthYear(TextScreen& screen, console::ProgramLine& line) {
    for (;;) {
        line.enter(kBirthYearLine);
        const std::string answer = console::readAnswer(screen, kBirthYearPrompt);
        if (answer.empty()) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        const double year = console::textToNumber(answer);
        // The range test comes before the narrowing; a whole year between 1878 and 2200 is exact
        // as a float, so askPeriod can later compare years with ==.
        if (!isWholeNumberIn(year, core::kEarliestBirthYear, core::kLatestBirthYear)) {
            screen.beep();
            continue;
        }
        return static_cast<float>(year);
    }
}

// The month number; the entry becomes the month's full name.
int askMonth(TextScreen& screen, console::ProgramLine& line, std::int32_t monthLine,
             std::string_view prompt, std::string& monthName) {
    for (;;) {
        line.enter(monthLine);
        const std::string answer = console::readAnswer(screen, prompt);
        // The length is tested before the cut to three characters: MA is refused, while MARZO is
        // cut to MAR, found as month 3 and turned into MARCH.
        if (answer.size() < 3) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        std::string entry = console::leftText(answer, 3);
        const int month = core::monthFromEntry(entry);
        if (month == core::kNoMonth) {
            screen.beep();
            continue;
        }
        monthName = entry;
        return month;
    }
}

// Too many days for the month: a beep and the message ending in the month.
void refuseDayOfMonth(TextScreen& screen, std::string_view message, std::string_view monthName) {
    screen.beep();
    screen.printText(message);
    screen.printLine(monthName);
}

// 29 February of a year that is not a leap year: the message, then ENTER.
void refuseImpossibleBirthDate(TextScreen& screen, const BirthData& birth, float day) {
    screen.beep();
    screen.printText("  IN THE YEAR ");
    screen.printText(console::numberPrintForm(birth.birthYear));
    screen.printText(" ");
    screen.printText(birth.birthMonthName);
    screen.printText(" DID NOT HAVE ");
    screen.printText(console::numberPrintForm(day));
    screen.printText(" DAYS.  PLEASE START OVER AGAIN !  WHEN READY HIT (ENTER) KEY");
    // The wait keeps the message readable; the start-over that follows clears the screen.
    screen.waitForEnter();
}

// The core's checks, in its order; the first one that fails decides.
BirthDateOutcome askBirthDay(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    for (;;) {
        line.enter(kBirthDayLine);
        const std::string answer = console::readAnswer(screen, kBirthDayPrompt);
        if (answer.empty()) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        const double day = console::textToNumber(answer);
        // Fractions are refused here, as the cast below would cut 15.5 to 15 and let it pass.
        if (!isWholeNumber(day)) {
            screen.beep();
            continue;
        }
        // Every day over 31 fails the same check as 32, so the day is cut
        // there before it is made an int.
        const int dayNumber = static_cast<int>(std::clamp(day, 0.0, 32.0));
        switch (core::checkBirthDay(
            {wholeNumber(birth.birthYear), wholeNumber(birth.birthMonth), dayNumber})) {
            case core::BirthDayCheck::Passed:
                birth.birthDay = static_cast<float>(day);
                return BirthDateOutcome::Accepted;
            // The breaks leave only the switch, so the loop asks for the day again while the year
            // and month stay as accepted.
            case core::BirthDayCheck::BelowOne: screen.beep(); break;
            case core::BirthDayCheck::OverFebruary:
                refuseDayOfMonth(screen, kAtMost29Days, birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyDayMonth:
                refuseDayOfMonth(screen, kAtMost30Days, birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyOne:
                screen.beep();
                screen.printLine(kAtMost31Days);
                break;
            case core::BirthDayCheck::NoLeapDay:
                // Unlike the other refusals this one does not repeat the question: 29 for February
                // 1990 gives up the year and month too, and birthDay is not written.
                line.enter(kImpossibleBirthDateLine);
                refuseImpossibleBirthDate(screen, birth, static_cast<float>(day));
                return BirthDateOutcome::StartOver;
        }
    }
}

float askTargetYear(TextScreen& screen, console::ProgramLine& line, double birthYear) {
    for (;;) {
        line.enter(kTargetYearLine);
        const std::string answer = console::readAnswer(screen, kTargetYearPrompt);
        if (answer.empty()) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        const double year = console::textToNumber(answer);
        // Someone born in 1990 can ask for 1990 to 2127; whether the month is too early within the
        // birth year is left to askPeriod.
        if (!isWholeNumberIn(year, birthYear, birthYear + core::kYearsAfterBirthYear)) {
            screen.beep();
            continue;
        }
        return static_cast<float>(year);
    }
}

}  // namespace

std::string askName(TextScreen& screen, console::ProgramLine& line) {
    for (;;) {
        line.enter(kNameLine);
        std::string name = console::readAnswer(screen, kNamePrompt);
        // An empty name passes the length test and is returned as the request to leave; one of 34
        // characters is asked again.
        if (name.size() <= kLongestName) return name;
        screen.beep();
    }
}

BirthDateOutcome askBirthDate(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    // Year and month are stored first because askBirthDay checks the day against them; after
    // StartOver they are still in the record, which the caller then has to discard.
    birth.birthYear = askBirthYear(screen, line);
    birth.birthMonth = static_cast<float>(
        askMonth(screen, line, kBirthMonthLine, kBirthMonthPrompt, birth.birthMonthName));
    return askBirthDay(screen, line, birth);
}

PeriodOutcome askPeriod(TextScreen& screen, console::ProgramLine& line, const BirthData& birth,
                        TargetDate& target) {
    screen.printLine();
    target.targetYear = askTargetYear(screen, line, birth.birthYear);
    target.targetMonth = static_cast<float>(
        askMonth(screen, line, kTargetMonthLine, kTargetMonthPrompt, target.targetMonthName));
    screen.printLine();
    line.enter(kPeriodCheckLine);
    // The months matter only within the birth year: for a birth in May 1990, April 1990 is
    // refused, while May 1990 and January 1991 pass. A refused period stays in target until the
    // next call overwrites it.
    if (target.targetYear == birth.birthYear && target.targetMonth < birth.birthMonth) {
        return PeriodOutcome::BeforeBirthMonth;
    }
    return PeriodOutcome::Accepted;
}

}  // namespace monthchart
