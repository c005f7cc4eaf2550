#include "monthchart/entry_dialog.hpp"

#include <algorithm>
#include <string>

#include "console/dialog.hpp"
#include "console/number_format.hpp"
#include "console/text_ops.hpp"
#include "core/calendar.hpp"
#include "core/months.hpp"

namespace monthchart {

namespace {

using console::AnswerRule;
using console::isWholeNumber;
using console::isWholeNumberIn;
using console::Refusal;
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
void refuse(TextScreen& screen, const Refusal& refusal) {
    screen.beep();
    screen.reportRefusal(refusal);
}

float askBirthYear(TextScreen& screen, console::ProgramLine& line) {
    for (;;) {
        line.enter(kBirthYearLine);
        const std::string answer = console::readAnswer(screen, kBirthYearPrompt);
        const Refusal refusal{.rule = AnswerRule::BirthYearWholeInRange,
                              .answer = answer,
                              .low = core::kEarliestBirthYear,
                              .high = core::kLatestBirthYear};
        if (answer.empty()) {
            refuse(screen, refusal);
            continue;
        }
        console::setRefusalColour(screen);
        const double year = console::textToNumber(answer);
        if (!isWholeNumberIn(year, core::kEarliestBirthYear, core::kLatestBirthYear)) {
            refuse(screen, refusal);
            continue;
        }
        return static_cast<float>(year);
    }
}

// The month number; the entry becomes the month's full name. `rule` is the
// check a refusal reports.
int askMonth(TextScreen& screen, console::ProgramLine& line, std::int32_t monthLine,
             std::string_view prompt, AnswerRule rule, std::string& monthName) {
    for (;;) {
        line.enter(monthLine);
        const std::string answer = console::readAnswer(screen, prompt);
        if (answer.size() < 3) {
            refuse(screen, {.rule = rule, .answer = answer});
            continue;
        }
        console::setRefusalColour(screen);
        std::string entry = console::leftText(answer, 3);
        const int month = core::monthFromEntry(entry);
        if (month == core::kNoMonth) {
            refuse(screen, {.rule = rule, .answer = answer});
            continue;
        }
        monthName = entry;
        return month;
    }
}

// A refusal with a message: the beep, then the message's text and the month
// name that ends its line (printed apart, each by the fit rule).
void refuseWithMessage(TextScreen& screen, Refusal refusal, std::string_view message,
                       std::string_view monthName = {}) {
    screen.beep();
    screen.printText(message);
    screen.printLine(monthName);
    const std::string printed = std::string(message) + std::string(monthName);
    refusal.message = printed;
    screen.reportRefusal(refusal);
}

// The birth day over the days of its month.
Refusal dayOfMonthRefusal(const std::string& answer, const BirthData& birth, int days) {
    return {.rule = AnswerRule::BirthDayInMonth,
            .answer = answer,
            .low = 1,
            .high = days,
            .monthName = core::monthName(wholeNumber(birth.birthMonth))};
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
    screen.reportRefusal({.rule = AnswerRule::BirthDayInLeapYear,
                          .answer = answer,
                          .monthName = core::monthName(wholeNumber(birth.birthMonth)),
                          .message = message});
    screen.waitForEnter();
}

// The core's checks, in its order; the first one that fails decides.
BirthDateOutcome askBirthDay(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    for (;;) {
        line.enter(kBirthDayLine);
        const std::string answer = console::readAnswer(screen, kBirthDayPrompt);
        const Refusal refusal{
            .rule = AnswerRule::BirthDayWholeInRange, .answer = answer, .low = 1, .high = 31};
        if (answer.empty()) {
            refuse(screen, refusal);
            continue;
        }
        console::setRefusalColour(screen);
        const double day = console::textToNumber(answer);
        if (!isWholeNumber(day)) {
            refuse(screen, refusal);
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
            case core::BirthDayCheck::BelowOne: refuse(screen, refusal); break;
            case core::BirthDayCheck::OverFebruary:
                refuseWithMessage(screen,
                                  dayOfMonthRefusal(answer, birth, 29),
                                  kAtMost29Days,
                                  birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyDayMonth:
                refuseWithMessage(screen,
                                  dayOfMonthRefusal(answer, birth, 30),
                                  kAtMost30Days,
                                  birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyOne:
                refuseWithMessage(screen, refusal, kAtMost31Days);
                break;
            case core::BirthDayCheck::NoLeapDay:
                line.enter(kImpossibleBirthDateLine);
                refuseImpossibleBirthDate(screen, answer, birth, static_cast<float>(day));
                return BirthDateOutcome::StartOver;
        }
    }
}

float askTargetYear(TextScreen& screen, console::ProgramLine& line, double birthYear) {
    for (;;) {
        line.enter(kTargetYearLine);
        const std::string answer = console::readAnswer(screen, kTargetYearPrompt);
        // The birth year is a whole number: the dialog took no other.
        const int earliest = static_cast<int>(birthYear);
        const Refusal refusal{.rule = AnswerRule::YearToChartWholeInRange,
                              .answer = answer,
                              .low = earliest,
                              .high = earliest + core::kYearsAfterBirthYear};
        if (answer.empty()) {
            refuse(screen, refusal);
            continue;
        }
        console::setRefusalColour(screen);
        const double year = console::textToNumber(answer);
        if (!isWholeNumberIn(year, birthYear, birthYear + core::kYearsAfterBirthYear)) {
            refuse(screen, refusal);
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
        refuse(screen, {.rule = AnswerRule::NameLength, .answer = name, .high = int{kLongestName}});
    }
}

BirthDateOutcome askBirthDate(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    birth.birthYear = askBirthYear(screen, line);
    birth.birthMonth = static_cast<float>(askMonth(screen,
                                                   line,
                                                   kBirthMonthLine,
                                                   kBirthMonthPrompt,
                                                   AnswerRule::BirthMonthNamed,
                                                   birth.birthMonthName));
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
                                                     AnswerRule::MonthToChartNamed,
                                                     target.targetMonthName));
    screen.printLine();
    line.enter(kPeriodCheckLine);
    if (target.targetYear == birth.birthYear && target.targetMonth < birth.birthMonth) {
        // Refused without a beep: the period is asked again from its year.
        screen.reportRefusal(
            {.rule = AnswerRule::MonthToChartFromBirth,
             .given = {wholeNumber(target.targetYear), wholeNumber(target.targetMonth)},
             .earliest = {wholeNumber(birth.birthYear), wholeNumber(birth.birthMonth)}});
        return PeriodOutcome::BeforeBirthMonth;
    }
    return PeriodOutcome::Accepted;
}

}  // namespace monthchart
