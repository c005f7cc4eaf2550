// The month table and how a typed month entry is recognised. Entries reach
// these functions upper-cased and trimmed by the dialogs.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "months.hpp"

namespace {

TEST(MonthTable, Rows) {
    struct Row {
        std::string_view abbreviation;
        std::string_view fullName;
        int days;
    };
    constexpr Row rows[] = {
        {"JAN", "JANUARY", 31}, {"FEB", "FEBRUARY", 28}, {"MAR", "MARCH", 31},     {"APR", "APRIL", 30},
        {"MAY", "MAY", 31},     {"JUN", "JUNE", 30},     {"JUL", "JULY", 31},      {"AUG", "AUGUST", 31},
        {"SEP", "SEPTEMBER", 30}, {"OCT", "OCTOBER", 31}, {"NOV", "NOVEMBER", 30}, {"DEC", "DECEMBER", 31},
    };
    ASSERT_EQ(core::monthTable.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const core::MonthRow& row = core::monthTable[i];
        EXPECT_EQ(row.number, static_cast<int>(i) + 1);
        EXPECT_EQ(row.abbreviation, rows[i].abbreviation) << "month " << i + 1;
        EXPECT_EQ(row.fullName, rows[i].fullName) << "month " << i + 1;
        EXPECT_EQ(row.days, rows[i].days) << "month " << i + 1;
        EXPECT_EQ(core::monthName(row.number), rows[i].fullName);
        EXPECT_EQ(core::monthAbbreviation(row.number), rows[i].abbreviation);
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
        {"MAR", 3, "MARCH"},       {"MARCH", 3, "MARCH"},  {"MARCH 15", 3, "MARCH"},
        {"MARZO", 3, "MARCH"},     {"MARSHMALLOW", 3, "MARCH"}, {"MAY", 5, "MAY"},
        {"MAYDAY", 5, "MAY"},      {"JUNO", 6, "JUNE"},    {"JAN", 1, "JANUARY"},
        {"SEPT", 9, "SEPTEMBER"},  {"DECEMBER", 12, "DECEMBER"},
        {"JU", 0, "JU"},           {"", 0, ""},            {"JLY", 0, "JLY"},
        {"12", 0, "12"},           {"MA", 0, "MA"},        {"MAX", 0, "MAX"},
        {"march", 0, "march"},     // exact comparison: only upper-cased text matches
        {" MAR", 0, " MAR"},       // and only trimmed text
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
        {"MAR", true},  {"MARCH", true}, {"MARCH 15", true}, {"MAYDAY", true}, {"JUNO", true},
        {"NOV", true},  {"JU", false},   {"J", false},       {"", false},      {"   ", false},
        {"JLY", false}, {"12", false},   {"MAX", false},     {"1MAR", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::isMonthEntry(c.entry), c.accepted) << '"' << c.entry << '"';
    }
}

}  // namespace
