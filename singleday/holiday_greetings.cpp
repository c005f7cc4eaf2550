/*
 * Builds a table of greetings for one person and prints those whose month and day match the target
 * date.
 */
#include "singleday/holiday_greetings.hpp"

#include <cstddef>

namespace singleday {

std::array<HolidayGreeting, 9> greetingTable(const BirthData& birth) {
    std::array<HolidayGreeting, 9> table{};
    table[0] = {birth.birthMonth, birth.birthDay, kBirthdayGreeting};
    for (std::size_t i = 0; i < kFixedHolidays.size(); ++i) table[i + 1] = kFixedHolidays[i];
    return table;
}

void printHolidayGreetings(console::TextScreen& screen, const DayRecord& record) {
    screen.setColor(13, 0);
    // The loop goes on after a match, so a birthday on January 1 prints both HAPPY BIRTHDAY and
    // HAPPY NEW YEAR.
    for (const HolidayGreeting& greeting : greetingTable(record.birth)) {
        if (greeting.month == record.target.targetMonth &&
            greeting.day == record.target.targetDay) {
            screen.printLine(greeting.text);
        }
    }
}

}  // namespace singleday
