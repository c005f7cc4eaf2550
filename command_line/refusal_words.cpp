#include "command_line/refusal_words.hpp"

#include <array>
#include <cstddef>

#include "console/text_ops.hpp"

namespace command_line {

using console::AnswerRule;
using console::Refusal;
namespace {

// What a refusal shows after the rule's words: the answer as the dialog read
// it, or, for the rules on a whole date, the date the answers made.
enum class Refused { Answer, Date };

// A rule's words name what they are filled in with between braces:
//   {low} {high}  the range
//   {span}        high - low (the years after the birth year)
//   {length}      the characters of the answer
//   {month}       the month the rule names
//   {year}        the year of the date asked for
//   {earliest}    the earliest date, YYYY-MM or YYYY-MM-DD
struct RuleRow {
    AnswerRule rule;
    std::string_view words;
    Refused refused = Refused::Answer;
};

constexpr std::array<RuleRow, console::kAnswerRules> kRuleRows{{
    {AnswerRule::NameLength, "the name has {length} characters, at most {high} are taken"},
    {AnswerRule::BirthYearInRange, "the birth year must be from {low} to {high}"},
    {AnswerRule::BirthYearWholeInRange,
     "the birth year must be a whole number from {low} to {high}"},
    {AnswerRule::BirthMonthNamed,
     "the birth month must be named by its first three letters, JAN to DEC"},
    {AnswerRule::BirthDayInRange, "the birth day must be from {low} to {high}"},
    {AnswerRule::BirthDayWholeInRange, "the birth day must be a whole number from {low} to {high}"},
    {AnswerRule::BirthDayInMonth, "the birth day must be a day of {month}, {low} to {high}"},
    {AnswerRule::BirthDayInLeapYear,
     "29 {month} is a birth day only in a leap year (a year divisible by 4)"},
    {AnswerRule::YearToReadInRange,
     "the year to read must be from {low} to {high} (the birth year to {span} years on)"},
    {AnswerRule::YearToChartWholeInRange,
     "the year to chart must be a whole number from {low} to {high} (the birth year to {span} "
     "years on)"},
    {AnswerRule::MonthToReadNamed,
     "the month to read must be named by its first three letters, JAN to DEC"},
    {AnswerRule::MonthToChartNamed,
     "the month to chart must be named by its first three letters, JAN to DEC"},
    {AnswerRule::MonthToReadFromBirth,
     "the month to read must not be before the birth month, {earliest}",
     Refused::Date},
    {AnswerRule::MonthToChartFromBirth,
     "the month to chart must not be before the birth month, {earliest}",
     Refused::Date},
    {AnswerRule::DayToReadInMonth,
     "the day to read must be a day of {month} {year}, {low} to {high}"},
    {AnswerRule::DayToReadFromBirth,
     "the day to read must not be before the birth date, {earliest}",
     Refused::Date},
}};

constexpr std::array<std::string_view, 7> kFields{
    "low", "high", "span", "length", "month", "year", "earliest"};

constexpr bool isField(std::string_view name) {
    for (const std::string_view field : kFields)
        if (field == name) return true;
    return false;
}

// Each row stands at its rule's place, so that a rule finds its row by its
// number, and every brace in its words opens a field that is filled in.
constexpr bool rowsAreInOrderAndFilledIn() {
    for (std::size_t i = 0; i < kRuleRows.size(); ++i) {
        if (static_cast<std::size_t>(kRuleRows[i].rule) != i) return false;
        const std::string_view words = kRuleRows[i].words;
        for (std::size_t open = words.find('{'); open != std::string_view::npos;
             open = words.find('{', open + 1)) {
            const std::size_t close = words.find('}', open);
            if (close == std::string_view::npos ||
                !isField(words.substr(open + 1, close - open - 1)))
                return false;
        }
    }
    return true;
}
static_assert(rowsAreInOrderAndFilledIn());

std::string fieldText(std::string_view field, const Refusal& refusal) {
    if (field == "low") return std::to_string(refusal.low);
    if (field == "high") return std::to_string(refusal.high);
    if (field == "span") return std::to_string(refusal.high - refusal.low);
    if (field == "length") return std::to_string(refusal.answer.size());
    if (field == "month") return std::string(refusal.monthName);
    if (field == "year") return std::to_string(refusal.given.year);
    return isoDateText(refusal.earliest);
}

const RuleRow& rowOf(AnswerRule rule) { return kRuleRows[static_cast<std::size_t>(rule)]; }

}  // namespace

std::string shownAnswer(std::string_view answer) {
    if (answer.size() <= kLongestShownAnswer) return std::string(answer);
    return std::string(answer.substr(0, kLongestShownAnswer)) + "...";
}

std::string isoDateText(const console::RuleDate& date) {
    const auto twoDigits = [](int n) {
        return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
    };
    std::string text = std::to_string(date.year) + "-" + twoDigits(date.month);
    if (date.day > 0) text += "-" + twoDigits(date.day);
    return text;
}

std::string ruleWords(const Refusal& refusal) {
    const std::string_view words = rowOf(refusal.rule).words;
    std::string text;
    std::size_t at = 0;
    for (std::size_t open = words.find('{'); open != std::string_view::npos;
         open = words.find('{', at)) {
        const std::size_t close = words.find('}', open);
        text += words.substr(at, open - at);
        text += fieldText(words.substr(open + 1, close - open - 1), refusal);
        at = close + 1;
    }
    text += words.substr(at);
    return text;
}

std::string refusalLine(const Refusal& refusal) {
    if (!refusal.message.empty()) {
        std::string message;
        for (const std::string_view piece : refusal.message) message += piece;
        return console::trimBlanks(message);
    }
    const std::string refused = rowOf(refusal.rule).refused == Refused::Date
                                    ? isoDateText(refusal.given)
                                    : shownAnswer(refusal.answer);
    return ruleWords(refusal) + ": " + (refused.empty() ? "(empty)" : refused);
}

}  // namespace command_line
