#include "terminals/windows/console_records.hpp"

#include <algorithm>
#include <iterator>
#include <string>

#include "console/cell.hpp"
#include "console/pc_keys.hpp"
#include "terminals/shared/page_state.hpp"

namespace terminals::windows {

using namespace console;
using namespace shared;
namespace {

constexpr DWORD kCtrl = LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED;
constexpr DWORD kAlt = LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED;

// The set-1 scan codes of the PC's base keys. The keypad's keys with NumLock
// off share those of the cursor and editing keys.
struct ScanBaseKey {
    WORD scanCode;
    PcKey key;
};
constexpr ScanBaseKey kBaseKeys[] = {
    {0x3B, PcKey::F1},        {0x3C, PcKey::F2},     {0x3D, PcKey::F3},     {0x3E, PcKey::F4},
    {0x3F, PcKey::F5},        {0x40, PcKey::F6},     {0x41, PcKey::F7},     {0x42, PcKey::F8},
    {0x43, PcKey::F9},        {0x44, PcKey::F10},    {0x57, PcKey::F11},    {0x58, PcKey::F12},
    {0x47, PcKey::Home},      {0x48, PcKey::Up},     {0x49, PcKey::PageUp}, {0x4B, PcKey::Left},
    {0x4D, PcKey::Right},     {0x4F, PcKey::End},    {0x50, PcKey::Down},   {0x51, PcKey::PageDown},
    {0x52, PcKey::Insert},    {0x53, PcKey::Delete}, {0x0F, PcKey::Tab},    {0x1C, PcKey::Enter},
    {0x0E, PcKey::Backspace}, {0x01, PcKey::Escape},
};

// The scan code of the 2 key, which with Ctrl gives character 0.
constexpr WORD kTwoScanCode = 0x03;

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

std::optional<PcKey> baseKeyOf(WORD scanCode) {
    for (const ScanBaseKey& base : kBaseKeys) {
        if (base.scanCode == scanCode) return base.key;
    }
    return std::nullopt;
}

bool isHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

WORD cellAttributes(const Cell& cell) { return pcAttribute(cell); }

CHAR_INFO cellCharInfo(const Cell& cell) {
    CHAR_INFO info{};
    info.Char.UnicodeChar =
        static_cast<WCHAR>(static_cast<unsigned char>(shownCharacter(cell.character)));
    info.Attributes = cellAttributes(cell);
    return info;
}

CONSOLE_CURSOR_INFO cursorInfo(CursorShape shape) {
    return {static_cast<DWORD>(terminals::shared::cursorSizePercent(shape)),
            shape != CursorShape::Hidden};
}

std::wstring cursorStyleSequence(CursorShape shape) {
    if (shape == CursorShape::Hidden) return {};
    return L"\x1b[" + std::to_wstring(terminals::shared::cursorStyleNumber(shape)) + L" q";
}

std::optional<Key> keyOfEvent(const KEY_EVENT_RECORD& event) {
    if (!event.bKeyDown || isModifierKey(event.wVirtualKeyCode)) return std::nullopt;
    const wchar_t character = event.uChar.UnicodeChar;
    const DWORD state = event.dwControlKeyState;
    if (isLowSurrogate(character)) return std::nullopt;  // its high half was the key
    const KeyModifiers held{
        (state & SHIFT_PRESSED) != 0, (state & kCtrl) != 0, (state & kAlt) != 0};
    // A base key comes without a character, or with its control character
    // (Tab, Enter, Backspace, Esc, and DEL or LF with Ctrl); the keypad's
    // digits with NumLock on keep their characters.
    const bool controlCharacter = character < 32 || character == ascii::Delete;
    if (const std::optional<PcKey> base = baseKeyOf(event.wVirtualScanCode);
        base && controlCharacter) {
        return pcKey(*base, held);
    }
    if (character == 0) {
        return scanKey(held.ctrl && event.wVirtualScanCode == kTwoScanCode ? scan::Nul
                                                                           : scan::Unknown);
    }
    // AltGr comes as right Alt with left Ctrl and types characters.
    const bool altGr = (state & RIGHT_ALT_PRESSED) != 0 && (state & LEFT_CTRL_PRESSED) != 0;
    if (held.alt && !altGr) return scanKey(scan::Unknown);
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

}  // namespace terminals::windows
