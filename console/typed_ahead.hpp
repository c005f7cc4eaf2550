#pragma once
// Answers typed ahead into a program's prompts, as a user types them: one
// line per prompt, a key at a time whenever the program waits for one. An
// answer counts as refused when the program beeped between its first key
// and the next prompt, or when the next prompt is the same one asked again
// (a few refusals are silent); the typing stops there, so that no later
// answer lands on another prompt. Terminals that run a program on answers
// given ahead (--print, a web address) hand their waits to it first.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "console/cell.hpp"
#include "console/keys.hpp"

namespace console {

class TypedAhead {
public:
    explicit TypedAhead(std::vector<std::string> answers);

    // The next key for a program that waits for one with `shown` on the
    // screen; nothing once every answer is typed or one was refused.
    std::optional<Key> nextKey(const ScreenImage& shown);
    // The program sounded the bell.
    void bell() { ++bells_; }

    // Every answer typed, and the program went on past the last one
    // without a beep: what a program that draws its page now has shown.
    bool allTaken() const;
    // The answer refused, once the typing stopped at it.
    std::optional<std::size_t> refused() const { return refused_; }
    const std::vector<std::string>& answers() const { return answers_; }
    // The prompt that asked for an answer; empty for one not begun.
    std::string promptOf(std::size_t answer) const {
        return answer < prompts_.size() ? prompts_[answer] : std::string();
    }

private:
    bool refusedAt(std::size_t answer, const std::string& nextPrompt) const;

    std::vector<std::string> answers_;
    std::size_t answer_ = 0;  // the answer being typed
    std::size_t typed_ = 0;   // its characters typed so far
    std::vector<std::string> prompts_;
    std::vector<int> bellsBefore_;
    int bells_ = 0;
    std::optional<std::size_t> refused_;
};

// The text on the cursor's row before the cursor: at the first key of an
// answer, the prompt that asks for it.
std::string promptBeforeCursor(const ScreenImage& image);

// The local date as YYYY-MM-DD: the day a reading given ahead defaults to.
std::string localDateToday();

}  // namespace console
