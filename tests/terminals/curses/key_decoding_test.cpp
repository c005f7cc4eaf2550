// The bytes and key codes curses reads, turned into one key per key pressed:
// characters beyond ASCII, Alt and a key, and escape sequences curses does
// not know are one key without a meaning each, never Esc and characters.

#include "terminals/curses/key_decoding.hpp"

#include <curses.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace console {
namespace {

// Bytes, key codes and pauses written as one list.
struct Piece {
    Piece(const char* bytes) : text(bytes) {}  // NOLINT: a list of pieces reads as the input
    Piece(KeyInput input) : input(input) {}    // NOLINT
    std::string_view text;
    KeyInput input{KeyInput::Kind::Pause, 0};
};

std::vector<KeyInput> inputOf(std::initializer_list<Piece> pieces) {
    std::vector<KeyInput> inputs;
    for (const Piece& piece : pieces) {
        if (piece.text.empty()) {
            inputs.push_back(piece.input);
            continue;
        }
        for (const char c : piece.text) inputs.push_back(byteInput(static_cast<unsigned char>(c)));
    }
    return inputs;
}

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

const Key kNoMeaning = keyWithoutMeaning();
const Key kEsc = charKey(ascii::Escape);

// The decoder reads characters under LC_CTYPE; the programs set it from the
// environment, here it is a UTF-8 one.
class KeyDecoding : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = std::setlocale(LC_CTYPE, nullptr);
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "no C.UTF-8 locale";
    }
    void TearDown() override { std::setlocale(LC_CTYPE, before_.c_str()); }

private:
    std::string before_;
};

struct DecodingCase {
    const char* name;
    std::vector<KeyInput> input;
    std::vector<Key> expected;
};

const std::vector<DecodingCase>& decodingCases() {
    static const std::vector<DecodingCase> cases = {
        // Plain bytes are their own keys, as curses' codes are.
        {"letters", inputOf({"ab"}), {charKey('a'), charKey('b')}},
        {"Ctrl+C", inputOf({"\x03"}), {charKey(3)}},
        {"DEL for Backspace", inputOf({"\x7f"}), {charKey(ascii::Backspace)}},
        {"Enter", inputOf({"\r"}), {charKey(ascii::Enter)}},
        // A character beyond ASCII is one key, whatever its length.
        {"e acute", inputOf({"\xC3\xA9"}), {kNoMeaning}},
        {"euro sign", inputOf({"\xE2\x82\xAC"}), {kNoMeaning}},
        {"an emoji", inputOf({"\xF0\x9F\x98\x80"}), {kNoMeaning}},
        {"e acute between letters",
         inputOf({"a\xC3\xA9z"}),
         {charKey('a'), kNoMeaning, charKey('z')}},
        // Stray bytes are a key each and swallow nothing after them.
        {"a byte that starts nothing",
         inputOf({"\xFF"
                  "ab"}),
         {kNoMeaning, charKey('a'), charKey('b')}},
        {"a lone continuation byte",
         inputOf({"\x80"
                  "a"}),
         {kNoMeaning, charKey('a')}},
        {"a character cut by a letter",
         inputOf({"\xC3"
                  "A"}),
         {kNoMeaning, charKey('A')}},
        {"a character cut by the end", inputOf({"\xE2\x82"}), {kNoMeaning}},
        {"a character cut by an escape sequence",
         inputOf({"\xE2\x82\x1b[99~"}),
         {kNoMeaning, kNoMeaning}},
        {"a character cut by a key code",
         inputOf({"\xC3", keyCodeInput(KEY_LEFT)}),
         {kNoMeaning, scanKey(scan::Left)}},
        // Esc alone, by the pause after it.
        {"Esc", inputOf({"\x1b"}), {kEsc}},
        {"Esc, pause, letter", inputOf({"\x1b", kPause, "b"}), {kEsc, charKey('b')}},
        {"Esc twice", inputOf({"\x1b\x1b"}), {kEsc, kEsc}},
        {"Esc typed ahead of F1",
         inputOf({"\x1b", keyCodeInput(KEY_F(1))}),
         {kEsc, scanKey(scan::F1)}},
        // Alt and a key: one key, the line kept.
        {"Alt+B",
         inputOf({"\x1b"
                  "b"}),
         {kNoMeaning}},
        {"Alt+B then c",
         inputOf({"\x1b"
                  "bc"}),
         {kNoMeaning, charKey('c')}},
        {"Alt+Enter", inputOf({"\x1b\r"}), {kNoMeaning}},
        {"Alt+Backspace", inputOf({"\x1b\x7f"}), {kNoMeaning}},
        {"Alt+digit",
         inputOf({"\x1b"
                  "5"}),
         {kNoMeaning}},
        {"Alt+Space", inputOf({"\x1b "}), {kNoMeaning}},
        {"Alt+e acute",
         inputOf({"\x1b\xC3\xA9"
                  "a"}),
         {kNoMeaning, charKey('a')}},
        {"Alt and a stray byte",
         inputOf({"\x1b\xFF"
                  "a"}),
         {kNoMeaning, charKey('a')}},
        {"Alt and a character cut short",
         inputOf({"\x1b\xC3"
                  "a"}),
         {kNoMeaning, charKey('a')}},
        // Escape sequences curses does not know.
        {"CSI with a number", inputOf({"\x1b[99~"}), {kNoMeaning}},
        {"CSI with parameters",
         inputOf({"\x1b[1;3B"
                  "x"}),
         {kNoMeaning, charKey('x')}},
        {"CSI with an intermediate", inputOf({"\x1b[2 q"}), {kNoMeaning}},
        {"CSI without parameters", inputOf({"\x1b[I"}), {kNoMeaning}},
        {"CSI with private parameters", inputOf({"\x1b[?1;2c"}), {kNoMeaning}},
        {"bracketed paste",
         inputOf({"\x1b[200~hi\x1b[201~"}),
         {kNoMeaning, charKey('h'), charKey('i'), kNoMeaning}},
        {"SS3 with a parameter", inputOf({"\x1bO2P"}), {kNoMeaning}},
        {"SS3 unknown",
         inputOf({"\x1bOz"
                  "a"}),
         {kNoMeaning, charKey('a')}},
        {"Alt+[ (ESC [ alone)", inputOf({"\x1b["}), {kNoMeaning}},
        {"Alt+O (ESC O alone)", inputOf({"\x1bO"}), {kNoMeaning}},
        {"CSI cut short by a pause", inputOf({"\x1b[1;", kPause, "5"}), {kNoMeaning, charKey('5')}},
        {"CSI cut short by Esc", inputOf({"\x1b[1\x1b"}), {kNoMeaning, kEsc}},
        {"CSI cut short by Enter", inputOf({"\x1b[1\r"}), {kNoMeaning, charKey(ascii::Enter)}},
        {"CSI cut short by a key code",
         inputOf({"\x1b[", keyCodeInput(KEY_UP)}),
         {kNoMeaning, scanKey(scan::Up)}},
        {"CSI cut short by a character", inputOf({"\x1b[1\xC3\xA9"}), {kNoMeaning, kNoMeaning}},
        // Key codes go through the curses translation.
        {"Left", inputOf({keyCodeInput(KEY_LEFT)}), {scanKey(scan::Left)}},
        {"a code without a meaning", inputOf({keyCodeInput(KEY_F(20))}), {kNoMeaning}},
        {"a resize is no key", inputOf({keyCodeInput(KEY_RESIZE)}), {}},
    };
    return cases;
}

TEST_F(KeyDecoding, OneKeyForEachKeyPressed) {
    for (const DecodingCase& c : decodingCases()) {
        EXPECT_EQ(describe(decodeKeys(c.input)), describe(c.expected)) << c.name;
    }
}

// The terminal reads whatever has come and, when the decoder awaits nothing,
// waits for the next key without a delay; a slow line may stop at any point.
// So wherever the decoder says it awaits nothing it must hold nothing back: a
// pause there gives no key, and the keys of the whole input stay the same.
// Elsewhere the terminal gives the rest its delay to come (no pause at all).
TEST_F(KeyDecoding, HoldsNothingBackWhenItAwaitsNothing) {
    for (const DecodingCase& c : decodingCases()) {
        for (std::size_t cut = 0; cut <= c.input.size(); ++cut) {
            KeyDecoder decoder;
            std::vector<Key> keys;
            for (std::size_t i = 0; i < c.input.size(); ++i) {
                if (i == cut && decoder.awaiting() == KeyDecoder::Awaiting::Nothing) {
                    EXPECT_EQ(describe(decoder.take(kPause)), "")
                        << c.name << ", a pause before piece " << cut;
                }
                for (const Key& key : decoder.take(c.input[i])) keys.push_back(key);
            }
            for (const Key& key : decoder.take(kPause)) keys.push_back(key);
            EXPECT_EQ(describe(keys), describe(c.expected))
                << c.name << ", cut before piece " << cut;
            EXPECT_EQ(decoder.awaiting(), KeyDecoder::Awaiting::Nothing) << c.name;
        }
    }
}

// What the terminal waits for: nothing after a whole key, the escape delay
// after Esc (which curses has already waited), the rest of a sequence or a
// character otherwise.
TEST_F(KeyDecoding, SaysWhatItAwaits) {
    struct AwaitCase {
        const char* input;
        KeyDecoder::Awaiting expected;
    };
    const AwaitCase cases[] = {
        {"a", KeyDecoder::Awaiting::Nothing},
        {"\x1b", KeyDecoder::Awaiting::AfterEscape},
        {"\x1b[", KeyDecoder::Awaiting::RestOfKey},
        {"\x1b[1;", KeyDecoder::Awaiting::RestOfKey},
        {"\x1bO", KeyDecoder::Awaiting::RestOfKey},
        {"\xC3", KeyDecoder::Awaiting::RestOfKey},
        {"\x1b\xE2\x82", KeyDecoder::Awaiting::RestOfKey},
        {"\x1b[99~", KeyDecoder::Awaiting::Nothing},
        {"\xC3\xA9", KeyDecoder::Awaiting::Nothing},
        {"\x1b\x1b", KeyDecoder::Awaiting::AfterEscape},
    };
    for (const AwaitCase& c : cases) {
        KeyDecoder decoder;
        for (const char byte : std::string_view(c.input))
            decoder.take(byteInput(static_cast<unsigned char>(byte)));
        EXPECT_EQ(decoder.awaiting(), c.expected) << describe({Key(c.input)});
    }
}

// A paste of every printable character types each of them.
TEST_F(KeyDecoding, PrintableCharactersComeThroughAsTyped) {
    std::string text;
    for (char c = 32; c <= 126; ++c) text += c;
    std::vector<KeyInput> input;
    std::vector<Key> expected;
    for (const char c : text) {
        input.push_back(byteInput(static_cast<unsigned char>(c)));
        expected.push_back(charKey(c));
    }
    EXPECT_EQ(describe(decodeKeys(input)), describe(expected));
}

TEST_F(KeyDecoding, ExtendedCodesComeFromTheLookUp) {
    const KeyCodeScan tmux[] = {{553, scan::CtrlLeft}};
    EXPECT_EQ(describe(decodeKeys(inputOf({keyCodeInput(553)}), tmux)),
              describe({scanKey(scan::CtrlLeft)}));
}

TEST_F(KeyDecoding, ForgetsAKeyBegun) {
    KeyDecoder decoder;
    decoder.take(byteInput(0x1b));
    decoder.take(byteInput('['));
    decoder.reset();
    EXPECT_EQ(decoder.awaiting(), KeyDecoder::Awaiting::Nothing);
    EXPECT_EQ(describe(decoder.take(byteInput('A'))), describe({charKey('A')}));
}

// In the C locale every byte is a character of its own: é is two keys,
// each refused.
TEST(KeyDecodingInTheCLocale, EachByteIsAKey) {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    EXPECT_EQ(describe(decodeKeys(inputOf({"\xC3\xA9"
                                           "a"}))),
              describe({kNoMeaning, kNoMeaning, charKey('a')}));
    std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace console
