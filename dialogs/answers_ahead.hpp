#pragma once
// A reading asked for ahead of the dialogs, as a command line or a web
// address gives it: a name and dates in the ISO forms YYYY-MM-DD (a day) and
// YYYY-MM (a month). Turned here into the answers the dialogs take, as a
// user would type them: the name, then per date its year, its month's full
// name and its day. The dialogs check these answers as they check typed
// ones; only what cannot stand as an answer at all is refused here: a name
// that is empty or holds a character that is not typed, and a date that is
// not of its form (a month outside 01..12, a day outside 01..31). A day the
// month does not have, or a year a dialog does not take, is the dialogs' to
// refuse.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.hpp"
#include "core/months.hpp"

namespace dialogs {

using core::CalendarDate;
using core::monthRow;

// What the program reads for the person: one day (quorvan) or a month (talmeris).
enum class ReadingPeriod { Day, Month };

struct ReadingAsked {
    std::string_view name;
    std::string_view born;    // YYYY-MM-DD
    std::string_view period;  // YYYY-MM-DD or YYYY-MM; empty: today, or this month
    std::string_view today;   // YYYY-MM-DD, the local date where the reading is asked
};

struct AnswersAhead {
    std::vector<std::string> answers;  // one per prompt, in the dialogs' order
    std::string problem;               // why there are none; empty when there are
};

namespace answers_detail {

constexpr std::optional<int> digitsValue(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// YYYY-MM, or with a day YYYY-MM-DD; the month 01..12 and the day 01..31.
constexpr std::optional<CalendarDate> isoDate(std::string_view text, bool withDay) {
    const std::size_t length = withDay ? 10 : 7;
    if (text.size() != length || text[4] != '-' || (withDay && text[7] != '-')) return std::nullopt;
    const std::optional<int> year = digitsValue(text.substr(0, 4));
    const std::optional<int> month = digitsValue(text.substr(5, 2));
    const std::optional<int> day = withDay ? digitsValue(text.substr(8, 2)) : 1;
    if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return CalendarDate{*year, *month, *day};
}

// Only the characters a keyboard types into an answer: printable ASCII.
constexpr bool typable(std::string_view text) {
    for (const char c : text) {
        if (c < ' ' || c > '~') return false;
    }
    return true;
}

constexpr bool blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

inline void addDateAnswers(std::vector<std::string>& answers, CalendarDate date, bool withDay) {
    answers.push_back(std::to_string(date.year));
    answers.emplace_back(monthRow(date.month).fullName);
    if (withDay) answers.push_back(std::to_string(date.day));
}

// The argument as a message can show it: what is not typable as '?'.
inline std::string shownArgument(std::string_view text) {
    std::string shown;
    for (const char c : text) shown += typable(std::string_view(&c, 1)) ? c : '?';
    return shown;
}

}  // namespace answers_detail

// The answers for the name prompt, the birth date's three prompts and the
// period's prompts (three for a day, two for a month), or the problem.
inline AnswersAhead answersAhead(const ReadingAsked& asked, ReadingPeriod period) {
    using namespace answers_detail;
    const bool dayPeriod = period == ReadingPeriod::Day;
    if (blank(asked.name)) return {{}, "the name is empty"};
    if (!typable(asked.name))
        return {{}, "the name holds a character that cannot be typed (printable ASCII only)"};
    const std::optional<CalendarDate> born = isoDate(asked.born, true);
    if (!born)
        return {
            {},
            "the birth date \"" + shownArgument(asked.born) + "\" is not of the form YYYY-MM-DD"};
    const std::string_view periodText = !asked.period.empty() ? asked.period
                                        : dayPeriod           ? asked.today
                                                              : asked.today.substr(0, 7);
    const std::optional<CalendarDate> target = isoDate(periodText, dayPeriod);
    if (!target) {
        return {{},
                std::string(dayPeriod ? "the day \"" : "the month \"") + shownArgument(periodText) +
                    "\" is not of the form " + (dayPeriod ? "YYYY-MM-DD" : "YYYY-MM")};
    }
    AnswersAhead ahead;
    ahead.answers.emplace_back(asked.name);
    addDateAnswers(ahead.answers, *born, true);
    addDateAnswers(ahead.answers, *target, dayPeriod);
    return ahead;
}

}  // namespace dialogs
