// The console's records and the programs' values: key events to keys, cells
// to CHAR_INFO, cursor shapes to the console's cursor.

#include "terminals/windows/console_records.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "tests/support/physical_keys.hpp"

namespace terminals::windows {

using namespace console;
namespace {

// Describes one press; the defaults leave out modifiers and the virtual key. uChar is a union, so
// the character is set through its UnicodeChar member.
KEY_EVENT_RECORD keyEvent(WORD scanCode, wchar_t character, DWORD state = 0, WORD virtualKey = 0,
                          BOOL down = TRUE) {
    KEY_EVENT_RECORD event{};
    event.bKeyDown = down;
    event.wRepeatCount = 1;
    event.wVirtualKeyCode = virtualKey;
    event.wVirtualScanCode = scanCode;
    event.uChar.UnicodeChar = character;
    event.dwControlKeyState = state;
    return event;
}

// Turns a key into its byte values, so a failure shows numbers instead of raw control characters:
// charKey('a') reads "97 ". A missing key has its own text, which no list of bytes can equal.
std::string describe(const std::optional<Key>& key) {
    if (!key) return "no key";
    std::string text;
    // Without the cast, a byte of 141 would print as -115 where char is signed.
    for (const char c : *key) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    return text;
}

struct KeyCase {
    const char* what;
    KEY_EVENT_RECORD event;
    // Empty when the event must give no key at all, which differs from scanKey(scan::Unknown), a
    // key the program does receive.
    std::optional<Key> key;
};

TEST(ConsoleRecords, KeyEventsBecomeTheProgramsKeys) {
    // The pairs of similar cases fix which field decides. Scan code 0x47 is '7' when it comes with
    // that character and Home without one. Alt with a character gives Unknown, but right Alt
    // together with left Ctrl, which is AltGr, gives the character. Shift changes Tab and the
    // function keys but not Left or Del. Of a surrogate pair, the first half gives Unknown and the
    // second nothing, so one typed character counts as one key.
    const KeyCase cases[] = {
        {"letter", keyEvent(0x1E, L'a', 0, 'A'), charKey('a')},
        {"shifted letter", keyEvent(0x1E, L'A', SHIFT_PRESSED, 'A'), charKey('A')},
        {"caps lock is no modifier", keyEvent(0x1E, L'A', CAPSLOCK_ON, 'A'), charKey('A')},
        {"digit on the keypad", keyEvent(0x47, L'7', NUMLOCK_ON, VK_NUMPAD7), charKey('7')},
        {"Enter", keyEvent(0x1C, L'\r', 0, VK_RETURN), charKey(ascii::Enter)},
        {"Esc", keyEvent(0x01, L'\x1b', 0, VK_ESCAPE), charKey(ascii::Escape)},
        {"Esc without its character, as wine gives it",
         keyEvent(0x01, 0, 0, VK_ESCAPE),
         charKey(ascii::Escape)},
        {"Alt+Esc", keyEvent(0x01, 0, LEFT_ALT_PRESSED, VK_ESCAPE), scanKey(1)},
        {"Backspace", keyEvent(0x0E, L'\b', 0, VK_BACK), charKey(ascii::Backspace)},
        {"Ctrl+Backspace gives DEL",
         keyEvent(0x0E, L'\x7f', LEFT_CTRL_PRESSED, VK_BACK),
         charKey(ascii::Backspace)},
        {"Tab", keyEvent(0x0F, L'\t', 0, VK_TAB), charKey(ascii::Tab)},
        {"Shift+Tab", keyEvent(0x0F, L'\t', SHIFT_PRESSED, VK_TAB), scanKey(scan::ShiftTab)},
        {"Ctrl+C", keyEvent(0x2E, L'\x03', LEFT_CTRL_PRESSED, 'C'), charKey(ascii::CtrlC)},
        {"Ctrl+Z has no job control to stop",
         keyEvent(0x2C, L'\x1a', RIGHT_CTRL_PRESSED, 'Z'),
         charKey(ascii::CtrlZ)},
        {"Ctrl+2 gives character 0", keyEvent(0x03, 0, LEFT_CTRL_PRESSED, '2'), scanKey(scan::Nul)},
        {"F1", keyEvent(0x3B, 0, 0, VK_F1), scanKey(scan::F1)},
        {"F10", keyEvent(0x44, 0, 0, VK_F10), scanKey(scan::F10)},
        {"F11", keyEvent(0x57, 0, 0, VK_F11), scanKey(scan::F11)},
        {"F12", keyEvent(0x58, 0, 0, VK_F12), scanKey(scan::F12)},
        {"Home", keyEvent(0x47, 0, ENHANCED_KEY, VK_HOME), scanKey(scan::Home)},
        {"Up", keyEvent(0x48, 0, 0, VK_UP), scanKey(scan::Up)},
        {"PgUp", keyEvent(0x49, 0, 0, VK_PRIOR), scanKey(scan::PageUp)},
        {"Left", keyEvent(0x4B, 0, 0, VK_LEFT), scanKey(scan::Left)},
        {"Right", keyEvent(0x4D, 0, 0, VK_RIGHT), scanKey(scan::Right)},
        {"End", keyEvent(0x4F, 0, 0, VK_END), scanKey(scan::End)},
        {"Down", keyEvent(0x50, 0, 0, VK_DOWN), scanKey(scan::Down)},
        {"PgDn", keyEvent(0x51, 0, 0, VK_NEXT), scanKey(scan::PageDown)},
        {"Ins", keyEvent(0x52, 0, 0, VK_INSERT), scanKey(scan::Insert)},
        {"Del", keyEvent(0x53, 0, 0, VK_DELETE), scanKey(scan::Delete)},
        {"keypad End with NumLock off", keyEvent(0x4F, 0, 0, VK_END), scanKey(scan::End)},
        {"Ctrl+Left", keyEvent(0x4B, 0, LEFT_CTRL_PRESSED, VK_LEFT), scanKey(scan::CtrlLeft)},
        {"Ctrl+Right", keyEvent(0x4D, 0, RIGHT_CTRL_PRESSED, VK_RIGHT), scanKey(scan::CtrlRight)},
        {"Ctrl+End", keyEvent(0x4F, 0, LEFT_CTRL_PRESSED, VK_END), scanKey(scan::CtrlEnd)},
        {"Ctrl+Home", keyEvent(0x47, 0, LEFT_CTRL_PRESSED, VK_HOME), scanKey(scan::CtrlHome)},
        {"Shift+Left is Left", keyEvent(0x4B, 0, SHIFT_PRESSED, VK_LEFT), scanKey(scan::Left)},
        {"Shift+Del is Del", keyEvent(0x53, 0, SHIFT_PRESSED, VK_DELETE), scanKey(scan::Delete)},
        // Modified keys as the PC gives them (the editor beeps at most).
        {"Ctrl+Up", keyEvent(0x48, 0, LEFT_CTRL_PRESSED, VK_UP), scanKey(141)},
        {"Ctrl+Shift+Left is Ctrl+Left",
         keyEvent(0x4B, 0, LEFT_CTRL_PRESSED | SHIFT_PRESSED, VK_LEFT),
         scanKey(scan::CtrlLeft)},
        {"Alt+Left", keyEvent(0x4B, 0, LEFT_ALT_PRESSED, VK_LEFT), scanKey(155)},
        {"Shift+F5", keyEvent(0x3F, 0, SHIFT_PRESSED, VK_F5), scanKey(88)},
        {"Ctrl+F1", keyEvent(0x3B, 0, LEFT_CTRL_PRESSED, VK_F1), scanKey(94)},
        {"Ctrl+Enter gives LF",
         keyEvent(0x1C, L'\n', LEFT_CTRL_PRESSED, VK_RETURN),
         charKey(ascii::LineFeed)},
        {"Ctrl+H is Ctrl+H, not the Backspace key",
         keyEvent(0x23, L'\b', LEFT_CTRL_PRESSED, 'H'),
         charKey(ascii::Backspace)},
        {"Alt+x", keyEvent(0x2D, L'x', LEFT_ALT_PRESSED, 'X'), scanKey(scan::Unknown)},
        {"AltGr types its character",
         keyEvent(0x10, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, 'Q'),
         charKey('@')},
        {"keypad 5 with NumLock off", keyEvent(0x4C, 0, 0, VK_CLEAR), scanKey(scan::Unknown)},
        {"a key with neither code nor character", keyEvent(0, 0), scanKey(scan::Unknown)},
        {"a character beyond ASCII",
         keyEvent(0x28, L'\u00e9', 0, VK_OEM_7),
         scanKey(scan::Unknown)},
        {"a character beyond 16 bits: its first half",
         keyEvent(0, L'\xd83d', 0, VK_PACKET),
         scanKey(scan::Unknown)},
        // Events that carry no key.
        {"the second half", keyEvent(0, L'\xde00', 0, VK_PACKET), std::nullopt},
        {"a release", keyEvent(0x1E, L'a', 0, 'A', FALSE), std::nullopt},
        {"Shift alone", keyEvent(0x2A, 0, SHIFT_PRESSED, VK_SHIFT), std::nullopt},
        {"Ctrl alone", keyEvent(0x1D, 0, LEFT_CTRL_PRESSED, VK_CONTROL), std::nullopt},
        {"Alt alone", keyEvent(0x38, 0, LEFT_ALT_PRESSED, VK_MENU), std::nullopt},
        {"Caps Lock", keyEvent(0x3A, 0, CAPSLOCK_ON, VK_CAPITAL), std::nullopt},
        {"Num Lock", keyEvent(0x45, 0, NUMLOCK_ON, VK_NUMLOCK), std::nullopt},
        {"the Windows key", keyEvent(0x5B, 0, 0, VK_LWIN), std::nullopt},
    };
    for (const KeyCase& c : cases) {
        // Both sides go through describe, so a mismatch prints byte values or "no key", and the
        // case's name tells which row failed.
        EXPECT_EQ(describe(keyOfEvent(c.event)), describe(c.key)) << c.what;
    }
}

// The physical keys every edition's mapper runs (tests/support), as the
// console reports them: the set-1 scan code, the modifiers held, and the
// character of the keys that have one.
TEST(ConsoleRecords, PhysicalKeysAreThePcsKeys) {
    // The lookup below uses at(), which throws for a key without an entry, so a key added to the
    // shared list but not here cannot slip through with scan code 0.
    const std::map<PcKey, WORD> scanCodes = {
        {PcKey::F1, 0x3B},        {PcKey::F2, 0x3C},       {PcKey::F3, 0x3D},
        {PcKey::F4, 0x3E},        {PcKey::F5, 0x3F},       {PcKey::F6, 0x40},
        {PcKey::F7, 0x41},        {PcKey::F8, 0x42},       {PcKey::F9, 0x43},
        {PcKey::F10, 0x44},       {PcKey::F11, 0x57},      {PcKey::F12, 0x58},
        {PcKey::Home, 0x47},      {PcKey::Up, 0x48},       {PcKey::PageUp, 0x49},
        {PcKey::Left, 0x4B},      {PcKey::Right, 0x4D},    {PcKey::End, 0x4F},
        {PcKey::Down, 0x50},      {PcKey::PageDown, 0x51}, {PcKey::Insert, 0x52},
        {PcKey::Delete, 0x53},    {PcKey::Tab, 0x0F},      {PcKey::Enter, 0x1C},
        {PcKey::Backspace, 0x0E}, {PcKey::Escape, 0x01},
    };
    // Runs each shared key with each set of held modifiers; the expected result comes from
    // test_support, so the console's mapping is held to the same answers as the other mappers.
    for (const test_support::PhysicalKey& key : test_support::physicalKeys()) {
        for (const test_support::HeldModifiers& held : test_support::kHeldModifiers) {
            const KeyModifiers& with = held.held;
            // Stays 0 for keys that type nothing, such as the arrows and function keys, so that
            // keyOfEvent has to go by their scan code.
            wchar_t character = 0;
            // Ctrl changes the character of two keys: Enter gives LF instead of CR, and Backspace
            // gives DEL instead of BS. Shift and Alt leave the character as it is here.
            switch (key.key) {
                case PcKey::Tab: character = L'\t'; break;
                case PcKey::Enter: character = with.ctrl ? L'\n' : L'\r'; break;
                case PcKey::Backspace: character = with.ctrl ? L'\x7f' : L'\b'; break;
                case PcKey::Escape: character = L'\x1b'; break;
                default: break;
            }
            // Alt is the left one on purpose: right Alt with left Ctrl counts as AltGr, which
            // would turn the Ctrl+Alt combinations into typed characters.
            const DWORD state = (with.shift ? SHIFT_PRESSED : 0) |
                                (with.ctrl ? LEFT_CTRL_PRESSED : 0) |
                                (with.alt ? LEFT_ALT_PRESSED : 0);
            // No virtual key is passed, so it is 0 in each of these events: the scan code,
            // character and modifier state must be enough to tell the key.
            EXPECT_EQ(describe(keyOfEvent(keyEvent(scanCodes.at(key.key), character, state))),
                      describe(test_support::expectedKey(key, with)))
                << test_support::keyName(key, held);
        }
    }
}

// A held key may arrive as one event with a count, and 3 means three keys. A count of 0 is taken
// as 1, so that a press reported without a count is not lost.
TEST(ConsoleRecords, AHeldKeyCountsItsRepeats) {
    KEY_EVENT_RECORD event = keyEvent(0x1E, L'a', 0, 'A');
    event.wRepeatCount = 3;
    EXPECT_EQ(keyRepeats(event), 3);
    event.wRepeatCount = 0;
    EXPECT_EQ(keyRepeats(event), 1);
}

// ctrlCKeyRecord builds an input record for Ctrl+C, which must pass through keyOfEvent like a
// typed one and count once.
TEST(ConsoleRecords, TheFedCtrlCIsTheCtrlCKey) {
    const INPUT_RECORD record = ctrlCKeyRecord();
    // Event is a union whose KeyEvent member is meaningful only for this type, so a wrong type
    // ends the test before the member is read.
    ASSERT_EQ(record.EventType, KEY_EVENT);
    EXPECT_EQ(describe(keyOfEvent(record.Event.KeyEvent)), describe(charKey(ascii::CtrlC)));
    EXPECT_EQ(keyRepeats(record.Event.KeyEvent), 1);
}

// The foreground takes the low four bits and the background the three bits from 0x10 up. Colour 12
// on 6 is 6 * 16 + 12 = 0x6C: red and intensity in front, red and green behind.
TEST(ConsoleRecords, CellsKeepThePcColoursAsAttributes) {
    struct Case {
        Cell cell;
        WCHAR character;
        WORD attributes;
    };
    // The single-colour rows pin down the bit order: 1 is blue, 2 green, 4 red, and 8 adds
    // intensity. Colours 0xFF on 0xFF are cut to 15 on 7, which makes 7 * 16 + 15 = 0x7F.
    const Case cases[] = {
        {{'A', 7, 0}, L'A', FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE},
        {{'x', 0, 7}, L'x', BACKGROUND_RED | BACKGROUND_GREEN | BACKGROUND_BLUE},
        {{'1', 1, 0}, L'1', FOREGROUND_BLUE},
        {{'2', 2, 0}, L'2', FOREGROUND_GREEN},
        {{'3', 3, 0}, L'3', FOREGROUND_GREEN | FOREGROUND_BLUE},
        {{'4', 4, 0}, L'4', FOREGROUND_RED},
        {{'5', 5, 0}, L'5', FOREGROUND_RED | FOREGROUND_BLUE},
        {{'6', 6, 0}, L'6', FOREGROUND_RED | FOREGROUND_GREEN},
        {{'y', 14, 0}, L'y', FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY},
        {{'w', 15, 4}, L'w', 0x0F | BACKGROUND_RED},
        {{'b', 9, 1}, L'b', FOREGROUND_BLUE | FOREGROUND_INTENSITY | BACKGROUND_BLUE},
        {{' ', 0, 0}, L' ', 0},
        {{'~', 12, 6},
         L'~',
         FOREGROUND_RED | FOREGROUND_INTENSITY | BACKGROUND_RED | BACKGROUND_GREEN},
        // Out-of-range colours keep to their bits; never a blinking or intense background.
        {{'z', 0xFF, 0xFF}, L'z', 0x7F},
        // Characters a console could take for controls show as '?'.
        {{'\a', 7, 0}, L'?', 0x07},
        {{'\x1b', 7, 0}, L'?', 0x07},
        {{'\x7f', 7, 0}, L'?', 0x07},
        {{'\xe9', 7, 0}, L'?', 0x07},
    };
    for (const Case& c : cases) {
        const CHAR_INFO info = cellCharInfo(c.cell);
        // The colours are included because several cases show the same '?' and because control
        // characters may not be readable in the log.
        const std::string where = std::string("cell '") + c.cell.character + "' " +
                                  std::to_string(c.cell.foreground) + " on " +
                                  std::to_string(c.cell.background);
        EXPECT_EQ(info.Char.UnicodeChar, c.character) << where;
        EXPECT_EQ(info.Attributes, c.attributes) << where;
        // cellAttributes alone must agree with the attributes cellCharInfo puts in the record, so
        // that callers of either one get the same colours.
        EXPECT_EQ(cellAttributes(c.cell), c.attributes) << where;
    }
}

// Each shape has two forms that must agree: the console's cursor record with size and visibility,
// and an escape sequence that sets the cursor's style.
TEST(ConsoleRecords, CursorShapesAreSizesAndStyles) {
    struct Case {
        CursorShape shape;
        DWORD percent;
        BOOL visible;
        // Empty for Hidden, which is expressed by bVisible alone. The other two are the terminal
        // sequences for a blinking underline (3) and a blinking block (1); the space before the q
        // is part of the sequence.
        std::wstring_view style;
    };
    // Hidden and Underline share the size of 25, so visibility is what tells them apart. HalfBlock
    // is half the cell in the record but a full block as a style, since the style sequence has no
    // half block.
    const Case cases[] = {
        {CursorShape::Hidden, 25, FALSE, L""},
        {CursorShape::Underline, 25, TRUE, L"\x1b[3 q"},
        {CursorShape::HalfBlock, 50, TRUE, L"\x1b[1 q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.shape));
        const CONSOLE_CURSOR_INFO info = cursorInfo(c.shape);
        EXPECT_EQ(info.dwSize, c.percent);
        EXPECT_EQ(info.bVisible, c.visible);
        EXPECT_TRUE(cursorStyleSequence(c.shape) == c.style);
    }
}

}  // namespace
}  // namespace terminals::windows
