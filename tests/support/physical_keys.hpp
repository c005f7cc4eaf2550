#pragma once
// One table of physical keys, each alone and held with Shift, Ctrl and Alt,
// and the key the programs get for it as the PC gives it. The terminal's,
// the Windows console's and the browser's key mappers each run it (their
// tests turn each row into their own event), so that one key held with the
// same modifiers is one key in every edition.

#include <string>
#include <vector>

#include "console/keys.hpp"
#include "console/pc_keys.hpp"

namespace test_support {

using console::charKey;
using console::Key;
using console::KeyModifiers;
using console::PcKey;
using console::scanKey;

struct PhysicalKey {
    PcKey key;
    const char* name;
    // The PC's key alone, with Shift, with Ctrl, with Alt.
    Key plain;
    Key shift;
    Key ctrl;
    Key alt;
};

inline const std::vector<PhysicalKey>& physicalKeys() {
    const auto sc = [](int code) { return scanKey(code); };
    const auto ch = [](char c) { return charKey(c); };
    static const std::vector<PhysicalKey> keys = {
        {PcKey::F1, "F1", sc(59), sc(84), sc(94), sc(104)},
        {PcKey::F2, "F2", sc(60), sc(85), sc(95), sc(105)},
        {PcKey::F3, "F3", sc(61), sc(86), sc(96), sc(106)},
        {PcKey::F4, "F4", sc(62), sc(87), sc(97), sc(107)},
        {PcKey::F5, "F5", sc(63), sc(88), sc(98), sc(108)},
        {PcKey::F6, "F6", sc(64), sc(89), sc(99), sc(109)},
        {PcKey::F7, "F7", sc(65), sc(90), sc(100), sc(110)},
        {PcKey::F8, "F8", sc(66), sc(91), sc(101), sc(111)},
        {PcKey::F9, "F9", sc(67), sc(92), sc(102), sc(112)},
        {PcKey::F10, "F10", sc(68), sc(93), sc(103), sc(113)},
        {PcKey::F11, "F11", sc(133), sc(135), sc(137), sc(139)},
        {PcKey::F12, "F12", sc(134), sc(136), sc(138), sc(140)},
        {PcKey::Home, "Home", sc(71), sc(71), sc(119), sc(151)},
        {PcKey::Up, "Up", sc(72), sc(72), sc(141), sc(152)},
        {PcKey::PageUp, "PgUp", sc(73), sc(73), sc(132), sc(153)},
        {PcKey::Left, "Left", sc(75), sc(75), sc(115), sc(155)},
        {PcKey::Right, "Right", sc(77), sc(77), sc(116), sc(157)},
        {PcKey::End, "End", sc(79), sc(79), sc(117), sc(159)},
        {PcKey::Down, "Down", sc(80), sc(80), sc(145), sc(160)},
        {PcKey::PageDown, "PgDn", sc(81), sc(81), sc(118), sc(161)},
        {PcKey::Insert, "Ins", sc(82), sc(82), sc(146), sc(162)},
        {PcKey::Delete, "Del", sc(83), sc(83), sc(147), sc(163)},
        {PcKey::Tab, "Tab", ch(9), sc(15), sc(148), sc(165)},
        {PcKey::Enter, "Enter", ch(13), ch(13), ch(10), sc(28)},
        // The PC gives 127 for Ctrl+Backspace; a terminal cannot tell it from
        // Backspace, so every edition takes it as Backspace.
        {PcKey::Backspace, "Backspace", ch(8), ch(8), ch(8), sc(14)},
        {PcKey::Escape, "Esc", ch(27), ch(27), ch(27), sc(1)},
    };
    return keys;
}

// The modifiers a row is run with. With more than one held, the PC lets
// Alt count first, then Ctrl, then Shift.
struct HeldModifiers {
    const char* name;
    KeyModifiers held;
};
inline constexpr HeldModifiers kHeldModifiers[] = {
    {"", {}},
    {"Shift+", {.shift = true}},
    {"Ctrl+", {.ctrl = true}},
    {"Alt+", {.alt = true}},
    {"Ctrl+Shift+", {.shift = true, .ctrl = true}},
    {"Shift+Alt+", {.shift = true, .alt = true}},
};

inline const Key& expectedKey(const PhysicalKey& key, KeyModifiers held) {
    if (held.alt) return key.alt;
    if (held.ctrl) return key.ctrl;
    if (held.shift) return key.shift;
    return key.plain;
}

inline std::string keyName(const PhysicalKey& key, const HeldModifiers& held) {
    return std::string(held.name) + key.name;
}

inline std::string describeKey(const Key& key) {
    std::string text;
    for (const char c : key) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    return text;
}

}  // namespace test_support
