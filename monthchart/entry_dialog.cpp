#include "entry_dialog.hpp"

#include <cmath>

#include "months.hpp"
#include "text_ops.hpp"

namespace monthchart {

namespace {

using console::TextScreen;

constexpr std::string_view kNamePrompt = "ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ";
constexpr std::string_view kBirthYearPrompt = "WHAT YEAR WERE YOU BORN....................... : ";
constexpr std::string_view kBirthMonthPrompt = "WHAT MONTH WERE YOU BORN (JAN - DEC).......... : ";
constexpr std::string_view kBirthDayPrompt = "WHAT DAY WERE YOU BORN (1-31)................. : ";
constexpr std::string_view kTargetYearPrompt = "WHAT YEAR DO YOU WANT BIORHYTHM FOR........... : ";
constexpr std::string_view kTargetMonthPrompt = "WHAT MONTH DO YOU WANT BIORHYTHM FOR (JAN-DEC) : ";

constexpr bool isPrompt(std::string_view prompt) { return prompt.size() == 49 && prompt.ends_with(" : "); }
static_assert(isPrompt(kNamePrompt) && isPrompt(kBirthYearPrompt) && isPrompt(kBirthMonthPrompt) &&
              isPrompt(kBirthDayPrompt) && isPrompt(kTargetYearPrompt) && isPrompt(kTargetMonthPrompt));

constexpr std::string_view kAtMost29Days = "  THERE CAN BE NO MORE THAN 29 DAYS IN ";
constexpr std::string_view kAtMost30Days = "  THEIR CAN BE NO MORE THAN 30 DAYS IN ";
constexpr std::string_view kAtMost31Days = "  THERE ARE NO MORE THAT 31 DAYS IN ANY MONTH";

constexpr int kFebruary = 2;

// The colour of the messages after a refused answer, set before the checks.
void setMessageColour(TextScreen& screen) { screen.setColor(13, 0); }

// False for NaN as well, so no comparison below lets one through.
bool isWholeNumber(double value) { return std::floor(value) == value; }

bool isWholeNumberIn(double value, double low, double high) {
    return isWholeNumber(value) && value >= low && value <= high;
}

bool isThirtyDayMonth(int month) { return core::monthRow(month).days == 30; }

float askBirthYear(ChartProgram& program) {
    TextScreen& screen = program.screen;
    for (;;) {
        program.line.enter(kBirthYearLine);
        const std::string answer = readEntry(screen, kBirthYearPrompt);
        if (answer.empty()) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        const double year = console::textToNumber(answer);
        if (!isWholeNumberIn(year, core::earliestBirthYear, core::latestBirthYear)) {
            screen.beep();
            continue;
        }
        return static_cast<float>(year);
    }
}

// The month number; the entry becomes the month's full name.
int askMonth(ChartProgram& program, std::int32_t line, std::string_view prompt, std::string& monthName) {
    TextScreen& screen = program.screen;
    for (;;) {
        program.line.enter(line);
        const std::string answer = readEntry(screen, prompt);
        if (answer.size() < 3) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        std::string entry = console::leftText(answer, 3);
        const int month = core::monthFromEntry(entry);
        if (month == core::noMonth) {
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
    screen.waitForEnter();
}

// The checks run in this order; the first one that fails decides.
BirthDateOutcome askBirthDay(ChartProgram& program) {
    TextScreen& screen = program.screen;
    BirthData& birth = program.chart.birthData;
    const int month = wholeNumber(birth.birthMonth);
    for (;;) {
        program.line.enter(kBirthDayLine);
        const std::string answer = readEntry(screen, kBirthDayPrompt);
        if (answer.empty()) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        const double day = console::textToNumber(answer);
        if (day < 1 || !isWholeNumber(day)) {
            screen.beep();
            continue;
        }
        if (month == kFebruary && day > 29) {
            refuseDayOfMonth(screen, kAtMost29Days, birth.birthMonthName);
            continue;
        }
        if (isThirtyDayMonth(month) && day > 30) {
            refuseDayOfMonth(screen, kAtMost30Days, birth.birthMonthName);
            continue;
        }
        if (day > 31) {
            screen.beep();
            screen.printLine(kAtMost31Days);
            continue;
        }
        if (month == kFebruary && day == 29 && !core::isLeapYear(wholeNumber(birth.birthYear))) {
            program.line.enter(kImpossibleBirthDateLine);
            refuseImpossibleBirthDate(screen, birth, static_cast<float>(day));
            return BirthDateOutcome::StartOver;
        }
        birth.birthDay = static_cast<float>(day);
        return BirthDateOutcome::Accepted;
    }
}

float askTargetYear(ChartProgram& program) {
    TextScreen& screen = program.screen;
    const double birthYear = program.chart.birthData.birthYear;
    for (;;) {
        program.line.enter(kTargetYearLine);
        const std::string answer = readEntry(screen, kTargetYearPrompt);
        if (answer.empty()) {
            screen.beep();
            continue;
        }
        setMessageColour(screen);
        const double year = console::textToNumber(answer);
        if (!isWholeNumberIn(year, birthYear, birthYear + core::yearsAfterBirthYear)) {
            screen.beep();
            continue;
        }
        return static_cast<float>(year);
    }
}

}  // namespace

std::string readEntry(TextScreen& screen, std::string_view prompt) {
    screen.setColor(2, 0);
    screen.printText(prompt);
    screen.setColor(15, 0);
    return console::trimBlanks(console::upperCase(screen.readLine()));
}

std::string askName(ChartProgram& program) {
    for (;;) {
        program.line.enter(kNameLine);
        std::string name = readEntry(program.screen, kNamePrompt);
        if (name.size() <= kLongestName) return name;
        program.screen.beep();
    }
}

BirthDateOutcome askBirthDate(ChartProgram& program) {
    BirthData& birth = program.chart.birthData;
    birth.birthYear = askBirthYear(program);
    birth.birthMonth =
        static_cast<float>(askMonth(program, kBirthMonthLine, kBirthMonthPrompt, birth.birthMonthName));
    return askBirthDay(program);
}

PeriodOutcome askPeriod(ChartProgram& program) {
    TextScreen& screen = program.screen;
    TargetDate& target = program.chart.targetDate;
    screen.printLine();
    target.targetYear = askTargetYear(program);
    target.targetMonth =
        static_cast<float>(askMonth(program, kTargetMonthLine, kTargetMonthPrompt, target.targetMonthName));
    screen.printLine();
    program.line.enter(kPeriodCheckLine);
    const BirthData& birth = program.chart.birthData;
    if (target.targetYear == birth.birthYear && target.targetMonth < birth.birthMonth) {
        return PeriodOutcome::BeforeBirthMonth;
    }
    return PeriodOutcome::Accepted;
}

}  // namespace monthchart
