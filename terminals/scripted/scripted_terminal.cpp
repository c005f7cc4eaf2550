/*
 * Plays a queue of keys to a program and records what it shows and how often it beeps. Typed keys
 * and pause marks share one queue, in order; polling, waiting and discarding each treat a mark
 * differently. When a wait finds no key left, an exception unwinds the program and the headless
 * run returns no ending.
 */
#include "terminals/scripted/scripted_terminal.hpp"

#include <algorithm>

namespace terminals::scripted {

using namespace console;

void ScriptedFiles::place(const std::string& fileName, std::int16_t probeFailure) {
    files_[fileName] = probeFailure;
}

void ScriptedFiles::remove(const std::string& fileName) { files_.erase(fileName); }

std::int16_t ScriptedFiles::probe(const std::string& fileName) const {
    const auto file = files_.find(fileName);
    return file == files_.end() ? code::FileNotFound : file->second;
}

void ScriptedTerminal::type(std::string_view characters) {
    for (char c : characters) script_.emplace_back(Key(1, c));
}

void ScriptedTerminal::press(const Key& key) { script_.emplace_back(key); }

void ScriptedTerminal::pause() { script_.emplace_back(std::nullopt); }

void ScriptedTerminal::present(const ScreenImage& image) {
    shown_ = image;
    ++presents_;
}

// A pause mark stands for time passing: one poll finds nothing and uses it up.
std::optional<Key> ScriptedTerminal::pollKey() {
    if (script_.empty()) return std::nullopt;
    std::optional<Key> next = std::move(script_.front());
    script_.pop_front();
    return next;
}

// A wait outlasts every pause, so leading marks are dropped; a script of marks alone counts as run
// out.
Key ScriptedTerminal::waitForKey() {
    while (!script_.empty() && !script_.front()) script_.pop_front();
    if (script_.empty()) throw OutOfKeys{};
    Key key = std::move(*script_.front());
    script_.pop_front();
    return key;
}

void ScriptedTerminal::beep() { ++bells_; }

// The pause mark itself stays in the queue, so the next poll still finds nothing once before the
// later keys.
void ScriptedTerminal::discardTypedAhead() {
    while (!script_.empty() && script_.front()) script_.pop_front();
}

std::size_t ScriptedTerminal::keysLeft() const {
    // Pause marks are not counted.
    return static_cast<std::size_t>(std::count_if(
        script_.begin(), script_.end(), [](const auto& key) { return key.has_value(); }));
}

std::optional<Ending> runHeadless(ScriptedTerminal& terminal, std::string_view moduleName,
                                  const ProgramBody& body) {
    try {
        return runProgramOn(terminal, moduleName, body);
    } catch (const ScriptedTerminal::OutOfKeys&) {
        return std::nullopt;
    }
}

}  // namespace terminals::scripted
