// The rating arithmetic on its own: the cycle scores, the ratings of the
// worked example to seven digits, and the rounding and tag boundaries that
// no combination of levels reaches exactly.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "singleday/life_area_ratings.hpp"

namespace singleday {
namespace {

using core::CycleKind;

// A score is the level's rank in its cycle, counted from 1 at the lowest level, divided by the
// number of nonzero levels and multiplied by 100. Level 0 has no rank and scores 0, below even the
// lowest level. Physical -6 is rank 1 of 11 and scores 9.09; -1 is rank 6, and +1 follows directly
// as rank 7 with 63.64.
TEST(CycleScore, FollowsTheRankOfEachLevel) {
    struct Case {
        CycleKind kind;
        core::CycleLevel level;
        double score;  // to six digits
    };
    const Case cases[] = {
        {CycleKind::Physical, -6, 9.09091},
        {CycleKind::Physical, -1, 54.5455},
        {CycleKind::Physical, 0, 0},
        {CycleKind::Physical, 1, 63.6364},
        {CycleKind::Physical, 5, 100},
        {CycleKind::Emotional, -7, 7.14286},
        {CycleKind::Emotional, -1, 50},
        {CycleKind::Emotional, 0, 0},
        {CycleKind::Emotional, 1, 57.1429},
        {CycleKind::Emotional, 7, 100},
        {CycleKind::Intellectual, -8, 6.25},
        {CycleKind::Intellectual, -1, 50},
        {CycleKind::Intellectual, 0, 0},
        {CycleKind::Intellectual, 1, 56.25},
        {CycleKind::Intellectual, 8, 100},
        {CycleKind::Emotional, 6, 92.8571},
    };
    for (const Case& c : cases) {
        // The tolerance is relative to the score, so at level 0 it shrinks to nothing and exactly
        // 0 is required.
        EXPECT_NEAR(cycleScore(c.kind, c.level), c.score, 1e-5 * c.score)
            << "cycle " << static_cast<int>(c.kind) << " level " << c.level;
    }
}

TEST(CycleScore, HoldsTheQuotientAndTheProductInSinglePrecision) {
    // Where rounding the quotient to single precision first gives another
    // float than rounding the exact score once.
    struct Case {
        CycleKind kind;
        core::CycleLevel level;
        float score;
    };
    const Case cases[] = {
        {CycleKind::Physical, -2, 45.4545479f},   // rank 5 of 11; 45.4545441 when rounded once
        {CycleKind::Physical, 4, 90.9090958f},    // rank 10 of 11
        {CycleKind::Emotional, -7, 7.14285755f},  // rank 1 of 14
        {CycleKind::Emotional, -6, 14.2857151f},
        {CycleKind::Emotional, -4, 28.5714302f},
        {CycleKind::Emotional, 1, 57.1428604f},
    };
    for (const Case& c : cases) {
        // Compared exactly, since a tolerance would accept both roundings: for Physical -2 they
        // are neighbouring floats, about 0.0000038 apart.
        EXPECT_EQ(cycleScore(c.kind, c.level), c.score)
            << "cycle " << static_cast<int>(c.kind) << " level " << c.level;
    }
}

// Ranks 9 of 11 and 6 of 14 give scores of about 81.82 and 42.86. A rating is a weighted sum of
// the scores divided by ten: Sex fits the weights 0.4 and 0.6, (32.73 + 25.71) / 10 = 5.844. The
// Intellectual score is 0, so its weight in a rating cannot show in this table.
TEST(LifeAreaRating, WorkedExampleToSevenDigits) {
    // Physical +3, Emotional -2, Intellectual 0.
    const CycleScores scores{cycleScore(CycleKind::Physical, 3),
                             cycleScore(CycleKind::Emotional, -2),
                             cycleScore(CycleKind::Intellectual, 0)};
    struct Case {
        LifeArea area;
        double rating;
    };
    const Case cases[] = {
        {LifeArea::Luck, 1.714286},
        {LifeArea::Romance, 4.285714},
        {LifeArea::Creativity, 0},
        {LifeArea::Health, 8.181818},
        {LifeArea::Sex, 5.844156},
        {LifeArea::Motivation, 4.155803},
        {LifeArea::Endurance, 7.012987},
        {LifeArea::Finances, 2.454545},
        {LifeArea::Friendship, 3.0},
        {LifeArea::LeisurePlans, 6.233767},
    };
    for (const Case& c : cases) {
        // Floats between 4 and 8 lie about 4.8e-7 apart, so this tolerance leaves room for little
        // more than one step there.
        EXPECT_NEAR(lifeAreaRating(c.area, scores), c.rating, 6e-7)
            << "area " << static_cast<int>(c.area);
    }
}

TEST(LifeAreaRating, SinglePrecisionResults) {
    // Friendship fits the weights 0.7 for Emotional and 0.3 for Intellectual. Levels 6 and -5
    // score 92.857 and 25, so the exact rating is (65 + 7.5) / 10 = 7.25.
    const auto friendship = [](core::CycleLevel emotional, core::CycleLevel intellectual) {
        return lifeAreaRating(LifeArea::Friendship,
                              {0,
                               cycleScore(CycleKind::Emotional, emotional),
                               cycleScore(CycleKind::Intellectual, intellectual)});
    };
    // 7.25 in exact arithmetic, the float just below it in single precision.
    EXPECT_EQ(friendship(6, -5), std::nextafter(7.25f, 0.0f));
    EXPECT_EQ(friendship(-1, 4), 5.75f);
    EXPECT_NEAR(friendship(-5, 2), 3.375, 1e-6);
    // The weights 0.33333 keep Motivation just below 10.
    const CycleScores highest{100, 100, 100};
    EXPECT_NEAR(lifeAreaRating(LifeArea::Motivation, highest), 9.9999, 1e-6);
}

// A zero before the point is left blank, so 0.9 reads ".9", but a carry brings the digit back:
// 0.96 becomes "1.0" and 9.9999 becomes "10.0". Rounding starts from the float itself, which is
// why the neighbour just below 7.25 gives 7.2.
TEST(RatingText, OneDecimalRoundedHalfUpInFiveCharacters) {
    struct Case {
        float rating;
        const char* text;
    };
    const Case cases[] = {
        {6.4f, "  6.4"},
        {10.0f, " 10.0"},
        {0.9f, "   .9"},
        {0.0f, "   .0"},
        {9.9999f, " 10.0"},
        {5.75f, "  5.8"},
        {0.05f, "   .1"},
        {std::nextafter(7.25f, 0.0f), "  7.2"},
        {3.375f, "  3.4"},
        {0.94f, "   .9"},
        {0.96f, "  1.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ratingText(c.rating), c.text) << c.rating;
}

// Both thresholds belong to GOOD. The neighbouring floats from nextafter pin the comparison to
// 3.4f and 6.6f: a threshold held in double precision could tag the boundary values differently.
TEST(RatingTag, StrictlyBelowAndAboveTheSinglePrecisionThresholds) {
    struct Case {
        float rating;
        const char* tag;
    };
    const Case cases[] = {
        {0.0f, "(LOW)"},
        {std::nextafter(3.4f, 0.0f), "(LOW)"},
        {3.4f, "(GOOD)"},
        {6.6f, "(GOOD)"},
        {std::nextafter(6.6f, 10.0f), "(HIGH)"},
        {10.0f, "(HIGH)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ratingTag(c.rating), c.tag) << c.rating;
}

}  // namespace
}  // namespace singleday
