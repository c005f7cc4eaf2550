// Cycle positions and the three level tables.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "core/cycles.hpp"

namespace {

using core::CycleKind;
using core::CycleLevel;
using core::CyclePosition;
using core::DaysLived;

const char* nameOf(CycleKind kind) {
    switch (kind) {
        case CycleKind::Physical: return "Physical";
        case CycleKind::Emotional: return "Emotional";
        case CycleKind::Intellectual: return "Intellectual";
    }
    return "?";
}

CycleLevel levelAt(CycleKind kind, int position) {
    return core::cycleLevel(kind, CyclePosition{position});
}

// The pages index their per-cycle texts by the kind, in the order of
// kCycleKinds, so the two orders must be one.
TEST(Cycles, KindsStandInTheirOwnOrder) {
    for (std::size_t i = 0; i < core::kCycleKinds.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(core::kCycleKinds[i]), i)
            << nameOf(core::kCycleKinds[i]);
    }
}

// Every level table is a wave: 0 on the birth date, from one position to
// the next (the last to the first included) a step of at most one, and
// every level on the chart's scale of -8 to +8.
TEST(Cycles, EveryLevelTableIsAWaveOnTheChartScale) {
    for (const CycleKind kind : core::kCycleKinds) {
        const int length = core::cycleLength(kind);
        EXPECT_EQ(levelAt(kind, 1), 0) << nameOf(kind);
        for (int position = 1; position <= length; ++position) {
            const CycleLevel level = levelAt(kind, position);
            const CycleLevel next = levelAt(kind, position == length ? 1 : position + 1);
            EXPECT_LE(std::abs(next - level), 1) << nameOf(kind) << " position " << position;
            EXPECT_GE(level, -8) << nameOf(kind) << " position " << position;
            EXPECT_LE(level, 8) << nameOf(kind) << " position " << position;
        }
    }
}

// The tables written out day by day, positions 1 to the length.
TEST(Cycles, LevelOfEveryPosition) {
    struct Case {
        CycleKind kind;
        std::vector<CycleLevel> levels;
    };
    const Case cases[] = {
        {CycleKind::Physical,
         {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -5, -4, -3, -2, -1}},
        {CycleKind::Emotional, {0, 1,  2,  3,  4,  5,  6,  7,  6,  5,  4,  3,  2,  1,
                                0, -1, -2, -3, -4, -5, -6, -7, -6, -5, -4, -3, -2, -1}},
        {CycleKind::Intellectual, {0,  1,  2,  3,  4,  5,  6,  7,  8,  7,  6,  5,  4,  3,  2,  1, 0,
                                   -1, -2, -3, -4, -5, -6, -7, -8, -8, -7, -6, -5, -4, -3, -2, -1}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.levels.size(), static_cast<std::size_t>(core::cycleLength(c.kind)))
            << nameOf(c.kind);
        for (std::size_t i = 0; i < c.levels.size(); ++i) {
            const int position = static_cast<int>(i) + 1;
            EXPECT_EQ(levelAt(c.kind, position), c.levels[i])
                << nameOf(c.kind) << " position " << position;
        }
    }
}

// What the pages rely on: where the critical days are and how far the
// levels reach.
TEST(Cycles, CriticalDaysAndExtremes) {
    struct Case {
        CycleKind kind;
        std::vector<int> critical;
        CycleLevel lowest;
        CycleLevel highest;
    };
    const Case cases[] = {
        {CycleKind::Physical, {1, 12}, -6, 5},
        {CycleKind::Emotional, {1, 15}, -7, 7},
        {CycleKind::Intellectual, {1, 17}, -8, 8},
    };
    for (const Case& c : cases) {
        std::vector<int> critical;
        CycleLevel lowest = 0;
        CycleLevel highest = 0;
        for (int position = 1; position <= core::cycleLength(c.kind); ++position) {
            const CycleLevel level = levelAt(c.kind, position);
            if (level == 0) {
                critical.push_back(position);
            }
            lowest = level < lowest ? level : lowest;
            highest = level > highest ? level : highest;
        }
        EXPECT_EQ(critical, c.critical) << nameOf(c.kind);
        EXPECT_EQ(lowest, c.lowest) << nameOf(c.kind);
        EXPECT_EQ(highest, c.highest) << nameOf(c.kind);
    }
}

TEST(Cycles, PositionsAndLevelsOfWorkedDays) {
    struct Case {
        DaysLived daysLived;
        std::array<int, 3> positions;  // Physical, Emotional, Intellectual
        std::array<CycleLevel, 3> levels;
    };
    constexpr Case cases[] = {
        {1, {1, 1, 1}, {0, 0, 0}},         // the birth date
        {23, {23, 23, 23}, {-1, -6, -6}},  // Physical remainder 0
        {24, {1, 24, 24}, {0, -5, -7}},
        {28, {5, 28, 28}, {4, -1, -6}},        // Emotional remainder 0
        {33, {10, 5, 33}, {2, 4, -1}},         // Intellectual remainder 0
        {1083, {2, 19, 27}, {1, -4, -7}},      // 1 March 1993, born 15 March 1990
        {50'404, {11, 4, 13}, {1, 3, 4}},      // 31 December 2015, born 1 January 1878
        {21'252, {23, 28, 33}, {-1, -1, -1}},  // 23 × 28 × 33: every remainder 0
    };
    for (const Case& c : cases) {
        const core::DayLevels levels = core::dayLevels(c.daysLived);
        for (std::size_t i = 0; i < core::kCycleKinds.size(); ++i) {
            const CycleKind kind = core::kCycleKinds[i];
            const CyclePosition position = core::cyclePosition(c.daysLived, kind);
            EXPECT_EQ(position.value, c.positions[i])
                << nameOf(kind) << ", DaysLived " << c.daysLived;
            EXPECT_EQ(core::cycleLevel(kind, position), c.levels[i])
                << nameOf(kind) << ", DaysLived " << c.daysLived;
            EXPECT_EQ(levels.of(kind), c.levels[i])
                << nameOf(kind) << ", DaysLived " << c.daysLived;
        }
    }
}

// Day after day the position moves on by one and wraps from the length to 1.
TEST(Cycles, PositionAdvancesByOneEveryDay) {
    for (const CycleKind kind : core::kCycleKinds) {
        const int length = core::cycleLength(kind);
        ASSERT_EQ(core::cyclePosition(1, kind).value, 1) << nameOf(kind);
        for (DaysLived daysLived = 2; daysLived <= core::kMaxDaysLived; ++daysLived) {
            const int yesterday = core::cyclePosition(daysLived - 1, kind).value;
            ASSERT_EQ(core::cyclePosition(daysLived, kind).value,
                      yesterday == length ? 1 : yesterday + 1)
                << nameOf(kind) << ", DaysLived " << daysLived;
        }
    }
}

// The programs hold DaysLived as a float and take the remainder as the whole
// part of (length × fractional part of (DaysLived / length) + 0.5) in single
// precision; that must give the same position for every count that can occur.
TEST(Cycles, SinglePrecisionRemainderGivesTheSamePositions) {
    for (const CycleKind kind : core::kCycleKinds) {
        const float length = static_cast<float>(core::cycleLength(kind));
        for (DaysLived daysLived = 1; daysLived <= core::kMaxDaysLived; ++daysLived) {
            const float held = static_cast<float>(daysLived);
            ASSERT_EQ(static_cast<DaysLived>(held), daysLived);
            const float quotient = held / length;
            const float fraction = quotient - std::floor(quotient);
            const float remainder = std::floor(length * fraction + 0.5f);
            const float position = remainder == 0.0f ? length : remainder;
            ASSERT_EQ(static_cast<int>(position), core::cyclePosition(daysLived, kind).value)
                << nameOf(kind) << ", DaysLived " << daysLived;
        }
    }
}

}  // namespace
