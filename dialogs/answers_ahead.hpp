#pragma once
// A reading asked for ahead of the dialogs, as a command line or a web
// address gives it: a name and dates in the ISO forms YYYY-MM-DD (a day) and
// YYYY-MM (a month). Turned here into the answers the dialogs take, as a
// user would type them: the name, then per date its year, its month's full
// name and its day. The dialogs check these answers as they check typed
// ones; only what cannot stand as an answer at all is refused here: a name
// that is empty, longer than a line of answer takes or holds a character
// that is not typed, and a date that is not of its form or names a month
// outside 01..12 or a day outside 01..31. A day the month does not have, or
// a year a dialog does not take, is the dialogs' to refuse.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// The longest answer a prompt's line takes (console::kLineLimit, which the
// programs check this against).
inline constexpr std::size_t kLongestAnswer = 255;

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

// A date read from YYYY-MM, or with a day YYYY-MM-DD, and what is wrong
// with it: its form, a month outside 01..12 or a day outside 01..31.
enum class DateFault { None, Form, Month, Day };
struct IsoDate {
    CalendarDate date;
    DateFault fault;
};

constexpr IsoDate isoDate(std::string_view text, bool withDay) {
    const std::size_t length = withDay ? 10 : 7;
    if (text.size() != length || text[4] != '-' || (withDay && text[7] != '-'))
        return {{}, DateFault::Form};
    const std::optional<int> year = digitsValue(text.substr(0, 4));
    const std::optional<int> month = digitsValue(text.substr(5, 2));
    const std::optional<int> day = withDay ? digitsValue(text.substr(8, 2)) : 1;
    if (!year || !month || !day) return {{}, DateFault::Form};
    const CalendarDate date{*year, *month, *day};
    if (*month < 1 || *month > 12) return {date, DateFault::Month};
    if (*day < 1 || *day > 31) return {date, DateFault::Day};
    return {date, DateFault::None};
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

// The argument as a message can show it: what is not typable as '?', and a
// long one cut after its first 40 characters.
inline std::string shownArgument(std::string_view text) {
    constexpr std::size_t kLongestShown = 40;
    std::string shown;
    for (const char c : text.substr(0, kLongestShown))
        shown += typable(std::string_view(&c, 1)) ? c : '?';
    if (text.size() > kLongestShown) shown += "...";
    return shown;
}

// Why a date cannot stand as its answers; empty when it can. `subject`
// names the argument ("the birth date"), `form` its form.
inline std::string dateProblem(const IsoDate& read, std::string_view subject, std::string_view text,
                               std::string_view form) {
    if (read.fault == DateFault::None) return {};
    // Built in one string: each + of strings would be code of its own.
    std::string problem(subject);
    problem.append(" \"").append(shownArgument(text)).append("\"");
    if (read.fault == DateFault::Form) return problem.append(" is not of the form ").append(form);
    const bool month = read.fault == DateFault::Month;
    return problem.append(month ? " names month " : " names day ")
        .append(std::to_string(month ? read.date.month : read.date.day))
        .append(month ? "; months are 01 to 12" : "; days are 01 to 31");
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
    if (asked.name.size() > kLongestAnswer)
        return {{},
                std::string("the name has ")
                    .append(std::to_string(asked.name.size()))
                    .append(" characters; an answer takes at most ")
                    .append(std::to_string(kLongestAnswer))};
    const IsoDate born = isoDate(asked.born, true);
    if (std::string problem = dateProblem(born, "the birth date", asked.born, "YYYY-MM-DD");
        !problem.empty())
        return {{}, std::move(problem)};
    const std::string_view periodText = !asked.period.empty() ? asked.period
                                        : dayPeriod           ? asked.today
                                                              : asked.today.substr(0, 7);
    const IsoDate target = isoDate(periodText, dayPeriod);
    if (std::string problem = dateProblem(target,
                                          dayPeriod ? "the day" : "the month",
                                          periodText,
                                          dayPeriod ? "YYYY-MM-DD" : "YYYY-MM");
        !problem.empty())
        return {{}, std::move(problem)};
    AnswersAhead ahead;
    ahead.answers.emplace_back(asked.name);
    addDateAnswers(ahead.answers, born.date, true);
    addDateAnswers(ahead.answers, target.date, dayPeriod);
    return ahead;
}

}  // namespace dialogs
