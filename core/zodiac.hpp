#pragma once
// The astrological sign of a birth date, from its month and day alone.

#include <array>
#include <string_view>

#include "core/calendar.hpp"

namespace core {

using ZodiacSign = std::string_view;  // "ARIES" .. "PISCES"

// A sign and its date range, both ends included.
struct SignRange {
    ZodiacSign sign;
    int fromMonth;
    int fromDay;
    int toMonth;
    int toDay;
};

// In the order the signs are tested.
inline constexpr std::array<SignRange, 12> kSignRanges{{
    {"ARIES", 3, 21, 4, 19},
    {"TAURUS", 4, 20, 5, 20},
    {"GEMINI", 5, 21, 6, 20},
    {"CANCER", 6, 21, 7, 22},
    {"LEO", 7, 23, 8, 22},
    {"VIRGO", 8, 23, 9, 23},
    {"LIBRA", 9, 24, 10, 23},
    {"SCORPIO", 10, 24, 11, 21},
    {"SAGITTARIUS", 11, 22, 12, 21},
    {"CAPRICORN", 12, 22, 1, 19},
    {"AQUARIUS", 1, 20, 2, 18},
    {"PISCES", 2, 19, 3, 20},
}};

constexpr bool signRangeHolds(const SignRange& range, int month, int day) noexcept {
    return (month == range.fromMonth && day >= range.fromDay) ||
           (month == range.toMonth && day <= range.toDay);
}

// Month and day alone decide; the year plays no part. The ranges are
// disjoint, so the first range that holds the date is the only one.
constexpr ZodiacSign zodiacSignFor(CalendarDate date) noexcept {
    for (const SignRange& range : kSignRanges) {
        if (signRangeHolds(range, date.month, date.day)) {
            return range.sign;
        }
    }
    return {};  // not reached for a month 1 to 12 and a day 1 to 31
}

// Exactly one range holds every month 1 to 12 with every day 1 to 31.
constexpr bool signRangesCoverEachDayOnce() noexcept {
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 31; ++day) {
            int ranges = 0;
            for (const SignRange& range : kSignRanges) {
                ranges += signRangeHolds(range, month, day) ? 1 : 0;
            }
            if (ranges != 1) {
                return false;
            }
        }
    }
    return true;
}
static_assert(signRangesCoverEachDayOnce());

static_assert(zodiacSignFor({1990, 3, 20}) == "PISCES" && zodiacSignFor({1990, 3, 21}) == "ARIES");
static_assert(zodiacSignFor({1990, 12, 31}) == "CAPRICORN" &&
              zodiacSignFor({1990, 1, 20}) == "AQUARIUS");

}  // namespace core
