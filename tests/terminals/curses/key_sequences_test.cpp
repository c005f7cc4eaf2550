// The key sequences found in the terminal's bytes as curses' getch finds
// them: each input to the key decoder for bytes read in bulk.

#include "terminals/curses/key_sequences.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

constexpr int kUp = 0403;
constexpr int kF5 = 0415;
constexpr int kShortKey = 0600;
constexpr int kLongKey = 0601;

const std::vector<KeySequenceCode> kSequences = {
    {"\033[A", kUp},
    {"\033[15~", kF5},
    {"\033Oj", '*'},  // a character, as the keypad's operators
    {"\033[1;5", kShortKey},
    {"\033[1;5C", kLongKey},  // begins with the one above
    {"\033[A", kF5},          // a second code for a sequence: the first stays
};

struct MatchCase {
    const char* name;
    std::string bytes;
    bool finished;  // nothing more comes after the bytes
    std::vector<KeyInput> inputs;
};

const MatchCase kMatchCases[] = {
    {"a known sequence", "\033[A", false, {keyCodeInput(kUp)}},
    {"one sequence after another", "\033[A\033[15~", false, {keyCodeInput(kUp), keyCodeInput(kF5)}},
    {"a sequence's beginning is held", "\033[1", false, {}},
    {"cut short, it goes on byte by byte",
     "\033[1",
     true,
     {byteInput(27), byteInput('['), byteInput('1')}},
    {"a lone Esc", "\033", true, {byteInput(27)}},
    {"a letter", "a", false, {byteInput('a')}},
    {"bytes that begin no sequence",
     "\033[9~",
     false,
     {byteInput(27), byteInput('['), byteInput('9'), byteInput('~')}},
    {"a sequence after bytes that begin none",
     "\033x\033[A",
     false,
     {byteInput(27), byteInput('x'), keyCodeInput(kUp)}},
    {"the bytes after a mismatch looked at again",
     "\033\033[A",
     false,
     {byteInput(27), keyCodeInput(kUp)}},
    {"taken as soon as it is complete",
     "\033[1;5C",
     false,
     {keyCodeInput(kShortKey), byteInput('C')}},
    {"a character's code as a byte", "\033Oj", false, {byteInput('*')}},
};

TEST(KeySequenceMatcher, GivesWhatGetchWould) {
    for (const MatchCase& c : kMatchCases) {
        KeySequenceMatcher matcher(kSequences);
        std::vector<KeyInput> inputs;
        for (const char byte : c.bytes) matcher.take(static_cast<unsigned char>(byte), inputs);
        if (c.finished) matcher.finish(inputs);
        EXPECT_EQ(inputs, c.inputs) << c.name;
        EXPECT_EQ(matcher.holding(), !c.finished && c.inputs.empty() && !c.bytes.empty()) << c.name;
    }
}

TEST(KeySequenceMatcher, AResetForgetsTheBytesHeld) {
    KeySequenceMatcher matcher(kSequences);
    std::vector<KeyInput> inputs;
    for (const char byte : std::string("\033[1"))
        matcher.take(static_cast<unsigned char>(byte), inputs);
    ASSERT_TRUE(matcher.holding());
    matcher.reset();
    EXPECT_FALSE(matcher.holding());
    matcher.take('a', inputs);
    EXPECT_EQ(inputs, std::vector<KeyInput>{byteInput('a')});
}

}  // namespace
}  // namespace console
