#pragma once
// The undo steps of a terminal's start-up, run last-in, first-out.

#include <functional>
#include <utility>
#include <vector>

namespace terminals::shared {

// A step that fails, by any exception, does not stop the ones after it.
// Whatever is left runs on destruction.
class RestoreSteps {
public:
    RestoreSteps() = default;
    RestoreSteps(const RestoreSteps&) = delete;
    RestoreSteps& operator=(const RestoreSteps&) = delete;
    ~RestoreSteps() { runAll(); }

    void add(std::function<void()> undo) { steps_.push_back(std::move(undo)); }

    void runAll() noexcept {
        while (!steps_.empty()) {
            const std::function<void()> undo = std::move(steps_.back());
            steps_.pop_back();
            try {
                undo();
            } catch (...) {
                // The remaining steps must run all the same, whatever the
                // step threw: a terminal left half restored is worse.
            }
        }
    }

private:
    std::vector<std::function<void()>> steps_;
};

}  // namespace terminals::shared
