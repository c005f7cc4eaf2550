/*
 * Prints the reading page for one filled record, from top to bottom: header, cycle lines,
 * greetings, ratings. workOutLevels has to run before showDayReading, because the cycle lines and
 * the ratings read the levels stored in the record and nothing on the page works them out. The
 * birth and target dates must be in the record before that.
 */
#include "singleday/day_reading.hpp"

#include <cstddef>

#include "console/number_format.hpp"
#include "singleday/holiday_greetings.hpp"
#include "singleday/life_area_ratings.hpp"

namespace singleday {

namespace {

constexpr std::string_view cycleLabel(core::CycleKind kind) {
    switch (kind) {
        case core::CycleKind::Physical: return " PHYSICAL -------->  ";
        case core::CycleKind::Emotional: return " EMOTIONAL ------->  ";
        case core::CycleKind::Intellectual: return " INTELLECTUAL ---->  ";
    }
    return {};
}

}  // namespace

std::string levelText(core::CycleLevel level) {
    std::string text = console::numberText(level);
    // Overwriting the leading blank keeps the length of the text, so +3 and -2 take the same width
    // and the state words line up.
    if (level > 0) text[0] = '+';
    return text;
}

std::string_view stateWord(core::CycleLevel level) {
    if (level < 0) return "(LOW)";
    if (level > 0) return "(HIGH)";
    return "CRITICAL";
}

// The day count relies on a target date that is not before the birth date, a rule that
// askTargetDate enforces.
void workOutLevels(DayRecord& record) {
    record.levels =
        core::dayLevels(core::daysLivedOn(birthDateOf(record.birth), targetDateOf(record.target)));
}

void printReadingHeader(console::TextScreen& screen, const DayRecord& record) {
    const BirthData& birth = record.birth;
    const TargetDate& target = record.target;
    screen.setColor(7, 0);
    screen.clearScreen();
    screen.advanceToColumn(11);
    screen.setColor(0, 7);
    // numberText brings its own leading blank, so none follows the comma: day text 5 and year 1990
    // give "5, 1990".
    screen.printLine(" BIORHYTHM   For : " + target.targetMonthName + "  " + target.targetDayText +
                     "," + console::numberText(target.targetYear) + " ");
    screen.setColor(11, 0);
    screen.printLine();
    screen.printLine("For: " + birth.name + "   >>   Astrological Sign = " + record.signName);
    screen.printLine("     Date of Birth : " + record.birthDayName + " - " + birth.birthMonthName +
                     console::numberText(birth.birthDay) + "," +
                     console::numberText(birth.birthYear));
    screen.setColor(7, 0);
    screen.printLine();
}

void printCycleLines(console::TextScreen& screen, const DayRecord& record) {
    screen.setColor(2, 0);
    for (core::CycleKind kind : core::kCycleKinds) {
        const core::CycleLevel level = record.levels.of(kind);
        screen.printText(cycleLabel(kind));
        screen.printText(levelText(level));
        screen.printText("     ");
        screen.printLine(stateWord(level));
    }
    screen.printLine();
}

void showDayReading(console::TextScreen& screen, console::ProgramLine& line,
                    const DayRecord& record) {
    // Each number is entered just before its own step; entering them all up front would put every
    // failure under the ratings line.
    line.enter(kReadingHeaderLine);
    printReadingHeader(screen, record);
    line.enter(kCycleLinesLine);
    printCycleLines(screen, record);
    line.enter(kHolidayGreetingsLine);
    printHolidayGreetings(screen, record);
    line.enter(kLifeAreaRatingsLine);
    printLifeAreaRatings(screen, record);
    screen.printLine();
}

}  // namespace singleday
