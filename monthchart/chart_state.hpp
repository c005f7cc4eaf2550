#pragma once
// The month chart program's one record, what every step works on, and the
// numbered program lines its steps belong to.

#include <cstdint>
#include <string>

#include "calendar.hpp"
#include "number_format.hpp"
#include "program_end.hpp"
#include "text_screen.hpp"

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

// Years, months and days are held as single-precision reals, as entered;
// every accepted one is a whole number.
struct Birth {
    std::string name;  // upper case, trimmed, never empty once accepted
    float year = 0;    // [1878, 2200]
    float month = 0;   // [1, 12]
    std::string monthName;
    float day = 0;     // [1, 31]
};

struct Period {
    float year = 0;   // [birth year, birth year + 137]
    float month = 0;  // [1, 12]
    std::string monthName;
};

struct ChartState {
    Birth birth;
    std::string birthDayName;  // "SUNDAY" .. "SATURDAY"
    std::string birthSign;     // "ARIES" .. "PISCES"
    Period period;
    std::string versionLabel;
    std::string updatedLabel;
    std::string noticeLine;
};

// What the states of the program work on: the screen, the line the running
// step belongs to, and the record, which a start-over replaces whole.
struct ChartProgram {
    console::TextScreen& screen;
    console::ProgramLine line;
    ChartState chart;
};

// An accepted year, month or day as the core's int; exact, as it is whole.
inline int wholeNumber(float value) { return console::roundToWhole(value); }

inline core::CalendarDate birthDateOf(const Birth& birth) {
    return {wholeNumber(birth.year), wholeNumber(birth.month), wholeNumber(birth.day)};
}

}  // namespace monthchart
