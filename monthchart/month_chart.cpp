/*
 * Draws the chart page: a stand-by notice, then the frame with headers, rulers and level labels,
 * then the marks day by day. drawMonthChart sets the order, and the frame has to come before the
 * marks because drawing it clears the screen. The marks and the rulers rely on the same layout,
 * two columns per day with day 1 in column 7, while rowForLevel gives the rows for both labels and
 * marks. A waiting Escape ends the drawing early and leaves the days drawn so far.
 */
#include "monthchart/month_chart.hpp"

#include <algorithm>
#include <string>

#include "console/dialog.hpp"
#include "console/text_ops.hpp"
#include "core/zodiac.hpp"
#include "monthchart/entry_dialog.hpp"

namespace monthchart {

namespace {

using console::TextScreen;

// Two characters per day: day d has its digits at character 2d of both rulers. Printed from column
// 6 that is column 5 + 2d, the column plotDay reaches, so day 10 stands in column 25 and day 31 in
// column 67.
constexpr std::string_view kTensRuler =
    "                   1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3";
constexpr std::string_view kUnitsRuler =
    " 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1";
static_assert(kTensRuler.size() == 62 && kUnitsRuler.size() == 62);

constexpr std::string_view kHeaderNameLead = "For : ";
constexpr std::string_view kHeaderSignLead = "    >>    Astrological Sign = ";

constexpr std::size_t longestSign() {
    std::size_t longest = 0;
    for (const core::SignRange& range : core::kSignRanges)
        longest = std::max(longest, range.sign.size());
    return longest;
}
// With a name of 33 characters and SAGITTARIUS this is 6 + 33 + 30 + 11 = 80, the full row; a
// longer lead, sign or name limit stops the build.
static_assert(kHeaderNameLead.size() + kLongestName + kHeaderSignLead.size() + longestSign() <=
                  console::kColumns,
              "header line 2 fits the row for every accepted name");

constexpr int kLastDayOfLongestMonth = 31;

void printAt(TextScreen& screen, int row, int column, std::string_view text) {
    screen.moveCursor(row, column);
    screen.printText(text);
}

// "+8" .. "+1", "-1" .. "-8".
std::string levelLabel(int level) {
    std::string label = level > 0 ? "+" : "";
    return label + std::to_string(level);
}

// Blanks up to the column where the centred line starts.
void advanceToCentre(TextScreen& screen, const std::string& line) {
    screen.advanceToColumn(centreColumn(static_cast<int>(line.size())));
}

}  // namespace

// When two cycles share a cell, the colour that stays is that of the later one: physical and
// emotional both on level 4 leave one * on row 8 in colour 3.
void plotDay(TextScreen& screen, int& dayColumn, core::DayLevels levels, const DayMarks& marks) {
    dayColumn += 2;
    screen.setColor(2, 0);
    printAt(screen, rowForLevel(levels.physical), dayColumn, marks.physical);
    screen.setColor(3, 0);
    printAt(screen, rowForLevel(levels.emotional), dayColumn, marks.emotional);
    screen.setColor(5, 0);
    printAt(screen, rowForLevel(levels.intellectual), dayColumn, marks.intellectual);
}

void drawChartFrame(TextScreen& screen, const ChartState& chart, int lastDay) {
    const BirthData& birth = chart.birthData;
    const TargetDate& target = chart.targetDate;
    screen.setColor(7, 0);
    screen.clearScreen();

    const std::string header1 = "        BIORHYTHM   For : " + target.targetMonthName + "  " +
                                console::numberText(target.targetYear) + "        ";
    advanceToCentre(screen, header1);
    screen.setColor(0, 7);
    screen.printText(header1);

    screen.setColor(14, 0);
    const std::string header2 =
        std::string(kHeaderNameLead) + birth.name + std::string(kHeaderSignLead) + chart.birthSign;
    advanceToCentre(screen, header2);
    screen.printLine(header2);

    const std::string header3 = "Date of Birth : " + chart.birthDayName + " - " +
                                birth.birthMonthName + console::numberText(birth.birthDay) + "," +
                                console::numberText(birth.birthYear);
    advanceToCentre(screen, header3);
    screen.printLine(header3);

    // Two characters go for each day the month lacks: 62 - 2 * (31 - 28) = 56 for a February of 28
    // days.
    const std::size_t rulerLength =
        kTensRuler.size() - 2 * static_cast<std::size_t>(kLastDayOfLongestMonth - lastDay);
    printAt(screen, 23, 6, kTensRuler.substr(0, rulerLength));
    printAt(screen, 24, 6, kUnitsRuler.substr(0, rulerLength));

    screen.setColor(7, 0);
    const std::string dashes = console::repeatChar(79, '-');
    printAt(screen, 12, 1, dashes);
    printAt(screen, 14, 1, dashes);

    screen.setColor(15, 0);
    printAt(screen, 13, 71, "CRITICAL");
    printAt(screen, 13, 4, "0");
    for (int level = 1; level <= 8; ++level) {
        printAt(screen, rowForLevel(level), 3, levelLabel(level));
        printAt(screen, rowForLevel(level), 71, levelLabel(level));
    }
    for (int level = -1; level >= -8; --level) {
        printAt(screen, rowForLevel(level), 3, levelLabel(level));
        printAt(screen, rowForLevel(level), 71, levelLabel(level));
    }

    screen.setColor(12, 0);
    constexpr std::string_view positive = "POSITIVE";
    constexpr std::string_view negative = "NEGATIVE";
    // Eight letters for eight rows: row 4 takes index 0 and row 11 index 7, so a change to the
    // rows must keep the index inside the word.
    for (int row = 4; row <= 11; ++row) printAt(screen, row, 78, positive.substr(row - 4, 1));
    for (int row = 15; row <= 22; ++row) printAt(screen, row, 78, negative.substr(row - 15, 1));
}

void drawMonthChart(TextScreen& screen, console::ProgramLine& line, const ChartState& chart) {
    line.enter(kStandByLine);
    screen.setColor(14, 0);
    screen.clearScreen();
    screen.printLine("STAND BY ......");
    // Shown for as long as the count takes; the frame clears it.
    screen.present();

    const core::CalendarDate birth = birthDateOf(chart.birthData);
    const core::YearMonth target = targetMonthOf(chart.targetDate);
    const core::DayRange days = core::monthDayRange(birth, target);
    core::DaysLived daysLived = core::daysLivedBeforeMonth(birth, target);
    // One step left of the first day, as plotDay moves on before it prints: a firstDay of 10 gives
    // 23 here and its marks land in column 25.
    int dayColumn = 5 + 2 * (days.firstDay - 1);

    line.enter(kChartFrameLine);
    drawChartFrame(screen, chart, days.lastDay);

    line.enter(kChartDaysLine);
    for (int day = days.firstDay; day <= days.lastDay; ++day) {
        // Raised before the levels are taken, because the count starts out as the days before the
        // first one charted.
        ++daysLived;
        const core::DayLevels levels = core::dayLevels(daysLived);
        const DayMarks marks = chooseDayMarks(levels);
        // Any waiting key is taken; Escape stops the drawing, Ctrl+C the
        // program, as in the line editor.
        const console::Key key = screen.pollKey();
        if (key == console::charKey(console::ascii::Escape)) return;
        if (console::isBreakKey(key)) console::breakProgram(screen);
        plotDay(screen, dayColumn, levels, marks);
    }
}

}  // namespace monthchart
