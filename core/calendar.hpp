#pragma once
// The calendar both readings rest on. It is this system's own calendar, not
// the Gregorian one: every year divisible by 4 is a leap year, century years
// included, and DaysLived is counted in it. Only the day of the week follows
// the Gregorian congruence.
//
// Number types. Everything here is computed in exact integers, so both
// programs get the same whole numbers whatever they hold their values in:
// - years, months and days are int; every accepted value (years up to
//   2200 + 137) is a whole number that a 16-bit integer and a float both
//   hold exactly, so converting to and from int loses nothing;
// - DaysLived is a 32-bit integer: it reaches 50,405, too large for 16 bits,
//   and below 2^24, so a float holds every count exactly as well (see
//   kMaxDaysLived below).
// The operations expect validated input (month 1 to 12, a day that exists in
// the month, a target month not before the birth month); the entry dialogs
// guarantee it and nothing here checks it again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/months.hpp"

namespace core {

// Days from a birth date to a date, both counted: 1 on the birth date.
using DaysLived = std::int32_t;

// The largest DaysLived the entry dialogs let through: born 1 January of a
// year divisible by 4 (1880 the first) and read on 31 December 137 years
// later, 138 years with 35 leap days among them. (Born 1 January 1878, read
// on 31 December 2015, has one leap day fewer: 50,404.)
inline constexpr DaysLived kMaxDaysLived = 138 * 365 + 35;
static_assert(kMaxDaysLived == 50'405);
static_assert(std::numeric_limits<float>::radix == 2 && std::numeric_limits<float>::digits >= 24);
static_assert(kMaxDaysLived < (DaysLived{1} << std::numeric_limits<float>::digits),
              "every DaysLived must be a float exactly");

// The accepted birth years and how far after the birth year a reading may go.
inline constexpr int kEarliestBirthYear = 1878;
inline constexpr int kLatestBirthYear = 2200;
inline constexpr int kYearsAfterBirthYear = 137;

// A day, or (YearMonth) a month, of this calendar. The core takes dates and
// months only in these forms, so a year cannot stand where a day belongs.
struct CalendarDate {
    int year;
    int month;  // [1, 12]
    int day;    // [1, 31]
};

struct YearMonth {
    int year;
    int month;  // [1, 12]
};

constexpr YearMonth yearMonthOf(CalendarDate date) noexcept { return {date.year, date.month}; }

constexpr bool isLeapYear(int year) noexcept { return year % 4 == 0; }

constexpr int daysInMonth(YearMonth month) noexcept {
    return month.month == 2 && isLeapYear(month.year) ? 29 : monthRow(month.month).days;
}

// K: the days from a date to 31 December of a common year, both counted, are
// K(month) − day; K is the month's length + 1 + the days of all later months.
inline constexpr std::array<int, 12> kDaysToYearEndBase{
    366, 335, 307, 276, 246, 215, 185, 154, 123, 93, 62, 32};

// D: the days of a common year before the first day of each month.
inline constexpr std::array<int, 12> kDaysBeforeMonthInCommonYear{
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

constexpr bool yearTablesAgreeWithMonthTable() noexcept {
    int daysBefore = 0;
    for (std::size_t i = 0; i < 12; ++i) {
        if (kDaysBeforeMonthInCommonYear[i] != daysBefore ||
            kDaysToYearEndBase[i] != 365 - daysBefore + 1) {
            return false;
        }
        daysBefore += kMonthTable[i].days;
    }
    return true;
}
static_assert(yearTablesAgreeWithMonthTable());

// From the given date to 31 December of its year, both counted.
constexpr int daysToYearEnd(CalendarDate date) noexcept {
    const int leapDay = isLeapYear(date.year) && date.month <= 2 ? 1 : 0;
    return kDaysToYearEndBase[static_cast<std::size_t>(date.month - 1)] - date.day + leapDay;
}

// Days of the year before the first day of the month.
constexpr int daysBeforeMonth(YearMonth month) noexcept {
    const int leapDay = isLeapYear(month.year) && month.month >= 3 ? 1 : 0;
    return kDaysBeforeMonthInCommonYear[static_cast<std::size_t>(month.month - 1)] + leapDay;
}

// Leap years are counted only from 1872 to 2348; every year between an
// accepted birth year and its latest target year lies inside.
inline constexpr int kFirstCountedLeapYear = 1872;
inline constexpr int kLastCountedLeapYear = 2348;

// Leap years strictly between the two years, both ends excluded.
constexpr int leapDaysBetween(int firstYear, int lastYear) noexcept {
    int count = 0;
    for (int year = kFirstCountedLeapYear; year <= kLastCountedLeapYear; year += 4) {
        if (firstYear < year && year < lastYear) {
            ++count;
        }
    }
    return count;
}

// From the birth date to the last day of the month before the target month
// (of the birth year), both counted; for a target month later than the birth
// month. targetMonth: [birth.month + 1, 12].
constexpr int daysWithinYear(CalendarDate birth, int targetMonth) noexcept {
    int days = daysInMonth(yearMonthOf(birth)) + 1 - birth.day;  // the rest of the birth month
    for (int month = birth.month + 1; month < targetMonth; ++month) {
        days += daysInMonth({birth.year, month});
    }
    return days;
}

// The DaysLived of the day just before the first reading day of the target
// month; 0 when the target month is the birth month.
constexpr DaysLived daysLivedBeforeMonth(CalendarDate birth, YearMonth target) noexcept {
    if (target.year == birth.year) {
        return target.month == birth.month ? 0 : daysWithinYear(birth, target.month);
    }
    return daysToYearEnd(birth) + 365 * (target.year - birth.year - 1) + daysBeforeMonth(target) +
           leapDaysBetween(birth.year, target.year);
}

// The days of the target month that get a reading.
struct DayRange {
    int firstDay;  // 1, or the birth day in the birth month of the birth year
    int lastDay;   // the month's length
};

constexpr DayRange monthDayRange(CalendarDate birth, YearMonth target) noexcept {
    const bool birthMonth = target.year == birth.year && target.month == birth.month;
    return {birthMonth ? birth.day : 1, daysInMonth(target)};
}

// DaysLived of one day of the range, the value the programs reach by counting
// up one per day from daysLivedBeforeMonth. day: [firstDay, lastDay].
constexpr DaysLived daysLivedOn(CalendarDate birth, CalendarDate date) noexcept {
    const DayRange range = monthDayRange(birth, yearMonthOf(date));
    return daysLivedBeforeMonth(birth, yearMonthOf(date)) + (date.day - range.firstDay + 1);
}

inline constexpr std::array<std::string_view, 7> kDayNames{
    "SUNDAY", "MONDAY", "TUESDAY", "WEDNESDAY", "THURSDAY", "FRIDAY", "SATURDAY"};

// The Gregorian congruence in whole numbers; 0 is Sunday. [0, 6]
constexpr int weekdayNumber(CalendarDate date) noexcept {
    const int m = date.month - 2 <= 0 ? date.month + 10 : date.month - 2;  // March 1 .. February 12
    const int y = m >= 11 ? date.year - 1 : date.year;
    const int century = y / 100;
    const int yearOfCentury = y - 100 * century;
    const int t = (26 * m - 2) / 10;  // whole part of 2.6 × m − 0.2
    const int s = date.day + t + yearOfCentury + yearOfCentury / 4 + century / 4 -
                  2 * century;  // may be negative
    return (s % 7 + 7) % 7;
}

constexpr std::string_view dayOfWeek(CalendarDate date) noexcept {
    return kDayNames[static_cast<std::size_t>(weekdayNumber(date))];
}

// The checks a birth day passes, in the order they are made; the first one
// that fails is the answer. Each program words its own message for each.
enum class BirthDayCheck {
    Passed,
    BelowOne,            // day 0 or less
    OverFebruary,        // February and a day over 29
    OverThirtyDayMonth,  // April, June, September or November and a day over 30
    OverThirtyOne,       // any other month and a day over 31
    NoLeapDay,           // 29 February of a year that is not a leap year
};

// birth.year: an accepted birth year, birth.month: [1, 12]; the day may be
// any whole number.
constexpr BirthDayCheck checkBirthDay(CalendarDate birth) noexcept {
    const bool february = birth.month == 2;
    if (birth.day < 1) return BirthDayCheck::BelowOne;
    if (february && birth.day > 29) return BirthDayCheck::OverFebruary;
    if (hasThirtyDays(birth.month) && birth.day > 30) return BirthDayCheck::OverThirtyDayMonth;
    if (birth.day > 31) return BirthDayCheck::OverThirtyOne;
    if (february && birth.day == 29 && !isLeapYear(birth.year)) return BirthDayCheck::NoLeapDay;
    return BirthDayCheck::Passed;
}

// Worked examples.
static_assert(isLeapYear(1900) && isLeapYear(2100) && !isLeapYear(1991));
static_assert(daysToYearEnd({1990, 3, 15}) == 292 && daysToYearEnd({1992, 2, 29}) == 307);
static_assert(leapDaysBetween(1990, 1993) == 1 && leapDaysBetween(1992, 1996) == 0);
static_assert(daysLivedBeforeMonth({1990, 3, 15}, {1993, 3}) == 1082);
static_assert(daysLivedBeforeMonth({1899, 12, 31}, {1900, 3}) == 61);
static_assert(daysLivedOn(CalendarDate{1878, 1, 1}, CalendarDate{2015, 12, 31}) == 50'404);
static_assert(daysLivedOn(CalendarDate{1880, 1, 1}, CalendarDate{2017, 12, 31}) == kMaxDaysLived);
static_assert(dayOfWeek({1990, 3, 15}) == "THURSDAY" && dayOfWeek({2000, 1, 1}) == "SATURDAY");
static_assert(dayOfWeek({1900, 2, 29}) == dayOfWeek({1900, 3, 1}));
static_assert(checkBirthDay({1991, 2, 29}) == BirthDayCheck::NoLeapDay &&
              checkBirthDay({1992, 2, 29}) == BirthDayCheck::Passed);

}  // namespace core
