#pragma once
// The month vocabulary both programs share: the fixed month table and the
// rule by which a typed entry is taken as a month (its first three
// characters decide).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace core {

struct MonthRow {
    int number;                     // [1, 12]
    std::string_view abbreviation;  // three upper-case letters
    std::string_view fullName;      // what pages and messages show
    int days;                       // length in a common year; February has 29 in a leap year
};

using MonthTable = std::array<MonthRow, 12>;

inline constexpr MonthTable kMonthTable{{
    {1, "JAN", "JANUARY", 31},
    {2, "FEB", "FEBRUARY", 28},
    {3, "MAR", "MARCH", 31},
    {4, "APR", "APRIL", 30},
    {5, "MAY", "MAY", 31},
    {6, "JUN", "JUNE", 30},
    {7, "JUL", "JULY", 31},
    {8, "AUG", "AUGUST", 31},
    {9, "SEP", "SEPTEMBER", 30},
    {10, "OCT", "OCTOBER", 31},
    {11, "NOV", "NOVEMBER", 30},
    {12, "DEC", "DECEMBER", 31},
}};

// The month number that stands for no month.
inline constexpr int kNoMonth = 0;

constexpr bool monthTableIsConsistent() noexcept {
    int daysOfCommonYear = 0;
    for (std::size_t i = 0; i < kMonthTable.size(); ++i) {
        const MonthRow& row = kMonthTable[i];
        const bool numbered = row.number == static_cast<int>(i) + 1;
        // A typed full name must look itself up, so each abbreviation is
        // the first three letters of its full name.
        const bool abbreviates =
            row.abbreviation.size() == 3 && row.fullName.substr(0, 3) == row.abbreviation;
        if (!numbered || !abbreviates) {
            return false;
        }
        daysOfCommonYear += row.days;
    }
    return daysOfCommonYear == 365;
}
static_assert(monthTableIsConsistent());

// month: [1, 12]
constexpr const MonthRow& monthRow(int month) noexcept {
    return kMonthTable[static_cast<std::size_t>(month - 1)];
}
constexpr std::string_view monthName(int month) noexcept { return monthRow(month).fullName; }
constexpr std::string_view monthAbbreviation(int month) noexcept {
    return monthRow(month).abbreviation;
}
// April, June, September and November. month: [1, 12]
constexpr bool hasThirtyDays(int month) noexcept { return monthRow(month).days == 30; }

// The month whose abbreviation equals the first three characters of a
// normalised (upper-cased, trimmed) entry, compared exactly; kNoMonth when
// there is none or the entry is shorter than three characters. What follows
// the third character is ignored.
constexpr int monthNumberFor(std::string_view entry) noexcept {
    if (entry.size() < 3) {
        return kNoMonth;
    }
    const std::string_view firstThree = entry.substr(0, 3);
    for (const MonthRow& row : kMonthTable) {
        if (row.abbreviation == firstThree) {
            return row.number;
        }
    }
    return kNoMonth;
}

// Whether a normalised entry answers a month question: more than two
// characters, the first three an abbreviation of the table.
constexpr bool isMonthEntry(std::string_view entry) noexcept {
    return entry.size() > 2 && monthNumberFor(entry) != kNoMonth;
}

// Looks a normalised entry up; on a match the entry becomes the month's full
// name and the month number is returned, otherwise the entry stays as it is
// and the result is kNoMonth.
inline int monthFromEntry(std::string& entry) {
    const int month = monthNumberFor(entry);
    if (month != kNoMonth) {
        entry = monthName(month);
    }
    return month;
}

static_assert(monthNumberFor("MARZO") == 3);
static_assert(monthNumberFor("MAYDAY") == 5);
static_assert(monthNumberFor("JUNO") == 6);
static_assert(monthNumberFor("JLY") == kNoMonth);
static_assert(!isMonthEntry("JU"));
static_assert(isMonthEntry("MARCH 15"));

}  // namespace core
