#pragma once
// The PC keyboard's keys without a character of their own, and what each
// gives held with Shift, Ctrl or Alt: one table for every terminal. Each
// terminal turns its own event (bytes from a terminal, a console key event,
// a browser key event) into a base key and the modifiers held, and this
// table gives the program's key, so that one physical key is one key in
// every edition.

#include <array>
#include <cstddef>

#include "console/keys.hpp"

namespace console {

// The base keys, in the order of the table below.
enum class PcKey {
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Home,
    Up,
    PageUp,
    Left,
    Right,
    End,
    Down,
    PageDown,
    Insert,
    Delete,
    Tab,
    Enter,
    Backspace,
    Escape,
};
inline constexpr std::size_t kPcKeyCount = static_cast<std::size_t>(PcKey::Escape) + 1;

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend constexpr bool operator==(const KeyModifiers&, const KeyModifiers&) = default;
};

// A key as the PC gives it: a character, or character 0 and a scan code.
struct PcCode {
    bool scan;
    int value;  // [0, 255]
};

// What one base key gives alone and with each modifier. As on the PC, when
// several are held Alt counts first, then Ctrl, then Shift: Ctrl+Shift+Left
// is Ctrl+Left.
struct PcKeyRow {
    PcCode plain;
    PcCode shift;
    PcCode ctrl;
    PcCode alt;
};

namespace pc_key_detail {
constexpr PcCode ch(int character) { return {false, character}; }
constexpr PcCode sc(int scanCode) { return {true, scanCode}; }
// F1-F10: 59-68 alone, Shift 84-93, Ctrl 94-103, Alt 104-113.
constexpr PcKeyRow functionKey(int n) {
    return {sc(scan::F1 + n - 1), sc(84 + n - 1), sc(94 + n - 1), sc(104 + n - 1)};
}
}  // namespace pc_key_detail

// The enhanced PC keyboard's codes. Shift with a cursor or editing key is
// the plain key. Ctrl+Backspace is Backspace: a terminal sends the same
// byte for both, so every edition takes it so (the PC gives 127).
inline constexpr std::array<PcKeyRow, kPcKeyCount> kPcKeyTable = [] {
    using namespace pc_key_detail;
    std::array<PcKeyRow, kPcKeyCount> table{};
    for (int n = 1; n <= 10; ++n) table[static_cast<std::size_t>(n - 1)] = functionKey(n);
    const auto set = [&table](PcKey key, PcKeyRow row) {
        table[static_cast<std::size_t>(key)] = row;
    };
    set(PcKey::F11, {sc(scan::F11), sc(135), sc(137), sc(139)});
    set(PcKey::F12, {sc(scan::F12), sc(136), sc(138), sc(140)});
    set(PcKey::Home, {sc(scan::Home), sc(scan::Home), sc(scan::CtrlHome), sc(151)});
    set(PcKey::Up, {sc(scan::Up), sc(scan::Up), sc(141), sc(152)});
    set(PcKey::PageUp, {sc(scan::PageUp), sc(scan::PageUp), sc(132), sc(153)});
    set(PcKey::Left, {sc(scan::Left), sc(scan::Left), sc(scan::CtrlLeft), sc(155)});
    set(PcKey::Right, {sc(scan::Right), sc(scan::Right), sc(scan::CtrlRight), sc(157)});
    set(PcKey::End, {sc(scan::End), sc(scan::End), sc(scan::CtrlEnd), sc(159)});
    set(PcKey::Down, {sc(scan::Down), sc(scan::Down), sc(145), sc(160)});
    set(PcKey::PageDown, {sc(scan::PageDown), sc(scan::PageDown), sc(118), sc(161)});
    set(PcKey::Insert, {sc(scan::Insert), sc(scan::Insert), sc(146), sc(162)});
    set(PcKey::Delete, {sc(scan::Delete), sc(scan::Delete), sc(147), sc(163)});
    set(PcKey::Tab, {ch(ascii::Tab), sc(scan::ShiftTab), sc(148), sc(165)});
    set(PcKey::Enter, {ch(ascii::Enter), ch(ascii::Enter), ch(ascii::LineFeed), sc(28)});
    set(PcKey::Backspace,
        {ch(ascii::Backspace), ch(ascii::Backspace), ch(ascii::Backspace), sc(14)});
    set(PcKey::Escape, {ch(ascii::Escape), ch(ascii::Escape), ch(ascii::Escape), sc(1)});
    return table;
}();

constexpr PcCode pcCode(PcKey key, KeyModifiers held) {
    const PcKeyRow& row = kPcKeyTable[static_cast<std::size_t>(key)];
    if (held.alt) return row.alt;
    if (held.ctrl) return row.ctrl;
    if (held.shift) return row.shift;
    return row.plain;
}

static_assert(pcCode(PcKey::F1, {.shift = true}).value == 84);
static_assert(pcCode(PcKey::F10, {.alt = true}).value == 113);
static_assert(pcCode(PcKey::Left, {.shift = true, .ctrl = true}).value == scan::CtrlLeft);

// The program's key for a base key with the modifiers held.
inline Key pcKey(PcKey key, KeyModifiers held = {}) {
    const PcCode code = pcCode(key, held);
    return code.scan ? scanKey(code.value) : charKey(static_cast<char>(code.value));
}

}  // namespace console
