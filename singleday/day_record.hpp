#pragma once
// The single-day program's working record and its numbered program lines.

#include <cstdint>
#include <string>

#include "core/calendar.hpp"
#include "core/cycles.hpp"

namespace singleday {

// The person. The name is upper case and trimmed; empty means leave.
struct BirthData {
    std::string name;
    int birthYear = 0;           // [1878, 2200]
    int birthMonth = 0;          // [1, 12]
    std::string birthMonthName;  // full name from the month table
    int birthDay = 0;            // [1, 31]
};

// The day to be read. The page shows the day entry exactly as accepted
// (upper-cased and trimmed), so it is kept beside the number.
struct TargetDate {
    int targetYear = 0;           // [birth year, birth year + 137]
    int targetMonth = 0;          // [1, 12]
    std::string targetMonthName;  // full name from the month table
    int targetDay = 0;            // [1, 31]
    std::string targetDayText;
};

constexpr core::CalendarDate birthDateOf(const BirthData& birth) noexcept {
    return {birth.birthYear, birth.birthMonth, birth.birthDay};
}

constexpr core::CalendarDate targetDateOf(const TargetDate& target) noexcept {
    return {target.targetYear, target.targetMonth, target.targetDay};
}

// Everything the program knows about the person and the day being read; one
// instance lives for the whole run.
struct DayRecord {
    BirthData birth;
    std::string birthDayName;  // "SUNDAY" .. "SATURDAY"
    std::string signName;      // "ARIES" .. "PISCES"
    TargetDate target;
    core::DayLevels levels{};
};

// The program lines, in program order. Each step records the line it stands
// in, so that the error report names the line of a failure.
inline constexpr std::int32_t kStartUpLine = 100;
inline constexpr std::int32_t kTitleScreenLine = 1000;
inline constexpr std::int32_t kNameEntryLine = 1100;
inline constexpr std::int32_t kBirthYearLine = 2000;
inline constexpr std::int32_t kBirthMonthLine = 2100;
inline constexpr std::int32_t kBirthDayLine = 2200;
inline constexpr std::int32_t kBirthDayNameAndSignLine = 2500;
inline constexpr std::int32_t kDatePageLine = 3000;
inline constexpr std::int32_t kTargetYearLine = 3100;
inline constexpr std::int32_t kTargetMonthLine = 3200;
inline constexpr std::int32_t kTargetDayLine = 3300;
inline constexpr std::int32_t kDayLevelsLine = 4000;
inline constexpr std::int32_t kReadingHeaderLine = 5000;
inline constexpr std::int32_t kCycleLinesLine = 5100;
inline constexpr std::int32_t kHolidayGreetingsLine = 5200;
inline constexpr std::int32_t kLifeAreaRatingsLine = 5300;
inline constexpr std::int32_t kClosingQuestionLine = 6000;
// Holds the menu file test, "LOADING MENU.... " and the start of the menu.
inline constexpr std::int32_t kHandOffLine = 9000;

}  // namespace singleday
