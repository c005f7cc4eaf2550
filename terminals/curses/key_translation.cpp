#include "terminals/curses/key_translation.hpp"

#include <curses.h>

#include <algorithm>
#include <string>

namespace console {
namespace {

// Curses key codes of keys without a character, to PC scan codes. The
// shifted cursor keys give the plain keys' codes, as on the PC keyboard.
constexpr KeyCodeScan kScanCodes[] = {
    {KEY_F(1), scan::F1},     {KEY_F(2), scan::F1 + 1},    {KEY_F(3), scan::F1 + 2},
    {KEY_F(4), scan::F1 + 3}, {KEY_F(5), scan::F1 + 4},    {KEY_F(6), scan::F1 + 5},
    {KEY_F(7), scan::F1 + 6}, {KEY_F(8), scan::F1 + 7},    {KEY_F(9), scan::F1 + 8},
    {KEY_F(10), scan::F10},   {KEY_F(11), scan::F11},      {KEY_F(12), scan::F12},
    {KEY_HOME, scan::Home},   {KEY_UP, scan::Up},          {KEY_PPAGE, scan::PageUp},
    {KEY_LEFT, scan::Left},   {KEY_RIGHT, scan::Right},    {KEY_END, scan::End},
    {KEY_DOWN, scan::Down},   {KEY_NPAGE, scan::PageDown}, {KEY_IC, scan::Insert},
    {KEY_DC, scan::Delete},   {KEY_A1, scan::Home},        {KEY_A3, scan::PageUp},
    {KEY_C1, scan::End},      {KEY_C3, scan::PageDown},    {KEY_SHOME, scan::Home},
    {KEY_SEND, scan::End},    {KEY_SLEFT, scan::Left},     {KEY_SRIGHT, scan::Right},
    {KEY_SR, scan::Up},       {KEY_SF, scan::Down},        {KEY_SIC, scan::Insert},
    {KEY_SDC, scan::Delete},  {KEY_BTAB, scan::ShiftTab},
};

// Curses key codes of keys that have a character.
struct KeyCodeCharacter {
    int code;
    char character;
};
constexpr KeyCodeCharacter kCharacters[] = {
    {KEY_BACKSPACE, ascii::Backspace},
    // The entries for linux, cygwin and hurd name Ctrl+Z as the suspend key
    // (kspd), so curses gives its code for the byte.
    {KEY_SUSPEND, ascii::CtrlZ},
    {KEY_ENTER, ascii::Enter},
    {ascii::Delete, ascii::Backspace},
};

// Codes that report an event rather than a key press.
constexpr int kNoKeyCodes[] = {KEY_RESIZE, KEY_MOUSE};

template <typename Table>
auto findCode(const Table& table, int code) {
    return std::find_if(std::begin(table), std::end(table), [code](const auto& entry) {
        return entry.code == code;
    });
}

// The keys xterm sends with modifiers: "ESC [ 1 ; m letter", or "ESC [
// number ; m ~" where the letter is '~'. Then the PC scan code of the plain
// key (0 for the function keys, whose shifted forms mean nothing here) and
// that of the key with Ctrl (0 where the PC gives it no use).
struct ModifiableKey {
    char letter;
    int number;
    int scanCode;
    int ctrlScanCode;
};
constexpr ModifiableKey kModifiableKeys[] = {
    {'A', 0, scan::Up, 0},
    {'B', 0, scan::Down, 0},
    {'C', 0, scan::Right, scan::CtrlRight},
    {'D', 0, scan::Left, scan::CtrlLeft},
    {'H', 0, scan::Home, scan::CtrlHome},
    {'F', 0, scan::End, scan::CtrlEnd},
    {'~', 2, scan::Insert, 0},
    {'~', 3, scan::Delete, 0},
    {'~', 5, scan::PageUp, 0},
    {'~', 6, scan::PageDown, 0},
    {'P', 0, 0, 0},
    {'Q', 0, 0, 0},
    {'R', 0, 0, 0},
    {'S', 0, 0, 0},  // F1-F4
    {'~', 15, 0, 0},
    {'~', 17, 0, 0},
    {'~', 18, 0, 0},
    {'~', 19, 0, 0},  // F5-F8
    {'~', 20, 0, 0},
    {'~', 21, 0, 0},
    {'~', 23, 0, 0},
    {'~', 24, 0, 0},  // F9-F12
};

constexpr int kShiftModifier = 2;
constexpr int kCtrlModifier = 5;
constexpr int kLastModifier = 8;

}  // namespace

std::vector<ExtendedKeySequence> xtermModifiedKeys() {
    std::vector<ExtendedKeySequence> keys;
    for (const ModifiableKey& key : kModifiableKeys) {
        for (int modifier = kShiftModifier; modifier <= kLastModifier; ++modifier) {
            const std::string held = ";" + std::to_string(modifier);
            const std::string sequence = key.letter == '~'
                                             ? "\033[" + std::to_string(key.number) + held + "~"
                                             : "\033[1" + held + key.letter;
            int scanCode = scan::Unknown;
            if (modifier == kShiftModifier && key.scanCode != 0) scanCode = key.scanCode;
            if (modifier == kCtrlModifier && key.ctrlScanCode != 0) scanCode = key.ctrlScanCode;
            keys.push_back({sequence, scanCode});
        }
    }
    return keys;
}

std::optional<Key> translateKey(int code, std::span<const KeyCodeScan> extended) {
    if (code < 0 ||
        std::find(std::begin(kNoKeyCodes), std::end(kNoKeyCodes), code) != std::end(kNoKeyCodes)) {
        return std::nullopt;
    }
    if (const auto* found = findCode(kCharacters, code); found != std::end(kCharacters)) {
        return charKey(found->character);
    }
    if (code == 0) return scanKey(scan::Nul);
    if (code <= 255) return charKey(static_cast<char>(code));
    if (const auto* found = findCode(kScanCodes, code); found != std::end(kScanCodes)) {
        return scanKey(found->scanCode);
    }
    if (const auto found = findCode(extended, code); found != extended.end()) {
        return scanKey(found->scanCode);
    }
    return scanKey(scan::Unknown);
}

}  // namespace console
