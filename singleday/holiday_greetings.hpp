#pragma once
// The greetings of a day that is the person's birthday or a fixed holiday.

#include <array>
#include <string_view>

#include "console/text_screen.hpp"
#include "singleday/day_record.hpp"

namespace singleday {

struct HolidayGreeting {
    int month;              // [1, 12]
    int day;                // [1, 31]
    std::string_view text;  // begins with five blanks, the indent on the page
};

inline constexpr std::string_view kBirthdayGreeting = "     HAPPY BIRTHDAY";

// The same month and day every year; none is computed.
inline constexpr std::array<HolidayGreeting, 8> kFixedHolidays{{
    {9, 22, "     HAPPY HOBBIT DAY"},
    {1, 1, "     HAPPY NEW YEAR"},
    {3, 17, "     ST. PATRICKS DAY"},
    {2, 14, "     VALENTINES DAY"},
    {5, 31, "     MEMORIAL DAY"},
    {7, 4, "     INDEPENDENCE DAY"},
    {10, 31, "     HAPPY HALLOWEEN"},
    {12, 25, "     MERRY CHRISTMAS"},
}};

// The birthday row first, then the holidays, in the order they are tested.
std::array<HolidayGreeting, 9> greetingTable(const BirthData& birth);

// In magenta, one line for every row that falls on the target day.
void printHolidayGreetings(console::TextScreen& screen, const DayRecord& record);

}  // namespace singleday
