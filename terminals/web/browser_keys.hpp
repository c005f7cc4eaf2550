#pragma once
// The browser's keyboard events and inserted text, as the programs' keys.
// The page hands over what the browser reports (the event's key and code
// names and its modifiers, or the text a paste, a soft keyboard or an input
// method inserts); this decides which key the program gets, and which
// events are the browser's own (reload, zoom, copy, ...) and must be left
// to it. Pure, with no browser in it, so that it is tested natively.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"

namespace terminals::web {

using console::Key;

struct BrowserModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool meta = false;
};

struct BrowserKeyEvent {
    std::string_view key;   // KeyboardEvent.key: "a", "Enter", "ArrowLeft", ...
    std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit2", ...
    BrowserModifiers modifiers;
};

struct BrowserKey {
    enum class Owner {
        Program,  // the program takes the key; the browser does nothing with it
        Browser,  // one of the browser's own keys: left to it, no bell
        Nobody,   // no key press of its own (Shift, a dead key, an input method's)
    };
    Owner owner = Owner::Nobody;
    Key key;  // the program's key when the owner is the program
};

BrowserKey browserKey(const BrowserKeyEvent& event);

// The same event with the page's own Ctrl armed (a phone's on-screen key,
// the keyboard's Ctrl not held): no browser shortcut goes with that Ctrl, so
// every key is the program's with Ctrl, and one the programs have no use
// for beeps there, as on a PC. Cmd is still the browser's.
BrowserKey browserKeyWithOnScreenCtrl(const BrowserKeyEvent& event);

// The keys (by KeyboardEvent.key) that are never the program's when pressed
// without Ctrl, Alt or Meta: those that are no key press of their own, and
// the browser's. Until a program's module has started and can decide, the
// page leaves these to the browser and keeps every other such key for the
// program. The index-th of them, empty past the last; each is a literal, so
// its text ends in a NUL.
std::string_view keyNeverTheProgramsAlone(std::size_t index);

// The key events with Ctrl, Alt or Meta held that are the program's, each
// named by its modifiers (in the order ctrl, alt, shift, meta, joined by
// "+") and, after a blank, the event's code for a letter's place ("ctrl
// KeyK") or its key ("ctrl ]", "alt+shift ArrowLeft"); "*" for the key
// when with those modifiers every key is the program's as it is without
// them ("ctrl+alt *": AltGr). Until a program's module has started, the
// page keeps for the program the events whose code or key is listed with
// their modifiers, and leaves every other one with those modifiers to the
// browser. A layout that puts a letter the programs take with Ctrl (B, F,
// K, N, E, R, U, C) on another letter's place is read by the place after
// the start and may be kept before it.
std::vector<std::string> keysTheProgramsTakeWithModifiers();

// The key of one character of inserted text, `previous` being the character
// before it (0 at the start): a line break (CR, LF or CR LF) is one Enter, a
// tab is Tab, 32..126 are themselves, and every other character is a key
// without a meaning, as the same character typed is. nullopt for the LF of
// a CR LF.
std::optional<Key> insertedTextKey(char32_t character, char32_t previous);

}  // namespace terminals::web
