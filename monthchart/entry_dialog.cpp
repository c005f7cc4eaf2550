#include "monthchart/entry_dialog.hpp"

#include <algorithm>
#include <string>
#include <utility>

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

constexpr bool isPrompt(std::string_view prompt) {
    return prompt.size() == 49 && prompt.ends_with(" : ");
}
static_assert(isPrompt(kNamePrompt) && isPrompt(kBirthYearPrompt) && isPrompt(kBirthMonthPrompt) &&
              isPrompt(kBirthDayPrompt) && isPrompt(kTargetYearPrompt) &&
              isPrompt(kTargetMonthPrompt));

constexpr std::string_view kAtMost29Days = "  THERE CAN BE NO MORE THAN 29 DAYS IN ";
constexpr std::string_view kAtMost30Days = "  THEIR CAN BE NO MORE THAN 30 DAYS IN ";
constexpr std::string_view kAtMost31Days = "  THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH";
constexpr std::string_view kStartOverAgain =
    "  PLEASE START OVER AGAIN !  WHEN READY HIT (ENTER) KEY";

// A refusal the screen shows by its beep alone.
void refuse(TextScreen& screen, const std::string& answer, std::string rule) {
    screen.beep();
    screen.reportRefusal({answer, std::move(rule), {}});
}

std::string wholeText(double value) { return std::to_string(static_cast<long long>(value)); }

float askBirthYear(TextScreen& screen, console::ProgramLine& line) {
    const std::string rule = "the birth year must be a whole number from " +
                             wholeText(core::kEarliestBirthYear) + " to " +
                             wholeText(core::kLatestBirthYear);
    for (;;) {
        line.enter(kBirthYearLine);
        const std::string answer = console::readAnswer(screen, kBirthYearPrompt);
        if (answer.empty()) {
            refuse(screen, answer, rule);
            continue;
        }
        console::setRefusalColour(screen);
        const double year = console::textToNumber(answer);
        if (!isWholeNumberIn(year, core::kEarliestBirthYear, core::kLatestBirthYear)) {
            refuse(screen, answer, rule);
            continue;
        }
        return static_cast<float>(year);
    }
}

// The month number; the entry becomes the month's full name. `subject`
// names the month in a refusal's rule.
int askMonth(TextScreen& screen, console::ProgramLine& line, std::int32_t monthLine,
             std::string_view prompt, std::string_view subject, std::string& monthName) {
    const std::string rule =
        std::string(subject) + " must be named by its first three letters, JAN to DEC";
    for (;;) {
        line.enter(monthLine);
        const std::string answer = console::readAnswer(screen, prompt);
        if (answer.size() < 3) {
            refuse(screen, answer, rule);
            continue;
        }
        console::setRefusalColour(screen);
        std::string entry = console::leftText(answer, 3);
        const int month = core::monthFromEntry(entry);
        if (month == core::kNoMonth) {
            refuse(screen, answer, rule);
            continue;
        }
        monthName = entry;
        return month;
    }
}

// A refusal with a message: the beep, then the message's text and the month
// name that ends its line (printed apart, each by the fit rule).
void refuseWithMessage(TextScreen& screen, const std::string& answer, std::string rule,
                       std::string_view message, std::string_view monthName = {}) {
    screen.beep();
    screen.printText(message);
    screen.printLine(monthName);
    screen.reportRefusal({answer, std::move(rule), std::string(message) + std::string(monthName)});
}

std::string dayRule(const BirthData& birth, int days) {
    return "the birth day must be a day of " + birth.birthMonthName + ", 1 to " +
           std::to_string(days);
}

// 29 February of a year that is not a leap year: the message, then ENTER.
void refuseImpossibleBirthDate(TextScreen& screen, const std::string& answer,
                               const BirthData& birth, float day) {
    const std::string year = console::numberPrintForm(birth.birthYear);
    const std::string days = console::numberPrintForm(day);
    screen.beep();
    // Printed piece by piece, each by the fit rule: the last one goes on to
    // the next row. What follows "DAYS." is meant for the keyboard only.
    screen.printText("  IN THE YEAR ");
    screen.printText(year);
    screen.printText(" ");
    screen.printText(birth.birthMonthName);
    screen.printText(" DID NOT HAVE ");
    screen.printText(days);
    screen.printText(std::string(" DAYS.") + std::string(kStartOverAgain));
    const std::string message =
        "  IN THE YEAR " + year + " " + birth.birthMonthName + " DID NOT HAVE " + days + " DAYS.";
    screen.reportRefusal({answer,
                          "29 " + birth.birthMonthName +
                              " is a birth day only in a leap year (a year divisible by 4)",
                          message});
    screen.waitForEnter();
}

// The core's checks, in its order; the first one that fails decides.
BirthDateOutcome askBirthDay(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    for (;;) {
        line.enter(kBirthDayLine);
        const std::string answer = console::readAnswer(screen, kBirthDayPrompt);
        const std::string rule = "the birth day must be a whole number from 1 to 31";
        if (answer.empty()) {
            refuse(screen, answer, rule);
            continue;
        }
        console::setRefusalColour(screen);
        const double day = console::textToNumber(answer);
        if (!isWholeNumber(day)) {
            refuse(screen, answer, rule);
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
            case core::BirthDayCheck::BelowOne: refuse(screen, answer, rule); break;
            case core::BirthDayCheck::OverFebruary:
                refuseWithMessage(
                    screen, answer, dayRule(birth, 29), kAtMost29Days, birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyDayMonth:
                refuseWithMessage(
                    screen, answer, dayRule(birth, 30), kAtMost30Days, birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyOne:
                refuseWithMessage(screen, answer, rule, kAtMost31Days);
                break;
            case core::BirthDayCheck::NoLeapDay:
                line.enter(kImpossibleBirthDateLine);
                refuseImpossibleBirthDate(screen, answer, birth, static_cast<float>(day));
                return BirthDateOutcome::StartOver;
        }
    }
}

float askTargetYear(TextScreen& screen, console::ProgramLine& line, double birthYear) {
    const std::string rule =
        "the year to chart must be a whole number from " + wholeText(birthYear) + " to " +
        wholeText(birthYear + core::kYearsAfterBirthYear) + " (the birth year to " +
        std::to_string(core::kYearsAfterBirthYear) + " years on)";
    for (;;) {
        line.enter(kTargetYearLine);
        const std::string answer = console::readAnswer(screen, kTargetYearPrompt);
        if (answer.empty()) {
            refuse(screen, answer, rule);
            continue;
        }
        console::setRefusalColour(screen);
        const double year = console::textToNumber(answer);
        if (!isWholeNumberIn(year, birthYear, birthYear + core::kYearsAfterBirthYear)) {
            refuse(screen, answer, rule);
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
        if (name.size() <= kLongestName) return name;
        refuse(screen,
               name,
               "the name has " + std::to_string(name.size()) + " characters, at most " +
                   std::to_string(kLongestName) + " are taken");
    }
}

BirthDateOutcome askBirthDate(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    birth.birthYear = askBirthYear(screen, line);
    birth.birthMonth = static_cast<float>(askMonth(
        screen, line, kBirthMonthLine, kBirthMonthPrompt, "the birth month", birth.birthMonthName));
    return askBirthDay(screen, line, birth);
}

PeriodOutcome askPeriod(TextScreen& screen, console::ProgramLine& line, const BirthData& birth,
                        TargetDate& target) {
    screen.printLine();
    target.targetYear = askTargetYear(screen, line, birth.birthYear);
    target.targetMonth = static_cast<float>(askMonth(screen,
                                                     line,
                                                     kTargetMonthLine,
                                                     kTargetMonthPrompt,
                                                     "the month to chart",
                                                     target.targetMonthName));
    screen.printLine();
    line.enter(kPeriodCheckLine);
    if (target.targetYear == birth.birthYear && target.targetMonth < birth.birthMonth) {
        // Refused without a beep: the period is asked again from its year.
        const std::string birthMonth =
            console::isoDateText(wholeNumber(birth.birthYear), wholeNumber(birth.birthMonth));
        screen.reportRefusal(
            {console::isoDateText(wholeNumber(target.targetYear), wholeNumber(target.targetMonth)),
             "the month to chart must not be before the birth month, " + birthMonth,
             {}});
        return PeriodOutcome::BeforeBirthMonth;
    }
    return PeriodOutcome::Accepted;
}

}  // namespace monthchart
