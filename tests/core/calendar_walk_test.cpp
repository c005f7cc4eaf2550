// Cross-checks of the calendar against calendars written out here on their
// own and walked day by day: DaysLived against a plain count of days in this
// system's calendar (every year divisible by 4 has a 29 February), the day of
// the week against a count from a known day in the Gregorian calendar.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.hpp"

namespace {

using core::CalendarDate;
using core::DaysLived;

std::string text(CalendarDate date) {
    return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
           std::to_string(date.year);
}

enum class LeapRule { EveryFourthYear, Gregorian };

int lengthOfMonth(int year, int month, LeapRule rule) {
    constexpr std::array<int, 12> commonYear{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month != 2) {
        return commonYear[static_cast<std::size_t>(month - 1)];
    }
    const bool leap = rule == LeapRule::EveryFourthYear
                          ? year % 4 == 0
                          : year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return leap ? 29 : 28;
}

// Every day from 1 January of the first year to 31 December of the last, in
// order, each numbered by counting one by one.
class WalkedCalendar {
public:
    WalkedCalendar(int firstYear, int lastYear, LeapRule rule) : firstYear_(firstYear) {
        numbers_.resize(static_cast<std::size_t>(lastYear - firstYear + 1) * 12 * 31, 0);
        for (int year = firstYear; year <= lastYear; ++year) {
            for (int month = 1; month <= 12; ++month) {
                for (int day = 1; day <= lengthOfMonth(year, month, rule); ++day) {
                    days_.push_back({year, month, day});
                    numbers_[slot(days_.back())] = static_cast<int>(days_.size());
                }
            }
        }
    }

    const std::vector<CalendarDate>& days() const { return days_; }
    // 1 for the first day.
    int numberOf(CalendarDate date) const { return numbers_[slot(date)]; }
    const CalendarDate& dayNumbered(int number) const {
        return days_[static_cast<std::size_t>(number - 1)];
    }

private:
    std::size_t slot(CalendarDate date) const {
        return static_cast<std::size_t>(((date.year - firstYear_) * 12 + date.month - 1) * 31 +
                                        date.day - 1);
    }

    int firstYear_;
    std::vector<CalendarDate> days_;
    std::vector<int> numbers_;
};

// The system's calendar over every day a reading can reach.
const WalkedCalendar& readingCalendar() {
    static const WalkedCalendar calendar(core::kEarliestBirthYear,
                                         core::kLatestBirthYear + core::kYearsAfterBirthYear,
                                         LeapRule::EveryFourthYear);
    return calendar;
}

DaysLived plainCount(CalendarDate birth, CalendarDate date) {
    return readingCalendar().numberOf(date) - readingCalendar().numberOf(birth) + 1;
}

// DaysLived the way the programs reach it: the count before the month, then
// one more for each day of the range up to the date.
DaysLived walkedDaysLived(CalendarDate birth, CalendarDate date) {
    DaysLived count = core::daysLivedBeforeMonth(birth, core::yearMonthOf(date));
    const core::DayRange range = core::monthDayRange(birth, core::yearMonthOf(date));
    for (int day = range.firstDay; day <= date.day; ++day) {
        ++count;
    }
    return count;
}

constexpr CalendarDate lastReadingDay(CalendarDate birth) {
    return {birth.year + core::kYearsAfterBirthYear, 12, 31};
}

TEST(CalendarWalk, DaysToYearEndAndDaysBeforeMonthMatchTheDayCount) {
    const WalkedCalendar& calendar = readingCalendar();
    for (const CalendarDate& date : calendar.days()) {
        const int yearEnd = calendar.numberOf({date.year, 12, 31}) - calendar.numberOf(date) + 1;
        ASSERT_EQ(core::daysToYearEnd(date), yearEnd) << text(date);
        if (date.day == 1) {
            const int before = calendar.numberOf(date) - calendar.numberOf({date.year, 1, 1});
            ASSERT_EQ(core::daysBeforeMonth(core::yearMonthOf(date)), before) << text(date);
        }
    }
}

// From every accepted birth date: the birth date itself, the first day of the
// next month, 1 January of the next year and the last day a reading may ask for.
TEST(CalendarWalk, DaysLivedFromEveryBirthDate) {
    const WalkedCalendar& calendar = readingCalendar();
    DaysLived largest = 0;
    for (const CalendarDate& birth : calendar.days()) {
        if (birth.year > core::kLatestBirthYear) {
            break;
        }
        ASSERT_EQ(walkedDaysLived(birth, birth), 1) << text(birth);
        const CalendarDate nextMonth = birth.month == 12
                                           ? CalendarDate{birth.year + 1, 1, 1}
                                           : CalendarDate{birth.year, birth.month + 1, 1};
        const CalendarDate nextYear{birth.year + 1, 1, 1};
        for (const CalendarDate date : {nextMonth, nextYear, lastReadingDay(birth)}) {
            ASSERT_EQ(walkedDaysLived(birth, date), plainCount(birth, date))
                << "born " << text(birth) << ", read " << text(date);
        }
        const DaysLived last = walkedDaysLived(birth, lastReadingDay(birth));
        largest = last > largest ? last : largest;
    }
    EXPECT_EQ(largest, core::kMaxDaysLived);
}

// Birth dates and target days spread over the whole accepted range; the
// strides are prime to 7, 12 and the month lengths, so they meet every day of
// the month, every month and every position in the leap cycle.
TEST(CalendarWalk, DaysLivedForSampledBirthAndTargetDays) {
    constexpr int birthStride = 17;
    constexpr int targetStride = 151;
    const WalkedCalendar& calendar = readingCalendar();
    const int lastBirthNumber = calendar.numberOf({core::kLatestBirthYear, 12, 31});
    for (int birthNumber = 1; birthNumber <= lastBirthNumber; birthNumber += birthStride) {
        const CalendarDate birth = calendar.dayNumbered(birthNumber);
        const int lastNumber = calendar.numberOf(lastReadingDay(birth));
        for (int number = birthNumber; number <= lastNumber; number += targetStride) {
            const CalendarDate date = calendar.dayNumbered(number);
            ASSERT_EQ(walkedDaysLived(birth, date), number - birthNumber + 1)
                << "born " << text(birth) << ", read " << text(date);
            ASSERT_EQ(core::daysLivedOn(birth, date), number - birthNumber + 1)
                << "born " << text(birth) << ", read " << text(date);
        }
    }
}

// Every month a chart can be drawn for, for birth dates at the edges of the
// range and around the century years, walked as the month chart does it.
TEST(CalendarWalk, EveryChartMonthCountsOnByOne) {
    constexpr CalendarDate births[] = {
        {1878, 1, 1},
        {1878, 12, 31},
        {1880, 2, 29},
        {1899, 12, 31},
        {1900, 2, 28},
        {1900, 2, 29},
        {1900, 3, 1},
        {1990, 3, 15},
        {2000, 2, 29},
        {2099, 12, 31},
        {2100, 2, 29},
        {2199, 3, 1},
        {2200, 1, 1},
        {2200, 2, 29},
        {2200, 12, 31},
    };
    for (const CalendarDate& birth : births) {
        DaysLived expected = 0;
        for (int year = birth.year; year <= lastReadingDay(birth).year; ++year) {
            for (int month = year == birth.year ? birth.month : 1; month <= 12; ++month) {
                const core::DayRange range = core::monthDayRange(birth, {year, month});
                const bool birthMonth = year == birth.year && month == birth.month;
                ASSERT_EQ(range.firstDay, birthMonth ? birth.day : 1)
                    << text(birth) << " " << month << "/" << year;
                ASSERT_EQ(range.lastDay, lengthOfMonth(year, month, LeapRule::EveryFourthYear))
                    << text(birth) << " " << month << "/" << year;
                DaysLived count = core::daysLivedBeforeMonth(birth, {year, month});
                ASSERT_EQ(count, expected)
                    << "born " << text(birth) << ", month " << month << "/" << year;
                for (int day = range.firstDay; day <= range.lastDay; ++day) {
                    ++count;
                    ++expected;
                    ASSERT_EQ(count, plainCount(birth, {year, month, day}))
                        << "born " << text(birth) << ", read " << text({year, month, day});
                }
            }
        }
        EXPECT_EQ(expected, plainCount(birth, lastReadingDay(birth))) << text(birth);
    }
}

// 1 January 2000 was a Saturday; every other day's name follows from its
// distance to it in the Gregorian calendar.
TEST(CalendarWalk, DayOfWeekMatchesCountFromAKnownDay) {
    constexpr std::array<std::string_view, 7> namesFromSaturday{
        "SATURDAY", "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY"};
    const WalkedCalendar gregorian(1800, 2400, LeapRule::Gregorian);
    const int reference = gregorian.numberOf({2000, 1, 1});
    for (const CalendarDate& date : gregorian.days()) {
        const int distance = gregorian.numberOf(date) - reference;
        const std::string_view expected =
            namesFromSaturday[static_cast<std::size_t>((distance % 7 + 7) % 7)];
        ASSERT_EQ(core::dayOfWeek(date), expected) << text(date);
    }
}

// The congruence knows no 29 February in these years; it names that day like
// the 1 March after it.
TEST(CalendarWalk, DayOfWeekOfLeapDaysTheGregorianCalendarLacks) {
    for (const int year : {1900, 2100, 2200, 2300}) {
        EXPECT_EQ(core::dayOfWeek({year, 2, 29}), core::dayOfWeek({year, 3, 1})) << year;
    }
}

}  // namespace
