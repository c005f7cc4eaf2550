#pragma once
// The three cycles that start on the day of birth: where a day falls in each
// and the level that position stands for. The levels are fixed tables, not a
// sine curve; the tables are the whole definition.

#include <array>
#include <span>

#include "core/calendar.hpp"

namespace core {

enum class CycleKind { Physical, Emotional, Intellectual };

// The order in which the cycles are always computed and shown.
inline constexpr std::array<CycleKind, 3> kCycleKinds{
    CycleKind::Physical, CycleKind::Emotional, CycleKind::Intellectual};

// Where a day falls in a cycle: [1, cycleLength]; 1 on the birth date. A type
// of its own, so that a DaysLived or a level cannot be passed in its place.
struct CyclePosition {
    int value;
    friend constexpr auto operator<=>(const CyclePosition&, const CyclePosition&) = default;
};

using CycleLevel = int;  // [-6, 5] Physical, [-7, 7] Emotional, [-8, 8] Intellectual; 0 is critical

constexpr int cycleLength(CycleKind kind) noexcept {
    switch (kind) {
        case CycleKind::Physical: return 23;
        case CycleKind::Emotional: return 28;
        case CycleKind::Intellectual: return 33;
    }
    return 0;
}

// The remainder of DaysLived by the length, with the length itself in place
// of 0. daysLived: [1, kMaxDaysLived].
constexpr CyclePosition cyclePosition(DaysLived daysLived, CycleKind kind) noexcept {
    const int length = cycleLength(kind);
    const int remainder = static_cast<int>(daysLived % length);
    return {remainder == 0 ? length : remainder};
}

// One row of a level table: the positions that share a level. A row with a
// single position repeats it.
struct LevelRow {
    int first;  // a position's value, [1, cycleLength]
    int second;
    CycleLevel level;

    constexpr bool holds(CyclePosition position) const noexcept {
        return position.value == first || position.value == second;
    }
};

inline constexpr std::array<LevelRow, 12> kPhysicalLevels{{
    {1, 12, 0},
    {2, 11, 1},
    {3, 10, 2},
    {4, 9, 3},
    {5, 8, 4},
    {6, 7, 5},
    {13, 23, -1},
    {14, 22, -2},
    {15, 21, -3},
    {16, 20, -4},
    {17, 19, -5},
    {18, 18, -6},
}};

inline constexpr std::array<LevelRow, 15> kEmotionalLevels{{
    {1, 15, 0},
    {2, 14, 1},
    {3, 13, 2},
    {4, 12, 3},
    {5, 11, 4},
    {6, 10, 5},
    {7, 9, 6},
    {8, 8, 7},
    {16, 28, -1},
    {17, 27, -2},
    {18, 26, -3},
    {19, 25, -4},
    {20, 24, -5},
    {21, 23, -6},
    {22, 22, -7},
}};

inline constexpr std::array<LevelRow, 17> kIntellectualLevels{{
    {1, 17, 0},
    {2, 16, 1},
    {3, 15, 2},
    {4, 14, 3},
    {5, 13, 4},
    {6, 12, 5},
    {7, 11, 6},
    {8, 10, 7},
    {9, 9, 8},
    {18, 33, -1},
    {19, 32, -2},
    {20, 31, -3},
    {21, 30, -4},
    {22, 29, -5},
    {23, 28, -6},
    {24, 27, -7},
    {25, 26, -8},
}};

constexpr std::span<const LevelRow> levelTable(CycleKind kind) noexcept {
    switch (kind) {
        case CycleKind::Physical: return kPhysicalLevels;
        case CycleKind::Emotional: return kEmotionalLevels;
        case CycleKind::Intellectual: return kIntellectualLevels;
    }
    return {};
}

// The level of the first row that holds the position. position: [1, cycleLength].
constexpr CycleLevel cycleLevel(CycleKind kind, CyclePosition position) noexcept {
    for (const LevelRow& row : levelTable(kind)) {
        if (row.holds(position)) {
            return row.level;
        }
    }
    return 0;  // not reached: every position of the cycle is in its table
}

// Every position from 1 to the length is in exactly one row, and none beyond.
constexpr bool levelTableCoversEachPositionOnce(CycleKind kind) noexcept {
    const int length = cycleLength(kind);
    for (int value = 0; value <= length + 1; ++value) {
        const CyclePosition position{value};
        int rows = 0;
        for (const LevelRow& row : levelTable(kind)) {
            rows += row.holds(position) ? 1 : 0;
        }
        const bool inCycle = value >= 1 && value <= length;
        if (rows != (inCycle ? 1 : 0)) {
            return false;
        }
    }
    return true;
}
static_assert(levelTableCoversEachPositionOnce(CycleKind::Physical));
static_assert(levelTableCoversEachPositionOnce(CycleKind::Emotional));
static_assert(levelTableCoversEachPositionOnce(CycleKind::Intellectual));

// The level of each cycle on the day with the given DaysLived: what both the
// chart and the single-day reading show. daysLived: [1, kMaxDaysLived].
constexpr CycleLevel levelOn(DaysLived daysLived, CycleKind kind) noexcept {
    return cycleLevel(kind, cyclePosition(daysLived, kind));
}

struct DayLevels {
    CycleLevel physical;
    CycleLevel emotional;
    CycleLevel intellectual;

    constexpr CycleLevel of(CycleKind kind) const noexcept {
        switch (kind) {
            case CycleKind::Physical: return physical;
            case CycleKind::Emotional: return emotional;
            case CycleKind::Intellectual: return intellectual;
        }
        return 0;
    }
    friend constexpr bool operator==(const DayLevels&, const DayLevels&) = default;
};

constexpr DayLevels dayLevels(DaysLived daysLived) noexcept {
    return {levelOn(daysLived, CycleKind::Physical),
            levelOn(daysLived, CycleKind::Emotional),
            levelOn(daysLived, CycleKind::Intellectual)};
}

// Worked example: 1 March 1993 for a birth on 15 March 1990 is DaysLived 1083.
static_assert(cyclePosition(1083, CycleKind::Physical) == CyclePosition{2} &&
              cycleLevel(CycleKind::Physical, {2}) == 1);
static_assert(cyclePosition(1083, CycleKind::Emotional) == CyclePosition{19} &&
              cycleLevel(CycleKind::Emotional, {19}) == -4);
static_assert(cyclePosition(1083, CycleKind::Intellectual) == CyclePosition{27} &&
              cycleLevel(CycleKind::Intellectual, {27}) == -7);
static_assert(dayLevels(1083) == DayLevels{1, -4, -7});
static_assert(cyclePosition(23, CycleKind::Physical) == CyclePosition{23});

}  // namespace core
