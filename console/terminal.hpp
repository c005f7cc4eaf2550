#pragma once
// The narrow interface between the screen model and a real or scripted terminal.

#include <optional>

#include "console/cell.hpp"
#include "console/keys.hpp"
#include "console/program_files.hpp"
#include "console/refusal.hpp"

namespace console {

// The pause of discardTypedAhead: keys typed during it are thrown away too.
inline constexpr int kTypedAheadPauseMs = 300;

class Terminal {
public:
    virtual ~Terminal() = default;

    // Shows the image; an implementation sends only what changed since the last one.
    virtual void present(const ScreenImage& image) = 0;
    // One waiting key, or nothing. Waits only for the rest of a key begun (a
    // lone Esc, part of an escape sequence), at most the terminal's escape
    // delay; with nothing begun it returns at once.
    virtual std::optional<Key> pollKey() = 0;
    // Blocks until a key arrives (without spinning a processor core).
    virtual Key waitForKey() = 0;
    // Sounds the bell once.
    virtual void beep() = 0;
    // Throws away the keys typed ahead so far, after a short pause.
    virtual void discardTypedAhead() = 0;
    // The platform's answers about the program a hand-off starts.
    virtual const ProgramFiles& programFiles() const = 0;
    // The program's page (a reading, a chart) is complete, before its closing
    // question. Nothing to do for a terminal a user answers on; the off-screen
    // run of --print takes the page here and ends the program.
    virtual void pageFinished(const ScreenImage& /*page*/) {}
    // A dialog refused an answer, after its beep and message. Nothing to do
    // for a terminal a user answers on; the off-screen run of --print ends
    // the program here and reports the refusal.
    virtual void answerRefused(const Refusal& /*refusal*/) {}
};

}  // namespace console
