// What one reading costs in the core: the single-day program's day and one
// month of the chart, computed the way the programs walk the days.

#include <benchmark/benchmark.h>

#include <string_view>

#include "core/calendar.hpp"
#include "core/cycles.hpp"
#include "core/zodiac.hpp"

namespace {

constexpr core::CalendarDate birth{1950, 3, 10};

// The target lies state.range(0) years after the birth year, on the last day
// of December: the longest walk of the month.
core::CalendarDate targetFor(const benchmark::State& state) {
    return {birth.year + static_cast<int>(state.range(0)), 12, 31};
}

// Where both readings start: the count before the target month and the
// days of the month that get a reading.
struct MonthStart {
    core::DaysLived daysLived;
    core::DayRange range;
};

MonthStart monthStart(core::CalendarDate born, core::CalendarDate target) {
    return {core::daysLivedBeforeMonth(born, core::yearMonthOf(target)),
            core::monthDayRange(born, core::yearMonthOf(target))};
}

// The single-day reading: DaysLived counted up to the target day, the three
// levels of that day, the sign and the day of the week of the birth date.
void singleDayReading(benchmark::State& state) {
    core::CalendarDate born = birth;
    core::CalendarDate target = targetFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(born);
        benchmark::DoNotOptimize(target);
        auto [daysLived, range] = monthStart(born, target);
        for (int day = range.firstDay; day <= target.day; ++day) {
            ++daysLived;
        }
        core::DayLevels levels = core::dayLevels(daysLived);
        std::string_view sign = core::zodiacSignFor(born);
        std::string_view dayName = core::dayOfWeek(born);
        benchmark::DoNotOptimize(daysLived);
        benchmark::DoNotOptimize(levels);
        benchmark::DoNotOptimize(sign);
        benchmark::DoNotOptimize(dayName);
    }
}
BENCHMARK(singleDayReading)->Arg(0)->Arg(76)->Arg(137);

// One month of the chart: the count before the month, the day range, and
// for every day its three levels.
void chartMonth(benchmark::State& state) {
    core::CalendarDate born = birth;
    core::CalendarDate target = targetFor(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(born);
        benchmark::DoNotOptimize(target);
        auto [daysLived, range] = monthStart(born, target);
        for (int day = range.firstDay; day <= range.lastDay; ++day) {
            ++daysLived;
            core::DayLevels levels = core::dayLevels(daysLived);
            benchmark::DoNotOptimize(levels);
        }
    }
}
BENCHMARK(chartMonth)->Arg(0)->Arg(76)->Arg(137);

}  // namespace
