#pragma once
// A terminal for tests: keys come from a script, the presented cells, the
// bells and the ending are recorded, so whole programs run headless.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_end.hpp"
#include "console/terminal.hpp"

namespace terminals::scripted {

using console::Ending;
using console::Key;
using console::ProgramBody;
using console::ProgramFiles;
using console::ScreenImage;
using console::Terminal;

// The files of a test's current directory, as the hand-off sees them: none
// until the test places one. Every platform's path characters make a path.
class ScriptedFiles final : public ProgramFiles {
public:
    // A file the probe finds; a failure code other than 0 is the probe's
    // answer for it (75 for a directory, an unreadable file...).
    void place(const std::string& fileName, std::int16_t probeFailure = 0);
    void remove(const std::string& fileName);

    std::int16_t probe(const std::string& fileName) const override;
    std::string_view pathCharacters() const override { return {"/\\:\0", 4}; }

private:
    std::map<std::string, std::int16_t> files_;
};

class ScriptedTerminal : public Terminal {
public:
    // The files are the terminal's own scripted ones, or a platform's.
    ScriptedTerminal() = default;
    explicit ScriptedTerminal(const ProgramFiles& files) : platformFiles_(&files) {}

    // Thrown by waitForKey when the script has no key left: the run stops there.
    struct OutOfKeys {};

    // Queues one key each; a multi-character text queues each character.
    void type(std::string_view characters);
    void press(const Key& key);
    // Keys after this mark are not "typed ahead": discardTypedAhead stops at it.
    void pause();

    void present(const ScreenImage& image) override;
    std::optional<Key> pollKey() override;
    Key waitForKey() override;
    void beep() override;
    void discardTypedAhead() override;
    const ProgramFiles& programFiles() const override {
        return platformFiles_ != nullptr ? *platformFiles_ : ownFiles_;
    }

    ScriptedFiles& scriptedFiles() { return ownFiles_; }

    const ScreenImage& shown() const { return shown_; }
    int bells() const { return bells_; }
    int presents() const { return presents_; }
    std::size_t keysLeft() const;

private:
    std::deque<std::optional<Key>> script_;  // nullopt marks a pause
    ScreenImage shown_{};
    int bells_ = 0;
    int presents_ = 0;
    ScriptedFiles ownFiles_;
    const ProgramFiles* platformFiles_ = nullptr;
};

// Runs a program on the scripted terminal; nullopt when the script ran out
// of keys before the program ended.
std::optional<Ending> runHeadless(ScriptedTerminal& terminal, std::string_view moduleName,
                                  const ProgramBody& body);

}  // namespace terminals::scripted
