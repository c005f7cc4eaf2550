// The terminal's bytes and the times they came, read as keys: one key for
// each key pressed, however its bytes are split, and a key begun kept until
// the escape delay has passed since its last byte.

#include "terminals/curses/key_reader.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tests/support/physical_keys.hpp"

namespace terminals::curses {

using namespace console;
namespace {

using Time = KeyReader::Time;
constexpr Time kDelay = KeyReader::kEscapeDelay;

std::string describe(const std::vector<Key>& keys) {
    std::string text;
    for (const Key& key : keys) {
        text += "[";
        for (std::size_t i = 0; i < key.size(); ++i) {
            text += (i > 0 ? " " : "") + std::to_string(static_cast<unsigned char>(key[i]));
        }
        text += "]";
    }
    return text;
}

std::vector<Key> drain(KeyReader& reader, Time now) {
    std::vector<Key> keys;
    while (std::optional<Key> key = reader.next(now)) keys.push_back(*key);
    return keys;
}

const Key kNoMeaning = keyWithoutMeaning();
const Key kEsc = charKey(ascii::Escape);

// The reader puts characters together under LC_CTYPE; the programs set it
// from the environment, here it is a UTF-8 one.
class KeyReading : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = std::setlocale(LC_CTYPE, nullptr);
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "no C.UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, before_.c_str()); }

private:
    std::string before_;
};

// Bytes that all came at once, and the keys they are once nothing more comes.
struct WholeCase {
    const char* name;
    std::string bytes;
    std::vector<Key> expected;
};

const std::vector<WholeCase>& wholeCases() {
    static const std::vector<WholeCase> cases = {
        // Plain bytes are their own keys.
        {"letters", "ab", {charKey('a'), charKey('b')}},
        {"Ctrl+C", "\x03", {charKey(3)}},
        {"DEL for Backspace", "\x7f", {charKey(ascii::Backspace)}},
        {"Ctrl+H", "\x08", {charKey(ascii::Backspace)}},
        {"Enter", "\r", {charKey(ascii::Enter)}},
        {"Ctrl+J", "\n", {charKey(ascii::LineFeed)}},
        {"Ctrl+Space gives NUL", std::string(1, '\0'), {scanKey(scan::Nul)}},
        // A character beyond ASCII is one key, whatever its length.
        {"e acute", "\xC3\xA9", {kNoMeaning}},
        {"euro sign", "\xE2\x82\xAC", {kNoMeaning}},
        {"an emoji", "\xF0\x9F\x98\x80", {kNoMeaning}},
        {"e acute between letters", "a\xC3\xA9z", {charKey('a'), kNoMeaning, charKey('z')}},
        // Stray bytes are a key each and swallow nothing after them.
        {"a byte that starts nothing",
         "\xFF"
         "ab",
         {kNoMeaning, charKey('a'), charKey('b')}},
        {"a lone continuation byte",
         "\x80"
         "a",
         {kNoMeaning, charKey('a')}},
        {"a character cut by a letter",
         "\xC3"
         "A",
         {kNoMeaning, charKey('A')}},
        {"a character cut by the end", "\xE2\x82", {kNoMeaning}},
        {"a character cut by an escape sequence", "\xE2\x82\x1b[99~", {kNoMeaning, kNoMeaning}},
        // Esc alone, once nothing more came.
        {"Esc", "\x1b", {kEsc}},
        {"Esc twice", "\x1b\x1b", {kEsc, kEsc}},
        {"Esc typed ahead of F1", "\x1b\x1bOP", {kEsc, scanKey(scan::F1)}},
        {"Esc read with Ctrl+C: the break stays a break",
         "\x1b\x03",
         {kEsc, charKey(ascii::CtrlC)}},
        // Alt and a key: one key, the line kept.
        {"Alt+B",
         "\x1b"
         "b",
         {kNoMeaning}},
        {"Alt+B then c",
         "\x1b"
         "bc",
         {kNoMeaning, charKey('c')}},
        {"Alt+Enter", "\x1b\r", {scanKey(28)}},
        {"Alt+Backspace", "\x1b\x7f", {scanKey(14)}},
        {"Alt+Tab", "\x1b\t", {scanKey(165)}},
        {"Alt+digit",
         "\x1b"
         "5",
         {kNoMeaning}},
        {"Alt+Space", "\x1b ", {kNoMeaning}},
        {"Alt+e acute",
         "\x1b\xC3\xA9"
         "a",
         {kNoMeaning, charKey('a')}},
        {"Alt and a stray byte",
         "\x1b\xFF"
         "a",
         {kNoMeaning, charKey('a')}},
        {"Alt and a character cut short",
         "\x1b\xC3"
         "a",
         {kNoMeaning, charKey('a')}},
        // The xterm forms, plain and modified (the modifier 1 + Shift 1 +
        // Alt 2 + Ctrl 4), as tmux sends them whatever TERM says.
        {"Up, normal mode", "\x1b[A", {scanKey(scan::Up)}},
        {"Up, application mode", "\x1bOA", {scanKey(scan::Up)}},
        {"Home, vt220", "\x1b[1~", {scanKey(scan::Home)}},
        {"End, vt220", "\x1b[4~", {scanKey(scan::End)}},
        {"Home, rxvt", "\x1b[7~", {scanKey(scan::Home)}},
        {"PgDn", "\x1b[6~", {scanKey(scan::PageDown)}},
        {"F1", "\x1bOP", {scanKey(scan::F1)}},
        {"F4, old xterm", "\x1b[14~", {scanKey(scan::F1 + 3)}},
        {"F5", "\x1b[15~", {scanKey(scan::F1 + 4)}},
        {"F12", "\x1b[24~", {scanKey(scan::F12)}},
        {"Shift+Tab", "\x1b[Z", {scanKey(scan::ShiftTab)}},
        {"Shift+Left", "\x1b[1;2D", {scanKey(scan::Left)}},
        {"Shift+Del", "\x1b[3;2~", {scanKey(scan::Delete)}},
        {"Ctrl+Left", "\x1b[1;5D", {scanKey(scan::CtrlLeft)}},
        {"Ctrl+End", "\x1b[1;5F", {scanKey(scan::CtrlEnd)}},
        {"Ctrl+Shift+Left", "\x1b[1;6D", {scanKey(scan::CtrlLeft)}},
        {"Ctrl+Up", "\x1b[1;5A", {scanKey(141)}},
        {"Alt+Left", "\x1b[1;3D", {scanKey(155)}},
        {"Shift+Alt+Ctrl+End", "\x1b[1;8F", {scanKey(159)}},
        {"Shift+F1", "\x1b[1;2P", {scanKey(84)}},
        {"Shift+F1, SS3 form", "\x1bO2P", {scanKey(84)}},
        {"Shift+F5", "\x1b[15;2~", {scanKey(88)}},
        {"Ctrl+F4", "\x1b[1;5S", {scanKey(97)}},
        {"Alt+F10", "\x1b[21;3~", {scanKey(113)}},
        {"Ctrl+F12", "\x1b[24;5~", {scanKey(138)}},
        {"Meta+Left", "\x1b[1;9D", {kNoMeaning}},
        // The keypad in application mode.
        {"keypad Enter", "\x1bOM", {charKey(ascii::Enter)}},
        {"keypad *", "\x1bOj", {charKey('*')}},
        {"keypad =", "\x1bOX", {charKey('=')}},
        {"keypad 7", "\x1bOw", {scanKey(scan::Home)}},
        {"keypad 5", "\x1bOu", {kNoMeaning}},
        {"keypad 5, another form", "\x1bOE", {kNoMeaning}},
        {"keypad Del", "\x1bOn", {scanKey(scan::Delete)}},
        // Escape sequences of no key.
        {"CSI with an unknown number", "\x1b[99~", {kNoMeaning}},
        {"CSI with parameters",
         "\x1b[1;3B"
         "x",
         {scanKey(160), charKey('x')}},
        {"CSI with too many parameters", "\x1b[1;2;3A", {kNoMeaning}},
        {"CSI with a number before a letter", "\x1b[2A", {kNoMeaning}},
        {"CSI with an intermediate", "\x1b[2 q", {kNoMeaning}},
        {"CSI without parameters", "\x1b[I", {kNoMeaning}},
        {"CSI with private parameters", "\x1b[?1;2c", {kNoMeaning}},
        {"bracketed paste",
         "\x1b[200~hi\x1b[201~",
         {kNoMeaning, charKey('h'), charKey('i'), kNoMeaning}},
        {"SS3 unknown",
         "\x1bOz"
         "a",
         {kNoMeaning, charKey('a')}},
        {"SS3 with an intermediate",
         "\x1bO!"
         "a",
         {kNoMeaning, charKey('a')}},
        {"Alt+[ (ESC [ alone)", "\x1b[", {kNoMeaning}},
        {"Alt+O (ESC O alone)", "\x1bO", {kNoMeaning}},
        {"CSI cut short by Esc", "\x1b[1\x1b", {kNoMeaning, kEsc}},
        {"CSI cut short by Enter", "\x1b[1\r", {kNoMeaning, charKey(ascii::Enter)}},
        {"CSI cut short by a character", "\x1b[1\xC3\xA9", {kNoMeaning, kNoMeaning}},
        {"an enormous parameter", "\x1b[99999999999999999999~", {kNoMeaning}},
    };
    return cases;
}

TEST_F(KeyReading, OneKeyForEachKeyPressed) {
    for (const WholeCase& c : wholeCases()) {
        KeyReader reader;
        reader.add(c.bytes, Time{0});
        std::vector<Key> keys = drain(reader, Time{0});
        for (const Key& key : drain(reader, kDelay)) keys.push_back(key);
        EXPECT_EQ(describe(keys), describe(c.expected)) << c.name;
        EXPECT_FALSE(reader.deadline()) << c.name << ": something is left begun";
    }
}

// However the bytes are split, with gaps shorter than the delay, the keys
// are those of the bytes read at once; asked between the pieces, the reader
// gives only keys that are whole.
TEST_F(KeyReading, ASplitWithinTheDelayChangesNothing) {
    for (const WholeCase& c : wholeCases()) {
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            KeyReader reader;
            reader.add(c.bytes.substr(0, cut), Time{100});
            std::vector<Key> keys = drain(reader, Time{100} + kDelay - Time{1});
            reader.add(c.bytes.substr(cut), Time{100} + kDelay - Time{1});
            for (const Key& key : drain(reader, Time{100} + kDelay - Time{1})) keys.push_back(key);
            for (const Key& key : drain(reader, Time{1000})) keys.push_back(key);
            EXPECT_EQ(describe(keys), describe(c.expected)) << c.name << ", cut after byte " << cut;
        }
    }
}

// Rows of (milliseconds, bytes that came then, keys the reader gives then).
// The terminal asks for its next key at the deadline of a key begun, poll or
// wait (CursesKeys in curses_terminal_test.cpp).
struct Row {
    int ms;
    std::string bytes;
    std::vector<Key> keys;
};
struct TimedCase {
    const char* name;
    std::vector<Row> rows;
};

const TimedCase kTimedCases[] = {
    {"a lone Esc goes on once the delay has passed", {{0, "\x1b", {}}, {25, "", {kEsc}}}},
    {"Esc and [C 10 ms later are Right",
     {{0, "\x1b", {}}, {5, "", {}}, {10, "[C", {scanKey(scan::Right)}}}},
    {"the delay counts from the last byte",
     {{0, "\x1b", {}}, {20, "[1", {}}, {40, "", {}}, {44, "5~", {scanKey(scan::F1 + 4)}}}},
    {"F5 split as ESC [ 1 and 5~", {{0, "\x1b[1", {}}, {15, "5~", {scanKey(scan::F1 + 4)}}}},
    {"a sequence cut short by the delay is one key, what follows is new",
     {{0, "\x1b[1;", {}}, {30, "", {kNoMeaning}}, {31, "5", {charKey('5')}}}},
    {"Esc, asked for after the delay, then a letter",
     {{0, "\x1b", {}}, {30, "", {kEsc}}, {40, "b", {charKey('b')}}}},
    // The time of a byte is the time it is read: the program reads all that
    // came before it looks at the time, so bytes read with a key begun are
    // its rest, however late the program came to read them.
    {"Esc, and [C read 40 ms later without a look between",
     {{0, "\x1b", {}}, {40, "[C", {scanKey(scan::Right)}}}},
    {"Esc, then a letter within it is Alt and the letter",
     {{0, "\x1b", {}}, {10, "b", {kNoMeaning}}}},
    {"a character split across reads",
     {{0, "\xE2\x82", {}},
      {10,
       "\xAC"
       "a",
       {kNoMeaning, charKey('a')}}}},
    {"a character cut short by the delay", {{0, "\xC3", {}}, {25, "", {kNoMeaning}}}},
    {"whole keys before a key begun come at once",
     {{0, "ab\x1b", {charKey('a'), charKey('b')}}, {25, "", {kEsc}}}},
};

TEST_F(KeyReading, AKeyBegunWaitsOutTheDelayFromItsLastByte) {
    for (const TimedCase& c : kTimedCases) {
        KeyReader reader;
        for (const Row& row : c.rows) {
            reader.add(row.bytes, Time{row.ms});
            EXPECT_EQ(describe(drain(reader, Time{row.ms})), describe(row.keys))
                << c.name << ", at " << row.ms << " ms";
        }
        EXPECT_EQ(describe(drain(reader, Time{10000})), "") << c.name << ": keys left over";
    }
}

// The deadline a wait sleeps until: none while nothing is begun or a key is
// whole, else the delay after the key's last byte.
TEST_F(KeyReading, TheDeadlineIsTheDelayAfterTheLastByte) {
    KeyReader reader;
    EXPECT_FALSE(reader.deadline());
    reader.add("\x1b", Time{100});
    EXPECT_EQ(reader.deadline(), Time{100} + kDelay);
    reader.add("[", Time{110});
    EXPECT_EQ(reader.deadline(), Time{110} + kDelay);
    EXPECT_FALSE(reader.holdsWholeKey());
    reader.add("A", Time{120});
    EXPECT_FALSE(reader.deadline());
    EXPECT_TRUE(reader.holdsWholeKey());
    EXPECT_TRUE(reader.hasKey(Time{120}));
    reader.reset();
    EXPECT_FALSE(reader.holdsWholeKey());
    EXPECT_EQ(describe(drain(reader, Time{1000})), "");
}

// The terminal's own sequences come first: the linux console's F1 is
// "ESC [ [ A", which the xterm forms would read as a key without a meaning
// and an A.
TEST_F(KeyReading, TheEntrysSequencesComeFirst) {
    const std::vector<KeySequence> linux = {
        {"\x1b[[A", scanKey(scan::F1)},
        {"\x1b[1~", scanKey(scan::Home)},
        {"\x1b[[", scanKey(scan::F12)},   // a prefix of the first: taken as soon as whole
        {"\x1b[1~", scanKey(scan::End)},  // a second key for a sequence: the first stays
        {"\x08", scanKey(scan::Left)},    // single bytes are read by the rules
        {"", scanKey(scan::Up)},
    };
    struct EntryCase {
        std::string bytes;
        std::vector<Key> expected;
    };
    const EntryCase cases[] = {
        {"\x1b[1~", {scanKey(scan::Home)}},
        {"\x1b[[", {scanKey(scan::F12)}},
        {"\x1b[[A", {scanKey(scan::F12), charKey('A')}},
        {"\x08", {charKey(ascii::Backspace)}},
        {"\x1b[A", {scanKey(scan::Up)}},
    };
    for (const EntryCase& c : cases) {
        KeyReader reader(linux);
        reader.add(c.bytes, Time{0});
        EXPECT_EQ(describe(drain(reader, Time{1000})), describe(c.expected)) << describe({c.bytes});
    }
    // A begun sequence of the entry waits for its rest.
    KeyReader reader({{"\x1b[[A", scanKey(scan::F1)}});
    reader.add("\x1b[[", Time{0});
    EXPECT_EQ(describe(drain(reader, Time{10})), "");
    reader.add("A", Time{20});
    EXPECT_EQ(describe(drain(reader, Time{20})), describe({scanKey(scan::F1)}));
}

// The entry's capabilities by name: plain keys, the shifted ones, ncurses'
// modified ones (kLFT5 is Ctrl+Left), and nothing for a name it lacks.
TEST_F(KeyReading, TheEntrysCapabilitiesNameTheirKeys) {
    const std::map<std::string, const char*> entry = {
        {"kcuu1", "\x1bOA"},
        {"kf1", "\x1bOP"},
        {"kf12", "\x1b[24~"},
        {"kLFT5", "\x1b[1;5D"},
        {"kRIT", "\x1b[c"},
        {"kDC7", "\x1b[3;7~"},
        {"kcbt", "\x1b[Z"},
        {"kf13", "\x1b[1;2P"},
    };
    std::vector<KeySequence> sequences =
        keySequencesOfEntry([&](const std::string& name) -> const char* {
            const auto found = entry.find(name);
            return found == entry.end() ? nullptr : found->second;
        });
    std::map<std::string, Key> keys;
    for (const KeySequence& sequence : sequences) keys[sequence.bytes] = sequence.key;
    const std::map<std::string, Key> expected = {
        {"\x1bOA", scanKey(scan::Up)},
        {"\x1bOP", scanKey(scan::F1)},
        {"\x1b[24~", scanKey(scan::F12)},
        {"\x1b[1;5D", scanKey(scan::CtrlLeft)},
        {"\x1b[c", scanKey(scan::Right)},
        {"\x1b[3;7~", scanKey(163)},
        {"\x1b[Z", scanKey(scan::ShiftTab)},
    };
    EXPECT_EQ(keys, expected);
}

// What xterm (and tmux, whatever TERM says) sends for a physical key held
// with modifiers, keypad transmit on; nothing where it sends the same as for
// another key: Ctrl+Tab is Tab, Ctrl+Enter is Enter, Alt+Esc is Esc twice.
std::optional<std::string> xtermBytes(PcKey key, KeyModifiers held) {
    const int modifier = 1 + (held.shift ? 1 : 0) + (held.alt ? 2 : 0) + (held.ctrl ? 4 : 0);
    const std::string alt = held.alt ? "\x1b" : "";
    const auto letterForm = [modifier](char letter) {
        return modifier == 1 ? std::string("\x1bO") + letter
                             : "\x1b[1;" + std::to_string(modifier) + letter;
    };
    const auto tildeForm = [modifier](int number) {
        return "\x1b[" + std::to_string(number) +
               (modifier == 1 ? "" : ";" + std::to_string(modifier)) + "~";
    };
    switch (key) {
        case PcKey::F1: return letterForm('P');
        case PcKey::F2: return letterForm('Q');
        case PcKey::F3: return letterForm('R');
        case PcKey::F4: return letterForm('S');
        case PcKey::F5: return tildeForm(15);
        case PcKey::F6: return tildeForm(17);
        case PcKey::F7: return tildeForm(18);
        case PcKey::F8: return tildeForm(19);
        case PcKey::F9: return tildeForm(20);
        case PcKey::F10: return tildeForm(21);
        case PcKey::F11: return tildeForm(23);
        case PcKey::F12: return tildeForm(24);
        case PcKey::Up: return letterForm('A');
        case PcKey::Down: return letterForm('B');
        case PcKey::Right: return letterForm('C');
        case PcKey::Left: return letterForm('D');
        case PcKey::Home: return letterForm('H');
        case PcKey::End: return letterForm('F');
        case PcKey::Insert: return tildeForm(2);
        case PcKey::Delete: return tildeForm(3);
        case PcKey::PageUp: return tildeForm(5);
        case PcKey::PageDown: return tildeForm(6);
        case PcKey::Tab:
            if (held.ctrl || (held.shift && held.alt)) return std::nullopt;
            return held.shift ? "\x1b[Z" : alt + "\t";
        case PcKey::Enter:
            if (held.ctrl && !held.alt) return std::nullopt;
            return alt + "\r";
        case PcKey::Backspace: return alt + (held.ctrl && !held.alt ? "\x08" : "\x7f");
        case PcKey::Escape:
            if (held.alt) return std::nullopt;
            return "\x1b";
    }
    return std::nullopt;
}

// The physical keys every edition's mapper runs (tests/support).
TEST_F(KeyReading, PhysicalKeysAreThePcsKeys) {
    for (const test_support::PhysicalKey& key : test_support::physicalKeys()) {
        for (const test_support::HeldModifiers& held : test_support::kHeldModifiers) {
            const std::optional<std::string> bytes = xtermBytes(key.key, held.held);
            if (!bytes) continue;
            KeyReader reader;
            reader.add(*bytes, Time{0});
            std::vector<Key> keys = drain(reader, Time{0});
            for (const Key& later : drain(reader, kDelay)) keys.push_back(later);
            EXPECT_EQ(describe(keys), describe({test_support::expectedKey(key, held.held)}))
                << test_support::keyName(key, held);
        }
    }
}

// Every printable character pasted types itself.
TEST_F(KeyReading, PrintableCharactersComeThroughAsTyped) {
    std::string text;
    std::vector<Key> expected;
    for (char c = 32; c <= 126; ++c) {
        text += c;
        expected.push_back(charKey(c));
    }
    KeyReader reader;
    reader.add(text, Time{0});
    EXPECT_EQ(describe(drain(reader, Time{0})), describe(expected));
}

// In the C locale every byte is a character of its own: é is two keys,
// each refused.
TEST(KeyReadingInTheCLocale, EachByteIsAKey) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    KeyReader reader;
    reader.add(
        "\xC3\xA9"
        "a",
        Time{0});
    EXPECT_EQ(describe(drain(reader, Time{0})), describe({kNoMeaning, kNoMeaning, charKey('a')}));
    std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace terminals::curses
