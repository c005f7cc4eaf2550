#pragma once
// The ten life-area ratings of a day, each 0 to 10 with one decimal and a
// word, all from the three cycle levels. All values are single precision.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/text_screen.hpp"
#include "core/cycles.hpp"
#include "singleday/day_record.hpp"

namespace singleday {

enum class LifeArea {
    Luck,
    Romance,
    Creativity,
    Health,
    Sex,
    Motivation,
    Endurance,
    Finances,
    Friendship,
    LeisurePlans
};

// The three cycle scores, 0..100, in the order of core::kCycleKinds.
using CycleScores = std::array<float, 3>;

// A level turned into a score of its cycle: a critical day scores 0, the
// lowest level a little above it, the highest 100.
float cycleScore(core::CycleKind kind, core::CycleLevel level);
CycleScores cycleScores(const DayRecord& record);

float lifeAreaRating(LifeArea area, const CycleScores& scores);

// The rating rounded half up to one decimal, without a digit before the point
// below 1, padded in front to five characters: "  6.4", " 10.0", "   .9".
std::string ratingText(float rating);
// On the unrounded rating: "(LOW)" below 3.4, "(HIGH)" above 6.6, else "(GOOD)".
std::string_view ratingTag(float rating);

// An empty line and the ten rating lines, from the record's levels.
void printLifeAreaRatings(console::TextScreen& screen, const DayRecord& record);

}  // namespace singleday
