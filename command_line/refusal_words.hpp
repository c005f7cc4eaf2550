#pragma once
// A refused answer in the shell's words, for --print: the dialog's message
// where it printed one, otherwise the rule it broke, filled in with its
// numbers and names, and the answer. The dialogs report only the rule and
// its numbers (console/refusal.hpp); the words are here, in one table.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/refusal.hpp"

namespace command_line {

// An answer or an argument as a refusal shows it: a long one cut after its
// first kLongestShownAnswer characters and "...".
inline constexpr std::size_t kLongestShownAnswer = 40;
std::string shownAnswer(std::string_view answer);

// A date as a shell user writes one: YYYY-MM-DD, or YYYY-MM for day 0.
std::string isoDateText(const console::RuleDate& date);

// What the rule says the answer must be, with its range, e.g. "the birth
// year must be from 1878 to 2200".
std::string ruleWords(const console::Refusal& refusal);

// The line --print gives for the refusal, without its newline: the message,
// or the rule's words, ": " and what was refused ("(empty)" for nothing).
std::string refusalLine(const console::Refusal& refusal);

}  // namespace command_line
