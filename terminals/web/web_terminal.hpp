#pragma once
// The terminal of the web edition: the page draws the cells and the cursor,
// sounds the bell and queues the keys it takes from keyboard events and
// inserted text, as this module's exports (suite_key_event, suite_text_key)
// number them: the page itself knows no key codes. Built
// only with emscripten, with Asyncify, so that a wait for a key yields to the
// browser until the page has one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "console/terminal.hpp"
#include "console/typed_ahead.hpp"

namespace terminals::web {

using console::Grid;
using console::kColumns;
using console::Key;
using console::kRows;
using console::ProgramFiles;
using console::ScreenImage;
using console::Terminal;
using console::TypedAhead;

// Each cell as two bytes for the page: the character as it is shown
// (shownCharacter), then the colours as foreground + 16 * background.
using PageCells = std::array<std::uint8_t, 2 * kRows * kColumns>;
PageCells pageCells(const Grid& grid);

// The page's number for a key, to its key text: 1..255 a character, 256 + n
// character 0 and scan code n; anything else is no key.
std::optional<Key> keyFromPage(int number);
// The other way: the page's number for a key text, 0 for none.
int pageKeyNumber(const Key& key);

// A poll that finds no key gives the browser a turn once this much time has
// passed since the program last let it run: about half a frame, so that a
// chart drawn in a few milliseconds takes at most one turn (its first
// poll's, for the keys given with the Enter that started it), and a slow
// one still takes keys and shows its progress every frame.
inline constexpr double kTurnIntervalMs = 8.0;

class WebTerminal : public Terminal {
public:
    void present(const ScreenImage& image) override;
    std::optional<Key> pollKey() override;
    Key waitForKey() override;
    void beep() override;
    void discardTypedAhead() override;
    // The page has no files: every file is missing, and the hand-off ends
    // quietly.
    const ProgramFiles& programFiles() const override;

    // Answers given ahead (in the page's address), typed before the keys
    // the page queues until they are all taken or one is refused; from
    // there on the user types.
    void typeAhead(std::vector<std::string> answers);

private:
    PageCells cells_{};
    double lastTurn_ = 0.0;  // when the browser last ran, in performance.now() time
    bool turnOwed_ = false;  // a key was waited for since: the next poll gives the browser a turn
    std::optional<TypedAhead> ahead_;
    ScreenImage shown_{};  // while answers are typed ahead: what their prompts are read from
};

}  // namespace terminals::web
