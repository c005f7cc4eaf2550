#pragma once
// The month chart program's one record, what every step works on, and the
// numbered program lines its steps belong to.

#include <cstdint>
#include <string>

#include "console/number_format.hpp"
#include "core/calendar.hpp"

namespace monthchart {

// Program lines, ascending in the order the steps stand in the program. The
// error report names the line of a failure; the trap recognises the hand-off.
inline constexpr std::int32_t kStartUpLine = 10;
inline constexpr std::int32_t kTitleScreenLine = 100;
inline constexpr std::int32_t kNameLine = 200;
inline constexpr std::int32_t kBirthYearLine = 300;
inline constexpr std::int32_t kBirthMonthLine = 310;
inline constexpr std::int32_t kBirthDayLine = 320;
inline constexpr std::int32_t kImpossibleBirthDateLine = 330;
inline constexpr std::int32_t kDayNameAndSignLine = 400;
inline constexpr std::int32_t kTargetYearLine = 410;
inline constexpr std::int32_t kTargetMonthLine = 420;
inline constexpr std::int32_t kPeriodCheckLine = 430;
inline constexpr std::int32_t kStandByLine = 500;
inline constexpr std::int32_t kChartFrameLine = 510;
inline constexpr std::int32_t kChartDaysLine = 520;
inline constexpr std::int32_t kAnotherPeriodLine = 600;
inline constexpr std::int32_t kExitLine = 700;
inline constexpr std::int32_t kHandOffLine = 710;
inline constexpr std::int32_t kStartOverLine = 800;

// The person and the period as this program holds them: years, months and
// days as single-precision reals, each accepted one a whole number. The core
// gets them as a core::CalendarDate or core::YearMonth (birthDateOf,
// targetMonthOf below), made where it is called.
struct BirthData {
    std::string name;      // upper case, trimmed, never empty once accepted
    float birthYear = 0;   // [1878, 2200]
    float birthMonth = 0;  // [1, 12]
    std::string birthMonthName;
    float birthDay = 0;  // [1, 31]
};

struct TargetDate {
    float targetYear = 0;   // [birth year, birth year + 137]
    float targetMonth = 0;  // [1, 12]
    std::string targetMonthName;
};

struct ChartState {
    BirthData birthData;
    std::string birthDayName;  // "SUNDAY" .. "SATURDAY"
    std::string birthSign;     // "ARIES" .. "PISCES"
    TargetDate targetDate;
    std::string versionLabel;
    std::string updatedLabel;
    std::string noticeLine;
};

// An accepted year, month or day as the core's int; exact, as it is whole.
inline int wholeNumber(float value) { return console::roundToWhole(value); }

inline core::CalendarDate birthDateOf(const BirthData& birth) {
    return {
        wholeNumber(birth.birthYear), wholeNumber(birth.birthMonth), wholeNumber(birth.birthDay)};
}

inline core::YearMonth targetMonthOf(const TargetDate& target) {
    return {wholeNumber(target.targetYear), wholeNumber(target.targetMonth)};
}

}  // namespace monthchart
