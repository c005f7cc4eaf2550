#pragma once
// A terminal for tests: keys come from a script, the presented cells, the
// bells and the ending are recorded, so whole programs run headless.

#include <cstddef>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "console/program_end.hpp"
#include "console/terminal.hpp"

namespace console {

class ScriptedTerminal : public Terminal {
public:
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

    const ScreenImage& shown() const { return shown_; }
    int bells() const { return bells_; }
    int presents() const { return presents_; }
    std::size_t keysLeft() const;

private:
    std::deque<std::optional<Key>> script_;  // nullopt marks a pause
    ScreenImage shown_{};
    int bells_ = 0;
    int presents_ = 0;
};

// Runs a program on the scripted terminal; nullopt when the script ran out
// of keys before the program ended.
std::optional<Ending> runHeadless(ScriptedTerminal& terminal, std::string_view moduleName,
                                  const ProgramBody& body);

}  // namespace console
