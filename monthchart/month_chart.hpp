#pragma once
// The chart page: one month of one person, the days across the screen and
// the levels +8 to -8 down it, one mark per cycle and day.

#include <string_view>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "core/cycles.hpp"
#include "monthchart/chart_state.hpp"

namespace monthchart {

// The start column of a centred line of the given length: (80 - length) / 2,
// rounded down.
constexpr int centreColumn(int length) {
    const int doubled = console::kColumns - length;
    return doubled >= 0 ? doubled / 2 : -((1 - doubled) / 2);
}
static_assert(centreColumn(46) == 17 && centreColumn(41) == 19 && centreColumn(81) == -1);

// One-character mark texts.
struct DayMarks {
    std::string_view physical;
    std::string_view emotional;
    std::string_view intellectual;
    friend constexpr bool operator==(const DayMarks&, const DayMarks&) = default;
};

// A cycle's letter when its level is its own, "*" when it shares it, "3"
// for all three when they share one level.
constexpr DayMarks chooseDayMarks(core::DayLevels levels) {
    const auto [p, e, i] = levels;
    if (p == e && e == i) return {"3", "3", "3"};
    return {
        p != e && p != i ? "P" : "*", e != p && e != i ? "E" : "*", i != p && i != e ? "I" : "*"};
}
static_assert(chooseDayMarks({5, 6, 6}) == DayMarks{"P", "*", "*"});

// +1..+8 on rows 11..4, 0 on row 13, -1..-8 on rows 15..22; rows 12 and 14
// hold the dash lines around the critical row.
constexpr int rowForLevel(core::CycleLevel level) {
    if (level > 0) return 12 - level;
    if (level == 0) return 13;
    return 14 - level;
}
static_assert(rowForLevel(8) == 4 && rowForLevel(1) == 11 && rowForLevel(-1) == 15 &&
              rowForLevel(-8) == 22);

// Moves on to the next day's column and prints the marks physical,
// emotional, intellectual: a later mark overwrites an earlier one in the
// same cell.
void plotDay(console::TextScreen& screen, int& dayColumn, core::DayLevels levels,
             const DayMarks& marks);

// Clears the screen and draws everything but the marks, the rulers cut to
// the month's last day.
void drawChartFrame(console::TextScreen& screen, const ChartState& chart, int lastDay);

// The stand-by notice, then the frame and the days one by one; returns after
// the last day, or at once when the Escape key arrives between two days; a
// Ctrl+C between two days breaks off the program.
void drawMonthChart(console::TextScreen& screen, console::ProgramLine& line,
                    const ChartState& chart);

}  // namespace monthchart
