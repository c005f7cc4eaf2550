#include "terminals/windows/console_records.hpp"

#include <algorithm>
#include <iterator>

#include "console/cell.hpp"

namespace console {
namespace {

constexpr DWORD kUnderlinePercent = 25;
constexpr DWORD kHalfBlockPercent = 50;

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// Set-1 scan codes of the keys without a character, and the PC key code of
// the key alone and with Ctrl (0 where the PC gives Ctrl and the key no use).
// Most are the scan code itself; F11 and F12 came later and got codes of
// their own. The keypad's keys with NumLock off share these scan codes.
struct ScanKey {
    WORD scanCode;
    int key;
    int ctrlKey;
};
constexpr ScanKey kScanKeys[] = {
    {0x3B, scan::F1, 0},
    {0x3C, scan::F1 + 1, 0},
    {0x3D, scan::F1 + 2, 0},
    {0x3E, scan::F1 + 3, 0},
    {0x3F, scan::F1 + 4, 0},
    {0x40, scan::F1 + 5, 0},
    {0x41, scan::F1 + 6, 0},
    {0x42, scan::F1 + 7, 0},
    {0x43, scan::F1 + 8, 0},
    {0x44, scan::F10, 0},
    {0x57, scan::F11, 0},
    {0x58, scan::F12, 0},
    {0x47, scan::Home, scan::CtrlHome},
    {0x48, scan::Up, 0},
    {0x49, scan::PageUp, 0},
    {0x4B, scan::Left, scan::CtrlLeft},
    {0x4D, scan::Right, scan::CtrlRight},
    {0x4F, scan::End, scan::CtrlEnd},
    {0x50, scan::Down, 0},
    {0x51, scan::PageDown, 0},
    {0x52, scan::Insert, 0},
    {0x53, scan::Delete, 0},
};

// The scan code of the 2 key, which with Ctrl gives character 0.
constexpr WORD kTwoScanCode = 0x03;
// The scan code of Esc, whose character wine's console leaves out.
constexpr WORD kEscapeScanCode = 0x01;

// Keys that only change the others: never a key of their own.
constexpr WORD kModifierKeys[] = {
    VK_SHIFT,
    VK_CONTROL,
    VK_MENU,
    VK_LSHIFT,
    VK_RSHIFT,
    VK_LCONTROL,
    VK_RCONTROL,
    VK_LMENU,
    VK_RMENU,
    VK_CAPITAL,
    VK_NUMLOCK,
    VK_SCROLL,
    VK_LWIN,
    VK_RWIN,
};

bool isModifierKey(WORD virtualKey) {
    return std::find(std::begin(kModifierKeys), std::end(kModifierKeys), virtualKey) !=
           std::end(kModifierKeys);
}

bool isFunctionKey(int key) {
    return (key >= scan::F1 && key <= scan::F10) || key == scan::F11 || key == scan::F12;
}

// A key without a character, by its scan code and the modifiers held.
Key keyWithoutCharacter(WORD scanCode, DWORD state) {
    const auto* found =
        std::find_if(std::begin(kScanKeys), std::end(kScanKeys), [scanCode](const ScanKey& key) {
            return key.scanCode == scanCode;
        });
    const bool ctrl = (state & kCtrl) != 0;
    const bool shift = (state & SHIFT_PRESSED) != 0;
    if (found == std::end(kScanKeys)) {
        if (scanCode == kEscapeScanCode && (state & (kCtrl | kAlt)) == 0)
            return charKey(ascii::Escape);
        return scanKey(ctrl && scanCode == kTwoScanCode ? scan::Nul : scan::Unknown);
    }
    if ((state & kAlt) != 0) return scanKey(scan::Unknown);
    if (ctrl) return scanKey(!shift && found->ctrlKey != 0 ? found->ctrlKey : scan::Unknown);
    if (shift && isFunctionKey(found->key)) return scanKey(scan::Unknown);
    return scanKey(found->key);
}

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

WORD cellAttributes(const Cell& cell) {
    return static_cast<WORD>((cell.foreground & 0x0F) | ((cell.background & 0x07) << 4));
}

CHAR_INFO cellCharInfo(const Cell& cell) {
    CHAR_INFO info{};
    info.Char.UnicodeChar =
        static_cast<WCHAR>(static_cast<unsigned char>(shownCharacter(cell.character)));
    info.Attributes = cellAttributes(cell);
    return info;
}

CONSOLE_CURSOR_INFO cursorInfo(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hidden: return {kUnderlinePercent, FALSE};
        case CursorShape::Underline: return {kUnderlinePercent, TRUE};
        case CursorShape::HalfBlock: return {kHalfBlockPercent, TRUE};
    }
    return {kUnderlinePercent, FALSE};
}

std::wstring_view cursorStyleSequence(CursorShape shape) {
    switch (shape) {
        case CursorShape::Hidden: return {};
        case CursorShape::Underline: return L"\x1b[3 q";
        case CursorShape::HalfBlock: return L"\x1b[1 q";
    }
    return {};
}

std::optional<Key> keyOfEvent(const KEY_EVENT_RECORD& event) {
    if (!event.bKeyDown || isModifierKey(event.wVirtualKeyCode)) return std::nullopt;
    const wchar_t character = event.uChar.UnicodeChar;
    const DWORD state = event.dwControlKeyState;
    if (character == 0) return keyWithoutCharacter(event.wVirtualScanCode, state);
    if (isLowSurrogate(character)) return std::nullopt;  // its high half was the key
    // AltGr comes as right Alt with left Ctrl and types characters.
    const bool altGr = (state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0;
    if ((state & kAlt) != 0 && !altGr) return scanKey(scan::Unknown);
    if (character == static_cast<wchar_t>(ascii::Tab) && (state & SHIFT_PRESSED) != 0) {
        return scanKey(scan::ShiftTab);
    }
    // Ctrl+Backspace gives DEL, which the terminal edition also reads as Backspace.
    if (character == static_cast<wchar_t>(ascii::Delete)) return charKey(ascii::Backspace);
    if (character > 126 || isHighSurrogate(character)) return scanKey(scan::Unknown);
    return charKey(static_cast<char>(character));
}

int keyRepeats(const KEY_EVENT_RECORD& event) { return std::max<int>(1, event.wRepeatCount); }

INPUT_RECORD ctrlCKeyRecord() {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    key.bKeyDown = TRUE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = 'C';
    key.wVirtualScanCode = 0x2E;
    key.uChar.UnicodeChar = static_cast<WCHAR>(ascii::CtrlC);
    key.dwControlKeyState = LEFT_CTRL_PRESSED;
    return record;
}

}  // namespace console
