#include "monthchart/entry_dialog.hpp"

#include <algorithm>
#include <iterator>
#include <span>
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
// The leap-day message's end and what the keyboard is to do, printed as one.
constexpr std::string_view kDaysStartOverAgain =
    " DAYS.  PLEASE START OVER AGAIN !  WHEN READY HIT (ENTER) KEY";
constexpr std::string_view kLeapDayMessageEnd = kDaysStartOverAgain.substr(0, 6);
static_assert(kLeapDayMessageEnd == " DAYS.");

// A refusal the screen shows by its beep alone; `low` and `high` are the
// range the rule keeps, where it has one.
void refuse(TextScreen& screen, AnswerRule rule, std::string_view answer, int low = 0,
            int high = 0) {
    screen.beep();
    screen.reportRefusal({.rule = rule, .answer = answer, .low = low, .high = high});
}

float askBirthYear(TextScreen& screen, console::ProgramLine& line) {
    for (;;) {
        line.enter(kBirthYearLine);
        const std::string answer = console::readAnswer(screen, kBirthYearPrompt);
        // An empty answer is refused before the message colour is set.
        if (!answer.empty()) {
            console::setRefusalColour(screen);
            const double year = console::textToNumber(answer);
            if (isWholeNumberIn(year, core::kEarliestBirthYear, core::kLatestBirthYear))
                return static_cast<float>(year);
        }
        refuse(screen,
               AnswerRule::BirthYearWholeInRange,
               answer,
               core::kEarliestBirthYear,
               core::kLatestBirthYear);
    }
}

// The month number; the entry becomes the month's full name. `rule` is the
// check a refusal reports.
int askMonth(TextScreen& screen, console::ProgramLine& line, std::int32_t monthLine,
             std::string_view prompt, AnswerRule rule, std::string& monthName) {
    for (;;) {
        line.enter(monthLine);
        const std::string answer = console::readAnswer(screen, prompt);
        // A short answer is refused before the message colour is set.
        if (answer.size() >= 3) {
            console::setRefusalColour(screen);
            std::string entry = console::leftText(answer, 3);
            const int month = core::monthFromEntry(entry);
            if (month != core::kNoMonth) {
                monthName = entry;
                return month;
            }
        }
        refuse(screen, rule, answer);
    }
}

// A refused birth day with a message: the beep, then the message's text and
// the month name that ends its line (printed apart, each by the fit rule),
// which the rule names too. The rule keeps the days 1 to `days`.
void refuseWithMessage(TextScreen& screen, AnswerRule rule, std::string_view answer, int days,
                       std::string_view message, std::string_view monthName = {}) {
    screen.beep();
    screen.printText(message);
    screen.printLine(monthName);
    const std::string_view printed[] = {message, monthName};
    screen.reportRefusal({.rule = rule,
                          .answer = answer,
                          .low = 1,
                          .high = days,
                          .monthName = monthName,
                          .message = printed});
}

// 29 February of a year that is not a leap year: the message, then ENTER.
void refuseImpossibleBirthDate(TextScreen& screen, const std::string& answer,
                               const BirthData& birth, float day) {
    const std::string year = console::numberPrintForm(birth.birthYear);
    const std::string days = console::numberPrintForm(day);
    const std::string_view message[] = {"  IN THE YEAR ",
                                        year,
                                        " ",
                                        birth.birthMonthName,
                                        " DID NOT HAVE ",
                                        days,
                                        kLeapDayMessageEnd};
    screen.beep();
    // Printed piece by piece, each by the fit rule: the last one, with what
    // follows for the keyboard only, goes on to the next row.
    for (const std::string_view piece : std::span(message).first(std::size(message) - 1))
        screen.printText(piece);
    screen.printText(kDaysStartOverAgain);
    screen.reportRefusal({.rule = AnswerRule::BirthDayInLeapYear,
                          .answer = answer,
                          .monthName = birth.birthMonthName,
                          .message = message});
    screen.waitForEnter();
}

// The core's checks, in its order; the first one that fails decides.
BirthDateOutcome askBirthDay(TextScreen& screen, console::ProgramLine& line, BirthData& birth) {
    for (;;) {
        line.enter(kBirthDayLine);
        const std::string answer = console::readAnswer(screen, kBirthDayPrompt);
        const auto refuseDay = [&] {
            refuse(screen, AnswerRule::BirthDayWholeInRange, answer, 1, 31);
        };
        if (answer.empty()) {
            refuseDay();
            continue;
        }
        console::setRefusalColour(screen);
        const double day = console::textToNumber(answer);
        if (!isWholeNumber(day)) {
            refuseDay();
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
            case core::BirthDayCheck::BelowOne: refuseDay(); break;
            case core::BirthDayCheck::OverFebruary:
                refuseWithMessage(screen,
                                  AnswerRule::BirthDayInMonth,
                                  answer,
                                  29,
                                  kAtMost29Days,
                                  birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyDayMonth:
                refuseWithMessage(screen,
                                  AnswerRule::BirthDayInMonth,
                                  answer,
                                  30,
                                  kAtMost30Days,
                                  birth.birthMonthName);
                break;
            case core::BirthDayCheck::OverThirtyOne:
                refuseWithMessage(
                    screen, AnswerRule::BirthDayWholeInRange, answer, 31, kAtMost31Days);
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
        // An empty answer is refused before the message colour is set.
        if (!answer.empty()) {
            console::setRefusalColour(screen);
            const double year = console::textToNumber(answer);
            if (isWholeNumberIn(year, birthYear, birthYear + core::kYearsAfterBirthYear))
                return static_cast<float>(year);
        }
        // The birth year is a whole number: the dialog took no other.
        const int earliest = static_cast<int>(birthYear);
        refuse(screen,
               AnswerRule::YearToChartWholeInRange,
               answer,
               earliest,
               earliest + core::kYearsAfterBirthYear);
    }
}

}  // namespace

std::string askName(TextScreen& screen, console::ProgramLine& line) {
    for (;;) {
        line.enter(kNameLine);
        std::string name = console::readAnswer(screen, kNamePrompt);
        if (name.size() <= kLongestName) return name;
        refuse(screen, AnswerRule::NameLength, name, 0, int{kLongestName});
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
