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

// The keys xterm sends, one row each: how the plain key is sent, the
// curses code (or the character) it stands for, and, for the keys xterm
// sends with modifiers ("ESC [ 1 ; m letter", or "ESC [ number ; m ~"),
// the PC scan code of the shifted key (0 for the function keys, whose
// shifted forms mean nothing here) and that of the key with Ctrl (0 where
// the PC gives it no use). tmux sends them too, whatever TERM says inside
// it.
enum class PlainForm {
    CsiAndSs3,  // ESC [ letter and ESC O letter (normal and application cursor mode)
    Ss3,        // ESC O letter
    Csi,        // ESC [ letter
    Tilde,      // ESC [ number ~
};
struct XtermKey {
    PlainForm form;
    char letter;  // '~' for the Tilde form
    int number;
    int code;
    bool modifiable;
    int scanCode;
    int ctrlScanCode;
};
constexpr XtermKey kXtermKeys[] = {
    {PlainForm::CsiAndSs3, 'A', 0, KEY_UP, true, scan::Up, 0},
    {PlainForm::CsiAndSs3, 'B', 0, KEY_DOWN, true, scan::Down, 0},
    {PlainForm::CsiAndSs3, 'C', 0, KEY_RIGHT, true, scan::Right, scan::CtrlRight},
    {PlainForm::CsiAndSs3, 'D', 0, KEY_LEFT, true, scan::Left, scan::CtrlLeft},
    {PlainForm::CsiAndSs3, 'H', 0, KEY_HOME, true, scan::Home, scan::CtrlHome},
    {PlainForm::CsiAndSs3, 'F', 0, KEY_END, true, scan::End, scan::CtrlEnd},
    {PlainForm::Tilde, '~', 2, KEY_IC, true, scan::Insert, 0},
    {PlainForm::Tilde, '~', 3, KEY_DC, true, scan::Delete, 0},
    {PlainForm::Tilde, '~', 5, KEY_PPAGE, true, scan::PageUp, 0},
    {PlainForm::Tilde, '~', 6, KEY_NPAGE, true, scan::PageDown, 0},
    {PlainForm::Ss3, 'P', 0, KEY_F(1), true, 0, 0},
    {PlainForm::Ss3, 'Q', 0, KEY_F(2), true, 0, 0},
    {PlainForm::Ss3, 'R', 0, KEY_F(3), true, 0, 0},
    {PlainForm::Ss3, 'S', 0, KEY_F(4), true, 0, 0},
    {PlainForm::Tilde, '~', 15, KEY_F(5), true, 0, 0},
    {PlainForm::Tilde, '~', 17, KEY_F(6), true, 0, 0},
    {PlainForm::Tilde, '~', 18, KEY_F(7), true, 0, 0},
    {PlainForm::Tilde, '~', 19, KEY_F(8), true, 0, 0},
    {PlainForm::Tilde, '~', 20, KEY_F(9), true, 0, 0},
    {PlainForm::Tilde, '~', 21, KEY_F(10), true, 0, 0},
    {PlainForm::Tilde, '~', 23, KEY_F(11), true, 0, 0},
    {PlainForm::Tilde, '~', 24, KEY_F(12), true, 0, 0},
    // Home and End as the vt220 sends them.
    {PlainForm::Tilde, '~', 1, KEY_HOME, false, 0, 0},
    {PlainForm::Tilde, '~', 4, KEY_END, false, 0, 0},
    // The keypad in application mode, which keypad transmit turns on: the
    // PC keypad with NumLock off, its Enter the ENTER key, its operators
    // their characters.
    {PlainForm::Ss3, 'M', 0, KEY_ENTER, false, 0, 0},
    {PlainForm::Ss3, 'j', 0, '*', false, 0, 0},
    {PlainForm::Ss3, 'k', 0, '+', false, 0, 0},
    {PlainForm::Ss3, 'l', 0, ',', false, 0, 0},
    {PlainForm::Ss3, 'm', 0, '-', false, 0, 0},
    {PlainForm::Ss3, 'o', 0, '/', false, 0, 0},
    {PlainForm::Ss3, 'X', 0, '=', false, 0, 0},
    {PlainForm::Ss3, 'w', 0, KEY_A1, false, 0, 0},
    {PlainForm::Ss3, 'x', 0, KEY_UP, false, 0, 0},
    {PlainForm::Ss3, 'y', 0, KEY_A3, false, 0, 0},
    {PlainForm::Ss3, 't', 0, KEY_LEFT, false, 0, 0},
    {PlainForm::Ss3, 'u', 0, KEY_B2, false, 0, 0},
    {PlainForm::Ss3, 'v', 0, KEY_RIGHT, false, 0, 0},
    {PlainForm::Ss3, 'q', 0, KEY_C1, false, 0, 0},
    {PlainForm::Ss3, 'r', 0, KEY_DOWN, false, 0, 0},
    {PlainForm::Ss3, 's', 0, KEY_C3, false, 0, 0},
    {PlainForm::Ss3, 'p', 0, KEY_IC, false, 0, 0},
    {PlainForm::Ss3, 'n', 0, KEY_DC, false, 0, 0},
    {PlainForm::Ss3, 'E', 0, KEY_B2, false, 0, 0},
};

constexpr int kShiftModifier = 2;
constexpr int kCtrlModifier = 5;
constexpr int kLastModifier = 8;

}  // namespace

std::vector<XtermKeySequence> xtermPlainKeys() {
    std::vector<XtermKeySequence> keys;
    for (const XtermKey& key : kXtermKeys) {
        const std::string letter(1, key.letter);
        switch (key.form) {
            case PlainForm::CsiAndSs3:
                keys.push_back({"\033[" + letter, key.code});
                keys.push_back({"\033O" + letter, key.code});
                break;
            case PlainForm::Ss3: keys.push_back({"\033O" + letter, key.code}); break;
            case PlainForm::Csi: keys.push_back({"\033[" + letter, key.code}); break;
            case PlainForm::Tilde:
                keys.push_back({"\033[" + std::to_string(key.number) + "~", key.code});
                break;
        }
    }
    return keys;
}

std::vector<ExtendedKeySequence> xtermModifiedKeys() {
    std::vector<ExtendedKeySequence> keys;
    for (const XtermKey& key : kXtermKeys) {
        if (!key.modifiable) continue;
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
