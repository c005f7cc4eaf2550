// Worked examples and edge cases of the calendar rules, as tables.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/calendar.hpp"

namespace {

using core::CalendarDate;
using core::DaysLived;

// Writes a date as day/month/year without padding, 15/3/1990 for {1990, 3, 15}, for the failure
// messages. The braces in the tables run the other way, year first.
std::string text(CalendarDate date) {
    return std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
           std::to_string(date.year);
}

// The century years 1900, 2100, 2200 and 2300 are expected to be leap, which the Gregorian
// calendar denies them. Bringing in the usual exception for centuries would break these rows and
// the day counts further down.
TEST(LeapYear, EveryYearDivisibleByFourCenturiesIncluded) {
    struct Case {
        int year;
        bool leap;
    };
    constexpr Case cases[] = {
        {1900, true},
        {2000, true},
        {2100, true},
        {2200, true},
        {2300, true},
        {1992, true},
        {1880, true},
        {1991, false},
        {1878, false},
        {1899, false},
        {2201, false},
        {2002, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::isLeapYear(c.year), c.leap) << "year " << c.year;
    }
}

TEST(DaysInMonth, LengthsWithTheLeapRule) {
    struct Case {
        int month;
        int year;
        int days;
    };
    // 1991 appears with all twelve months, giving each common length once; the other years are
    // there for February only.
    constexpr Case cases[] = {
        {2, 1900, 29},
        {2, 1991, 28},
        {9, 1991, 30},
        {2, 2100, 29},
        {2, 1992, 29},
        {2, 2201, 28},
        {1, 1991, 31},
        {3, 1991, 31},
        {4, 1991, 30},
        {5, 1991, 31},
        {6, 1991, 30},
        {7, 1991, 31},
        {8, 1991, 31},
        {10, 1991, 31},
        {11, 1991, 30},
        {12, 1991, 31},
    };
    for (const Case& c : cases) {
        // The row lists the month first but the argument takes the year first. Both are int, so a
        // swap would compile.
        EXPECT_EQ(core::daysInMonth({c.year, c.month}), c.days)
            << "month " << c.month << " of " << c.year;
    }
}

// The dialogs decide a month's length by its abbreviation; both ways must
// give the same length in every month of every year a reading can reach.
TEST(DaysInMonth, AgreesWithTheAbbreviationRuleEverywhere) {
    // Runs past the last birth year because a reading may lie up to kYearsAfterBirthYear later.
    for (int year = core::kEarliestBirthYear;
         year <= core::kLatestBirthYear + core::kYearsAfterBirthYear;
         ++year) {
        for (int month = 1; month <= 12; ++month) {
            const std::string_view abbreviation = core::monthAbbreviation(month);
            // Stands for the seven months that neither branch below names.
            int byAbbreviation = 31;
            if (abbreviation == "FEB") {
                // The leap rule is borrowed from core, so this loop proves only that months are
                // grouped alike; the rule itself is pinned by the LeapYear table.
                byAbbreviation = core::isLeapYear(year) ? 29 : 28;
            } else if (abbreviation == "APR" || abbreviation == "JUN" || abbreviation == "SEP" ||
                       abbreviation == "NOV") {
                byAbbreviation = 30;
            }
            // ASSERT ends the test at the first mismatch, since one wrong month would otherwise be
            // reported again for every year.
            ASSERT_EQ(core::daysInMonth({year, month}), byAbbreviation)
                << abbreviation << " " << year;
        }
    }
}

// The date itself counts, so 31 December gives 1 and not 0. For 15 March 1990: 17 days from the
// 15th to the 31st plus 275 from April to December make 292.
TEST(DaysToYearEnd, BothEndsCounted) {
    struct Case {
        CalendarDate date;
        int days;
    };
    constexpr Case cases[] = {
        {{1990, 3, 15}, 292},
        {{1992, 2, 29}, 307},
        {{1992, 1, 1}, 366},
        {{1991, 12, 31}, 1},
        {{1991, 1, 1}, 365},
        {{1900, 1, 1}, 366},
        {{1900, 2, 29}, 307},
        {{1900, 3, 1}, 306},
        {{1991, 2, 28}, 307},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::daysToYearEnd(c.date), c.days) << text(c.date);
    }
}

// The month asked about is not included, so a leap year changes nothing for February, still 31,
// and adds its day from March on: 31 + 29 = 60 in 1992.
TEST(DaysBeforeMonth, LeapDayCountsFromMarch) {
    struct Case {
        int month;
        int year;
        int days;
    };
    constexpr Case cases[] = {
        {1, 1990, 0},
        {2, 1992, 31},
        {3, 1990, 59},
        {3, 1992, 60},
        {3, 1900, 60},
        {3, 2100, 60},
        {12, 1991, 334},
        {12, 1992, 335},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::daysBeforeMonth({c.year, c.month}), c.days)
            << "month " << c.month << " of " << c.year;
    }
}

// The end years are left out because their own leap days already show up in daysToYearEnd and
// daysBeforeMonth. From 15 March 1990 to March 1993: 292 + 2 × 365 + 1 for 1992 + 59 = 1082, the
// figure the DaysLived table expects.
TEST(LeapDaysBetween, BothEndsExcludedAndOnlyFrom1872To2348) {
    struct Case {
        int firstYear;
        int lastYear;
        int count;
    };
    constexpr Case cases[] = {
        {1990, 1993, 1},  // 1992
        {1992, 1996, 0},  // both ends excluded
        {1991, 1997, 2},
        {1899, 1900, 0},
        {1900, 1900, 0},
        {1899, 1901, 1},
        {1878, 2015, 34},
        {1880, 2017, 34},
        {2200, 2337, 34},
        {1860, 1880, 2},  // 1872 and 1876; 1864 and 1868 are not counted
        {1871, 1873, 1},  // 1872, the first counted
        {2347, 2349, 1},  // 2348, the last counted
        {2340, 2360, 2},  // 2344 and 2348; 2352 and 2356 are not counted
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::leapDaysBetween(c.firstYear, c.lastYear), c.count)
            << c.firstYear << " to " << c.lastYear;
    }
}

// The birth day counts as the first day and the target month is left out. Born 10 January 1992,
// target March: 31 − 10 + 1 = 22, plus 29 for February, gives 51.
TEST(DaysWithinYear, RestOfBirthMonthThenWholeMonths) {
    struct Case {
        CalendarDate birth;
        // Later than the birth month in every row; a reading within the birth month itself is
        // covered by the DaysLived table.
        int targetMonth;
        int days;
    };
    constexpr Case cases[] = {
        {{1990, 3, 15}, 4, 17},  // 32 − 15, no whole months between
        {{1992, 1, 10}, 3, 51},  // 22 for January, 29 for February
        {{1990, 3, 15}, 12, 261},
        {{1992, 2, 29}, 3, 1},
        {{1991, 2, 28}, 3, 1},
        {{1900, 2, 1}, 3, 29},
        {{1990, 1, 1}, 12, 334},
        {{1990, 4, 30}, 5, 1},
        {{1990, 9, 1}, 10, 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::daysWithinYear(c.birth, c.targetMonth), c.days)
            << "born " << text(c.birth) << ", target month " << c.targetMonth;
    }
}

// A birth date and one day of a target month: the count before the month,
// the range of reading days and the DaysLived of the day.
TEST(DaysLived, WorkedReadings) {
    struct Case {
        CalendarDate birth;
        CalendarDate date;
        // Days from the birth date to the end of the previous month, both counted; 0 when the
        // month is the birth month.
        DaysLived beforeMonth;
        // The birth day in the birth month, otherwise 1. A count that starts at 1 there would
        // include days before the birth.
        int firstDay;
        int lastDay;
        // Ties the other columns together: beforeMonth + date.day − firstDay + 1. For 10 to 31
        // March 1950 that is 0 + 31 − 10 + 1 = 22.
        DaysLived daysLived;
    };
    // Both long rows span 138 calendar years, but 1880 to 2017 holds 35 leap days against 34 for
    // 1878 to 2015, so it comes out one higher, at 50,374 + 31 = 50,405, and meets kMaxDaysLived.
    constexpr Case cases[] = {
        {{1990, 3, 15}, {1990, 3, 15}, 0, 15, 31, 1},
        {{1990, 3, 15}, {1990, 4, 1}, 17, 1, 30, 18},
        {{1992, 1, 10}, {1992, 3, 1}, 51, 1, 31, 52},
        {{1990, 3, 15}, {1993, 3, 1}, 1082, 1, 31, 1083},
        {{1899, 12, 31}, {1900, 3, 1}, 61, 1, 31, 62},  // 29 February 1900 is counted
        {{1878, 1, 1}, {2015, 12, 31}, 50'373, 1, 31, 50'404},
        {{1880, 1, 1}, {2017, 12, 31}, 50'374, 1, 31, core::kMaxDaysLived},
        {{1990, 3, 15}, {1990, 12, 31}, 261, 1, 31, 292},
        {{2100, 2, 28}, {2100, 2, 29}, 0, 28, 29, 2},
        {{2199, 3, 1}, {2200, 3, 1}, 366, 1, 31, 367},  // across 29 February 2200
        {{1900, 2, 29}, {1901, 2, 28}, 338, 1, 28, 366},
        {{2200, 12, 31}, {2337, 12, 31}, 50'009, 1, 31, 50'040},
        {{1950, 3, 10}, {1950, 3, 31}, 0, 10, 31, 22},
    };
    for (const Case& c : cases) {
        const std::string name = "born " + text(c.birth) + ", read " + text(c.date);
        EXPECT_EQ(core::daysLivedBeforeMonth(c.birth, core::yearMonthOf(c.date)), c.beforeMonth)
            << name;
        const core::DayRange range = core::monthDayRange(c.birth, core::yearMonthOf(c.date));
        EXPECT_EQ(range.firstDay, c.firstDay) << name;
        EXPECT_EQ(range.lastDay, c.lastDay) << name;
        // Checks the direct route to the same figure that the count before the month and the day
        // range lead to.
        EXPECT_EQ(core::daysLivedOn(c.birth, c.date), c.daysLived) << name;
    }
}

// The first check that fails decides, so a day over 31 in February is
// refused as over 29, and a 29 February is looked at only after the lengths.
TEST(CheckBirthDay, FirstFailingCheckInOrder) {
    using core::BirthDayCheck;
    struct Case {
        CalendarDate birth;
        BirthDayCheck check;
    };
    // 30 February is OverFebruary in leap and common years alike; only the 29th depends on the
    // year. 32 September is OverThirtyDayMonth, not OverThirtyOne, because the month's own limit
    // decides.
    constexpr Case cases[] = {
        {{1950, 3, 0}, BirthDayCheck::BelowOne},
        {{1950, 3, -5}, BirthDayCheck::BelowOne},
        {{1950, 2, 0}, BirthDayCheck::BelowOne},
        {{1951, 2, 30}, BirthDayCheck::OverFebruary},
        {{1952, 2, 30}, BirthDayCheck::OverFebruary},
        {{1951, 2, 32}, BirthDayCheck::OverFebruary},
        {{1950, 4, 31}, BirthDayCheck::OverThirtyDayMonth},
        {{1950, 6, 31}, BirthDayCheck::OverThirtyDayMonth},
        {{1950, 9, 32}, BirthDayCheck::OverThirtyDayMonth},
        {{1950, 11, 31}, BirthDayCheck::OverThirtyDayMonth},
        {{1950, 1, 32}, BirthDayCheck::OverThirtyOne},
        {{1950, 12, 99}, BirthDayCheck::OverThirtyOne},
        {{1951, 2, 29}, BirthDayCheck::NoLeapDay},
        {{1878, 2, 29}, BirthDayCheck::NoLeapDay},
        {{1952, 2, 29}, BirthDayCheck::Passed},
        {{1900, 2, 29}, BirthDayCheck::Passed},
        {{1951, 2, 28}, BirthDayCheck::Passed},
        {{1950, 4, 30}, BirthDayCheck::Passed},
        {{1950, 1, 31}, BirthDayCheck::Passed},
        {{1950, 3, 1}, BirthDayCheck::Passed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::checkBirthDay(c.birth), c.check) << text(c.birth);
    }
}

// Every day that passes the checks is a day of its month, and every day of
// a month passes, over all accepted birth years.
TEST(CheckBirthDay, PassesExactlyTheDaysOfTheMonth) {
    for (int year = core::kEarliestBirthYear; year <= core::kLatestBirthYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Starts below 1 and ends two past the longest month, so both edges are crossed for
            // each month length.
            for (int day = -1; day <= 33; ++day) {
                const bool passes =
                    core::checkBirthDay({year, month, day}) == core::BirthDayCheck::Passed;
                // Compares both directions in one go: a valid day refused fails just as an invalid
                // day passed does.
                ASSERT_EQ(passes, day >= 1 && day <= core::daysInMonth({year, month}))
                    << text({year, month, day});
            }
        }
    }
}

// Weekdays follow the Gregorian calendar although the day counts do not. 29 February 1900
// therefore shares THURSDAY with 1 March, and 29 February 2100 shares MONDAY: the extra day does
// not move the week on.
TEST(DayOfWeek, GregorianCongruence) {
    struct Case {
        CalendarDate date;
        std::string_view name;
    };
    constexpr Case cases[] = {
        {{1990, 3, 15}, "THURSDAY"},
        {{2000, 1, 1}, "SATURDAY"},
        {{2000, 8, 29}, "TUESDAY"},
        {{1900, 2, 29}, "THURSDAY"},
        {{1900, 3, 1}, "THURSDAY"},
        {{1950, 3, 10}, "FRIDAY"},
        {{1878, 1, 1}, "TUESDAY"},
        {{2200, 12, 31}, "WEDNESDAY"},
        {{2100, 2, 29}, "MONDAY"},
        {{2100, 3, 1}, "MONDAY"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::dayOfWeek(c.date), c.name) << text(c.date);
    }
}

}  // namespace
