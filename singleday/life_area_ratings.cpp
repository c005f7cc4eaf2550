#include "singleday/life_area_ratings.hpp"

#include <cmath>

namespace singleday {

namespace {

using core::CycleKind;

// How a level becomes a rank: negative levels take the ranks from 1 up, the
// positive ones continue above them; the highest rank scores 100.
struct ScoreScale {
    int rankOffset;   // K: rank = level + K below 0, level + K - 1 above 0
    int highestRank;  // the rank of the highest level
};

constexpr ScoreScale scoreScale(CycleKind kind) noexcept {
    switch (kind) {
        case CycleKind::Physical: return {7, 11};
        case CycleKind::Emotional: return {8, 14};
        case CycleKind::Intellectual: return {9, 16};
    }
    return {1, 1};
}

constexpr int rankOf(CycleKind kind, core::CycleLevel level) noexcept {
    const int offset = scoreScale(kind).rankOffset;
    if (level < 0) return level + offset;
    if (level > 0) return level + offset - 1;
    return 0;
}

// One product of a rating's formula; a weight of 1 stands for the score alone.
struct WeightedScore {
    CycleKind cycle;
    float weight;
};

// A rating is its weighted scores, added in the order written, divided by 10.
struct LifeAreaRow {
    LifeArea area;
    std::string_view label;  // 20 characters
    std::size_t termCount;
    std::array<WeightedScore, 3> terms;
};

constexpr CycleKind P = CycleKind::Physical;
constexpr CycleKind E = CycleKind::Emotional;
constexpr CycleKind I = CycleKind::Intellectual;

// In display order. The weights are the floats nearest to the decimals; 0.33333
// makes Motivation's weights add up to a little less than 1.
constexpr std::array<LifeAreaRow, 10> kLifeAreaTable{{
    {LifeArea::Luck, "   LUCK ----------> ", 2, {{{I, 0.6f}, {E, 0.4f}}}},
    {LifeArea::Romance, "   ROMANCE -------> ", 1, {{{E, 1.0f}}}},
    {LifeArea::Creativity, "   CREATIVITY ----> ", 1, {{{I, 1.0f}}}},
    {LifeArea::Health, "   HEALTH --------> ", 1, {{{P, 1.0f}}}},
    {LifeArea::Sex, "   SEX -----------> ", 2, {{{E, 0.6f}, {P, 0.4f}}}},
    {LifeArea::Motivation,
     "   MOTIVATION ----> ",
     3,
     {{{P, 0.33333f}, {E, 0.33333f}, {I, 0.33333f}}}},
    {LifeArea::Endurance, "   ENDURANCE -----> ", 2, {{{P, 0.7f}, {E, 0.3f}}}},
    {LifeArea::Finances, "   FINANCES ------> ", 2, {{{I, 0.7f}, {P, 0.3f}}}},
    {LifeArea::Friendship, "   FRIENDSHIP ----> ", 2, {{{E, 0.7f}, {I, 0.3f}}}},
    {LifeArea::LeisurePlans, "   LEISURE PLANS -> ", 2, {{{E, 0.5f}, {P, 0.5f}}}},
}};

constexpr bool lifeAreaTableInOrder() noexcept {
    for (std::size_t i = 0; i < kLifeAreaTable.size(); ++i) {
        const LifeAreaRow& row = kLifeAreaTable[i];
        if (static_cast<std::size_t>(row.area) != i || row.label.size() != 20 ||
            row.termCount < 1 || row.termCount > row.terms.size()) {
            return false;
        }
    }
    return true;
}
static_assert(lifeAreaTableInOrder());

constexpr float kLowTagBelow = 3.4f;
constexpr float kHighTagAbove = 6.6f;

}  // namespace

float cycleScore(CycleKind kind, core::CycleLevel level) {
    // Each step is held in single precision as it is formed.
    const float quotient =
        static_cast<float>(rankOf(kind, level)) / static_cast<float>(scoreScale(kind).highestRank);
    const float score = quotient * 100.0f;
    return score;
}

CycleScores cycleScores(const DayRecord& record) {
    CycleScores scores{};
    for (CycleKind kind : core::kCycleKinds)
        scores[static_cast<std::size_t>(kind)] = cycleScore(kind, record.levels.of(kind));
    return scores;
}

float lifeAreaRating(LifeArea area, const CycleScores& scores) {
    // The whole formula in double precision from the single-precision scores
    // and weights; only the result is held in single precision.
    const LifeAreaRow& row = kLifeAreaTable[static_cast<std::size_t>(area)];
    double sum = 0.0;
    for (std::size_t i = 0; i < row.termCount; ++i) {
        const WeightedScore& term = row.terms[i];
        sum += static_cast<double>(term.weight) *
               static_cast<double>(scores[static_cast<std::size_t>(term.cycle)]);
    }
    return static_cast<float>(sum / 10.0);
}

std::string ratingText(float rating) {
    const int tenths =
        static_cast<int>(std::floor(static_cast<double>(rating) * 10.0 + 0.5));  // [0, 100]
    std::string text = (tenths >= 10 ? std::to_string(tenths / 10) : std::string()) + "." +
                       std::to_string(tenths % 10);
    text.insert(0, text.size() < 5 ? 5 - text.size() : 0, ' ');
    return text;
}

std::string_view ratingTag(float rating) {
    if (rating < kLowTagBelow) return "(LOW)";
    if (rating > kHighTagAbove) return "(HIGH)";
    return "(GOOD)";
}

void printLifeAreaRatings(console::TextScreen& screen, const DayRecord& record) {
    const CycleScores scores = cycleScores(record);
    screen.setColor(7, 0);
    screen.printLine();
    for (const LifeAreaRow& row : kLifeAreaTable) {
        const float rating = lifeAreaRating(row.area, scores);
        screen.printText(row.label);
        screen.printText(ratingText(rating));
        screen.printText("   ");
        screen.printLine(ratingTag(rating));
    }
}

}  // namespace singleday
