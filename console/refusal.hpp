#pragma once
// A refused answer as a dialog describes it to its terminal: what the dialog
// read, the rule the answer broke in plain words, and the message the dialog
// printed for it. A user at the screen sees only the beep and the message;
// a run on answers given ahead (--print) reports the rule or the message in
// the shell's words, since its answers cannot be typed again.

#include <cstddef>
#include <string>
#include <string_view>

namespace console {

// The colour of a dialog's message after a refused answer (magenta on black).
inline constexpr int kRefusalColour = 13;

struct Refusal {
    std::string answer;   // as the dialog read it: upper case, trimmed
    std::string rule;     // what the answer must be, with the range it must lie in
    std::string message;  // the message printed, without its keyboard instructions;
                          // empty where the dialog prints none
};

// An answer as a refusal shows it: a long one cut after its first
// kLongestShownAnswer characters and "...".
inline constexpr std::size_t kLongestShownAnswer = 40;
std::string shownAnswer(std::string_view answer);

// A date as a shell user writes one: YYYY-MM-DD, or YYYY-MM without a day.
std::string isoDateText(int year, int month, int day = 0);

}  // namespace console
