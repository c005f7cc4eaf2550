// The sign of a birth date by the twelve ranges. The year plays no part;
// every date here is one of 1992.

#include <gtest/gtest.h>

#include <string_view>

#include "core/zodiac.hpp"

namespace {

TEST(ZodiacSign, DaysAtTheBoundaries) {
    struct Case {
        int month;
        int day;
        std::string_view sign;
    };
    constexpr Case cases[] = {
        {3, 20, "PISCES"},     {3, 21, "ARIES"},        {4, 19, "ARIES"},
        {4, 20, "TAURUS"},     {1, 19, "CAPRICORN"},    {1, 20, "AQUARIUS"},
        {12, 31, "CAPRICORN"}, {1, 1, "CAPRICORN"},     {2, 18, "AQUARIUS"},
        {2, 19, "PISCES"},     {2, 29, "PISCES"},       {9, 23, "VIRGO"},
        {9, 24, "LIBRA"},      {10, 23, "LIBRA"},       {10, 24, "SCORPIO"},
        {11, 21, "SCORPIO"},   {11, 22, "SAGITTARIUS"}, {12, 21, "SAGITTARIUS"},
        {12, 22, "CAPRICORN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::zodiacSignFor({1992, c.month, c.day}), c.sign) << c.day << "/" << c.month;
    }
}

// In each month the days up to one boundary day belong to one sign and the
// days after it to the next; checked for every day number 1 to 31.
TEST(ZodiacSign, EveryDayOfEveryMonth) {
    struct MonthSigns {
        int month;
        int lastDayOfEarlierSign;
        std::string_view earlierSign;
        std::string_view laterSign;
    };
    constexpr MonthSigns months[] = {
        {1, 19, "CAPRICORN", "AQUARIUS"},
        {2, 18, "AQUARIUS", "PISCES"},
        {3, 20, "PISCES", "ARIES"},
        {4, 19, "ARIES", "TAURUS"},
        {5, 20, "TAURUS", "GEMINI"},
        {6, 20, "GEMINI", "CANCER"},
        {7, 22, "CANCER", "LEO"},
        {8, 22, "LEO", "VIRGO"},
        {9, 23, "VIRGO", "LIBRA"},
        {10, 23, "LIBRA", "SCORPIO"},
        {11, 21, "SCORPIO", "SAGITTARIUS"},
        {12, 21, "SAGITTARIUS", "CAPRICORN"},
    };
    for (const MonthSigns& m : months) {
        for (int day = 1; day <= 31; ++day) {
            const std::string_view expected =
                day <= m.lastDayOfEarlierSign ? m.earlierSign : m.laterSign;
            EXPECT_EQ(core::zodiacSignFor({1992, m.month, day}), expected) << day << "/" << m.month;
        }
    }
}

}  // namespace
