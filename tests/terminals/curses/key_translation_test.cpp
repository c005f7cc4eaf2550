#include "terminals/curses/key_translation.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace console {
namespace {

// Codes as tmux-256color's terminfo numbers its Ctrl+cursor keys; other
// terminals number them otherwise, which is why they are passed in.
constexpr KeyCodeScan kTmuxExtendedKeys[] = {
    {553, scan::CtrlLeft},
    {568, scan::CtrlRight},
    {538, scan::CtrlEnd},
    {543, scan::CtrlHome},
};

std::string describe(const std::optional<Key>& key) {
    if (!key) return "nothing";
    std::string text;
    for (const char c : *key) text += std::to_string(static_cast<unsigned char>(c)) + " ";
    return text;
}

struct KeyCase {
    const char* name;
    int code;
    std::optional<Key> expected;
};

const KeyCase kKeyCases[] = {
    // Ordinary bytes are their own one-character keys.
    {"letter a", 'a', charKey('a')},
    {"letter Y", 'Y', charKey('Y')},
    {"blank", ' ', charKey(' ')},
    {"tilde", '~', charKey('~')},
    {"Ctrl+A", 1, charKey(1)},
    {"Ctrl+C", 3, charKey(3)},
    {"Ctrl+H", 8, charKey(ascii::Backspace)},
    {"Tab", 9, charKey(ascii::Tab)},
    {"Ctrl+J", 10, charKey(ascii::LineFeed)},
    {"Enter under nonl", 13, charKey(ascii::Enter)},
    {"Esc", 27, charKey(ascii::Escape)},
    {"Ctrl+backslash", 28, charKey(ascii::CtrlBackslash)},
    {"Ctrl+right bracket", 29, charKey(ascii::CtrlRightBracket)},
    {"byte 128", 128, charKey(static_cast<char>(128))},
    {"byte 255", 255, charKey(static_cast<char>(255))},
    // Keys with a character that curses reports by code.
    {"DEL as sent for Backspace", 127, charKey(ascii::Backspace)},
    {"KEY_BACKSPACE", KEY_BACKSPACE, charKey(ascii::Backspace)},
    {"KEY_ENTER", KEY_ENTER, charKey(ascii::Enter)},
    {"KEY_SUSPEND, Ctrl+Z under TERM=linux", KEY_SUSPEND, charKey(ascii::CtrlZ)},
    {"Ctrl+Space gives NUL", 0, scanKey(scan::Nul)},
    // Keys without a character: PC scan codes.
    {"F1", KEY_F(1), scanKey(59)},
    {"F2", KEY_F(2), scanKey(60)},
    {"F5", KEY_F(5), scanKey(63)},
    {"F9", KEY_F(9), scanKey(67)},
    {"F10", KEY_F(10), scanKey(68)},
    {"F11", KEY_F(11), scanKey(133)},
    {"F12", KEY_F(12), scanKey(134)},
    {"Home", KEY_HOME, scanKey(scan::Home)},
    {"Up", KEY_UP, scanKey(scan::Up)},
    {"PgUp", KEY_PPAGE, scanKey(scan::PageUp)},
    {"Left", KEY_LEFT, scanKey(scan::Left)},
    {"Right", KEY_RIGHT, scanKey(scan::Right)},
    {"End", KEY_END, scanKey(scan::End)},
    {"Down", KEY_DOWN, scanKey(scan::Down)},
    {"PgDn", KEY_NPAGE, scanKey(scan::PageDown)},
    {"Ins", KEY_IC, scanKey(scan::Insert)},
    {"Del", KEY_DC, scanKey(scan::Delete)},
    {"keypad upper left", KEY_A1, scanKey(scan::Home)},
    {"keypad upper right", KEY_A3, scanKey(scan::PageUp)},
    {"keypad lower left", KEY_C1, scanKey(scan::End)},
    {"keypad lower right", KEY_C3, scanKey(scan::PageDown)},
    {"Shift+Left", KEY_SLEFT, scanKey(scan::Left)},
    {"Shift+Del", KEY_SDC, scanKey(scan::Delete)},
    {"Shift+Tab", KEY_BTAB, scanKey(15)},
    // The extended keys, by the codes looked up at start-up.
    {"Ctrl+Left", 553, scanKey(scan::CtrlLeft)},
    {"Ctrl+Right", 568, scanKey(scan::CtrlRight)},
    {"Ctrl+End", 538, scanKey(scan::CtrlEnd)},
    {"Ctrl+Home", 543, scanKey(scan::CtrlHome)},
    // Keys the PC keyboard has no match for.
    {"F13", KEY_F(13), scanKey(scan::Unknown)},
    {"keypad centre", KEY_B2, scanKey(scan::Unknown)},
    {"an extended code not looked up", 560, scanKey(scan::Unknown)},
    // Events that are no key press.
    {"ERR", ERR, std::nullopt},
    {"resize", KEY_RESIZE, std::nullopt},
    {"mouse", KEY_MOUSE, std::nullopt},
};

TEST(KeyTranslation, CodesGiveThePcKeyTexts) {
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(describe(translateKey(c.code, kTmuxExtendedKeys)), describe(c.expected))
            << c.name << " (code " << c.code << ")";
    }
}

TEST(KeyTranslation, ExtendedCodesMeanNothingWhereTheTerminalHasNone) {
    for (const KeyCodeScan& key : kTmuxExtendedKeys) {
        EXPECT_EQ(describe(translateKey(key.code)), describe(scanKey(scan::Unknown)))
            << "code " << key.code;
    }
}

// Other terminals number the extended keys otherwise (xterm-256color: 550,
// 565, 535, 540); the codes passed in decide, whatever they are.
TEST(KeyTranslation, ExtendedCodesComeFromTheLookUp) {
    const std::vector<KeyCodeScan> xterm = {{550, scan::CtrlLeft}, {565, scan::CtrlRight}};
    EXPECT_EQ(describe(translateKey(550, xterm)), describe(scanKey(scan::CtrlLeft)));
    EXPECT_EQ(describe(translateKey(565, xterm)), describe(scanKey(scan::CtrlRight)));
    EXPECT_EQ(describe(translateKey(553, xterm)), describe(scanKey(scan::Unknown)));
}

// Every byte is a key of its own; only DEL and NUL change.
TEST(KeyTranslation, EveryByteIsOneKey) {
    for (int code = 1; code <= 255; ++code) {
        const std::optional<Key> key = translateKey(code);
        ASSERT_TRUE(key.has_value()) << "byte " << code;
        ASSERT_EQ(key->size(), 1u) << "byte " << code;
        if (code != 127) {
            EXPECT_EQ(static_cast<unsigned char>((*key)[0]), code) << "byte " << code;
        }
    }
}

// The unmodified keys' sequences, each with the code curses is taught for
// it: both cursor-key modes, the vt220's Home and End, and the keypad in
// application mode; every sequence once.
struct PlainKeyCase {
    const char* name;
    std::string sequence;
    int code;
};

const PlainKeyCase kPlainKeyCases[] = {
    {"Up, normal mode", "\033[A", KEY_UP},
    {"Up, application mode", "\033OA", KEY_UP},
    {"Home, normal mode", "\033[H", KEY_HOME},
    {"End, application mode", "\033OF", KEY_END},
    {"Home, vt220", "\033[1~", KEY_HOME},
    {"End, vt220", "\033[4~", KEY_END},
    {"Ins", "\033[2~", KEY_IC},
    {"PgDn", "\033[6~", KEY_NPAGE},
    {"F1", "\033OP", KEY_F(1)},
    {"F4", "\033OS", KEY_F(4)},
    {"F5", "\033[15~", KEY_F(5)},
    {"F12", "\033[24~", KEY_F(12)},
    {"keypad Enter", "\033OM", KEY_ENTER},
    {"keypad *", "\033Oj", '*'},
    {"keypad =", "\033OX", '='},
    {"keypad 7", "\033Ow", KEY_A1},
    {"keypad 5", "\033Ou", KEY_B2},
    {"keypad 5, another form", "\033OE", KEY_B2},
    {"keypad Del", "\033On", KEY_DC},
};

TEST(XtermPlainKeys, EachStandsForItsKey) {
    const std::vector<XtermKeySequence> keys = xtermPlainKeys();
    for (const PlainKeyCase& c : kPlainKeyCases) {
        const auto found = std::find_if(keys.begin(), keys.end(), [&](const XtermKeySequence& key) {
            return key.sequence == c.sequence;
        });
        ASSERT_NE(found, keys.end()) << c.name << " is not among the sequences";
        EXPECT_EQ(found->code, c.code) << c.name;
    }
    std::set<std::string> sequences;
    for (const XtermKeySequence& key : keys) sequences.insert(key.sequence);
    EXPECT_EQ(sequences.size(), keys.size()) << "a sequence given twice";
    // F1-F4 are sent in SS3 form only: "ESC [ P" is no key.
    EXPECT_EQ(sequences.count("\033[P"), 0u);
}

}  // namespace
}  // namespace console
