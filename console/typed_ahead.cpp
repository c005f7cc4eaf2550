#include "console/typed_ahead.hpp"

#include <ctime>
#include <string>
#include <utility>

namespace console {

TypedAhead::TypedAhead(std::vector<std::string> answers) : answers_(std::move(answers)) {}

bool TypedAhead::refusedAt(std::size_t answer, const std::string& nextPrompt) const {
    return bells_ > bellsBefore_[answer] || nextPrompt == prompts_[answer];
}

std::optional<Key> TypedAhead::nextKey(const ScreenImage& shown) {
    if (refused_ || answer_ > answers_.size()) return std::nullopt;
    if (typed_ == 0) {
        // A prompt asks for a new line: the answer before it was refused,
        // or this is the next answer's prompt.
        const std::string prompt = promptBeforeCursor(shown);
        if (answer_ > 0 && refusedAt(answer_ - 1, prompt)) {
            refused_ = answer_ - 1;
            return std::nullopt;
        }
        if (answer_ == answers_.size()) {
            ++answer_;  // all typed; the program asks on
            return std::nullopt;
        }
        prompts_.push_back(prompt);
        bellsBefore_.push_back(bells_);
    }
    const std::string& answer = answers_[answer_];
    if (typed_ < answer.size()) return charKey(answer[typed_++]);
    typed_ = 0;
    ++answer_;
    return charKey(ascii::Enter);
}

bool TypedAhead::allTaken() const {
    return !refused_ && answer_ >= answers_.size() && typed_ == 0 && !answers_.empty() &&
           bells_ == bellsBefore_.back();
}

std::string promptBeforeCursor(const ScreenImage& image) {
    return rowText(image.grid, image.cursorRow)
        .substr(0, static_cast<std::size_t>(image.cursorColumn - 1));
}

// Written out by hand: strftime brings a whole formatter for this one form,
// which on the web is a large part of the module's JavaScript.
std::string localDateToday() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr) return {};
    const auto twoDigits = [](int n) {
        return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    };
    return std::to_string(local->tm_year + 1900) + "-" + twoDigits(local->tm_mon + 1) + "-" +
           twoDigits(local->tm_mday);
}

}  // namespace console
