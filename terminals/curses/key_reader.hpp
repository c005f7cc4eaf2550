#pragma once
// The keys in the bytes a terminal sends. Bytes and the time they came go
// in, the programs' keys come out; nothing else is looked at, so a test is a
// list of (bytes, milliseconds) and the keys expected.
//
// A key is read whole from the front of one pending buffer:
// - a sequence of the terminal's entry (its key capabilities) is the key
//   the entry names;
// - else the sequences xterm-like terminals send (tmux among them, whatever
//   TERM says): "ESC [ n ; m ~", "ESC [ 1 ; m X", "ESC O X", the keypad in
//   application mode, m the modifiers held;
// - any other escape sequence (ECMA-48: ESC [ parameters intermediates
//   final, ESC O final), Alt and a key (Esc and the key's bytes) and a
//   character outside 32..126 are one key each, which is the PC's key where
//   it has one and else a key without a meaning (scan::Unknown), so that the
//   line being typed is not erased by an Esc and some characters;
// - every other byte is its own key.
// A key begun but not whole (a lone Esc, a sequence or a character part
// way) waits, across reads and polls, until the escape delay has passed
// since its last byte; only then it goes on as what it is: Esc, or a key
// without a meaning.
//
// Characters beyond ASCII are put together by mbrtowc under LC_CTYPE: a
// UTF-8 locale reads é as one key, the C locale as two.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/pc_keys.hpp"

namespace terminals::curses {

using console::Key;
using console::KeyModifiers;
using console::PcKey;
namespace scan = console::scan;

// A sequence of the terminal's entry and the key it stands for.
struct KeySequence {
    std::string bytes;
    Key key;
};

// A key capability of terminfo and the key it names, held with modifiers
// for the shifted and modified keys' names. The function keys beyond F12
// are left out: entries disagree on what they are (xterm's kf13 is Shift+F1,
// the linux console's Shift+F3), and the xterm forms are read without them.
struct KeyCapability {
    std::string name;
    PcKey key;
    KeyModifiers held;
};
const std::vector<KeyCapability>& keyCapabilities();

// The entry's key sequences, each with its key; `capability` gives the
// entry's string for a name, or null where it has none.
std::vector<KeySequence> keySequencesOfEntry(
    const std::function<const char*(const std::string& name)>& capability);

// The key a keyboard gives that the PC keyboard lacks: character 0 and scan::Unknown.
inline Key keyWithoutMeaning() { return console::scanKey(scan::Unknown); }

class KeyReader {
public:
    // Milliseconds since any fixed moment, the same for every call.
    using Time = std::chrono::milliseconds;
    static constexpr Time kEscapeDelay{25};

    // Sequences that do not begin with Esc, or that are empty, are left out:
    // single bytes are read by the rules above.
    explicit KeyReader(std::vector<KeySequence> sequences = {}, Time escapeDelay = kEscapeDelay);

    // Bytes read off the terminal at `now`.
    void add(std::string_view bytes, Time now);
    // The next whole key, or nothing while none is whole yet at `now`.
    std::optional<Key> next(Time now);
    // Whether next(now) would give a key.
    bool hasKey(Time now) const;
    // Whether a key is whole by its bytes alone, whatever the time.
    bool holdsWholeKey() const;
    // When the key begun goes on as it is; nothing while no key has begun.
    std::optional<Time> deadline() const;
    // Forgets everything pending (typed-ahead keys thrown away).
    void reset();

private:
    struct Read {
        std::optional<Key> key;  // nothing: the key is not whole yet
        std::size_t length = 0;  // the bytes it takes
    };
    // The key at the front, by its bytes alone, or at `now` also by its time.
    Read readFront(std::optional<Time> now) const;

    std::vector<KeySequence> sequences_;
    Time escapeDelay_;
    std::string pending_;
    std::size_t start_ = 0;  // the first byte of pending_ not yet a key
    Time lastByte_{};
};

}  // namespace terminals::curses
