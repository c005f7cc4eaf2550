// The month table and how a typed month entry is recognised. Entries reach
// these functions upper-cased and trimmed by the dialogs.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/calendar.hpp"
#include "core/months.hpp"

namespace {

// What the dialogs rely on in every row: the length agrees with daysInMonth
// in a common and a leap year, the thirty-day test picks the months of 30
// days, and a typed full name or abbreviation finds its own month.
TEST(MonthTable, EveryRowAgreesWithTheCalendarAndTheEntryRule) {
    for (const core::MonthRow& row : core::kMonthTable) {
        const int month = row.number;
        EXPECT_EQ(row.days, core::daysInMonth({1991, month})) << row.fullName;
        EXPECT_EQ(core::daysInMonth({1992, month}), row.days + (month == 2 ? 1 : 0))
            << row.fullName;
        EXPECT_EQ(core::hasThirtyDays(month), core::daysInMonth({1992, month}) == 30)
            << row.fullName;
        EXPECT_EQ(core::monthNumberFor(row.fullName), month) << row.fullName;
        EXPECT_EQ(core::monthNumberFor(row.abbreviation), month) << row.fullName;
        EXPECT_EQ(core::monthName(month), row.fullName);
        EXPECT_EQ(core::monthAbbreviation(month), row.abbreviation);
    }
}

// A match turns the entry into the full name; no match leaves it alone.
TEST(MonthFromEntry, FirstThreeCharactersDecide) {
    struct Case {
        std::string_view entry;
        int month;
        std::string_view entryAfter;
    };
    constexpr Case cases[] = {
        {"MAR", 3, "MARCH"},
        {"MARCH", 3, "MARCH"},
        {"MARCH 15", 3, "MARCH"},
        {"MARZO", 3, "MARCH"},
        {"MARSHMALLOW", 3, "MARCH"},
        {"MAY", 5, "MAY"},
        {"MAYDAY", 5, "MAY"},
        {"JUNO", 6, "JUNE"},
        {"JAN", 1, "JANUARY"},
        {"SEPT", 9, "SEPTEMBER"},
        {"DECEMBER", 12, "DECEMBER"},
        {"JU", 0, "JU"},
        {"", 0, ""},
        {"JLY", 0, "JLY"},
        {"12", 0, "12"},
        {"MA", 0, "MA"},
        {"MAX", 0, "MAX"},
        {"march", 0, "march"},  // exact comparison: only upper-cased text matches
        {" MAR", 0, " MAR"},    // and only trimmed text
    };
    for (const Case& c : cases) {
        std::string entry(c.entry);
        EXPECT_EQ(core::monthFromEntry(entry), c.month) << '"' << c.entry << '"';
        EXPECT_EQ(entry, c.entryAfter) << '"' << c.entry << '"';
    }
}

TEST(IsMonthEntry, LongerThanTwoAndAnAbbreviationFirst) {
    struct Case {
        std::string_view entry;
        bool accepted;
    };
    constexpr Case cases[] = {
        {"MAR", true},
        {"MARCH", true},
        {"MARCH 15", true},
        {"MAYDAY", true},
        {"JUNO", true},
        {"NOV", true},
        {"JU", false},
        {"J", false},
        {"", false},
        {"   ", false},
        {"JLY", false},
        {"12", false},
        {"MAX", false},
        {"1MAR", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::isMonthEntry(c.entry), c.accepted) << '"' << c.entry << '"';
    }
}

}  // namespace
