/*
 * Checks, table by table, how a terminal's name, environment values and terminfo entry decide the
 * byte strings that shape and colour its cursor. The first tests cover the separate readings:
 * features by TERM name, telling xterm from emulators, the default foreground, and recognising a
 * style sequence. The last table feeds such results, already worked out, into cursorBytes and
 * compares the five strings it returns. Inputs are passed as arguments, so no case depends on the
 * terminal or environment the tests run in.
 */
#include "terminals/curses/terminal_features.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace terminals::curses {
namespace {

constexpr TerminalFeatures kNone{};
constexpr TerminalFeatures kStyles{.cursorStyles = true};
// Designated initializers must follow the order in which the struct declares its fields, so
// reordering them there breaks this line.
constexpr TerminalFeatures kRxvtUnicode{
    .cursorStyles = true, .zeroIsBlinkingBlock = true, .cursorInDefaultForeground = true};

struct FeaturesCase {
    const char* term;
    TerminalFeatures expected;
};

// The TERM names emulators set, and some that only look like them.
const FeaturesCase kFeaturesCases[] = {
    {"xterm", kStyles},
    {"xterm-256color", kStyles},
    {"xterm-kitty", kStyles},
    {"kitty", kStyles},
    {"rxvt-unicode", kRxvtUnicode},
    {"rxvt-unicode-256color", kRxvtUnicode},
    {"st-256color", kStyles},
    {"stterm-256color", kStyles},
    {"vte-256color", kStyles},
    {"foot", kStyles},
    {"alacritty", kStyles},
    {"wezterm", kStyles},
    {"konsole-256color", kStyles},
    {"ms-terminal", kStyles},
    {"tmux-256color", kStyles},
    // Not known to take DECSCUSR: the cursor keeps cnorm and cvvis.
    {"linux", kNone},
    {"vt100", kNone},
    {"dumb", kNone},
    {"screen-256color", kNone},
    {"rxvt", kNone},    // rxvt before rxvt-unicode
    {"mlterm", kNone},  // its underline cursor is black on the page's black
    {"", kNone},
    // A table name only counts whole, or before a '-'.
    {"xterms", kNone},
    {"stx", kNone},
    {"sun", kNone},
    {"Xterm", kNone},
};

// Flags are compared one by one, so a failure names the flag, and the trace names the TERM value.
TEST(TerminalFeatures, AreKnownByTheTerminalTypesName) {
    for (const FeaturesCase& c : kFeaturesCases) {
        SCOPED_TRACE(c.term);
        const TerminalFeatures features = knownFeatures(c.term);
        EXPECT_EQ(features.cursorStyles, c.expected.cursorStyles);
        EXPECT_EQ(features.cursorInDefaultForeground, c.expected.cursorInDefaultForeground);
        EXPECT_EQ(features.zeroIsBlinkingBlock, c.expected.zeroIsBlinkingBlock);
    }
}

// xterm names itself in XTERM_VERSION; an emulator started from an xterm
// inherits it, beside a variable of its own.
TEST(TerminalFeatures, XtermItselfIsToldFromEmulatorsThatTakeItsName) {
    // The first argument alone is not enough: a value in either of the other two outweighs it,
    // because a child process inherits the first from the xterm it was started in.
    EXPECT_TRUE(isXtermItself("XTerm(379)", nullptr, nullptr));
    EXPECT_FALSE(isXtermItself(nullptr, nullptr, nullptr));
    EXPECT_FALSE(isXtermItself("XTerm(379)", "7006", nullptr));    // a VTE terminal
    EXPECT_FALSE(isXtermItself("XTerm(379)", nullptr, "221203"));  // konsole
}

// Only the text before the first semicolon counts, and it must be a plain decimal from 0 to 15. So
// "7;0" gives 7 and "12" needs no semicolon, while "16;0" is out of range and "007;0" is refused
// for its leading zeros although its value would fit.
TEST(TerminalFeatures, TheDefaultForegroundIsReadFromColorFgBg) {
    const struct {
        const char* value;
        std::optional<int> expected;
    } cases[] = {
        {"0;default;15", 0},  // rxvt-unicode's default, black on white
        {"15;default;0", 15},
        {"7;0", 7},
        {"12", 12},
        {"default;default;0", std::nullopt},  // a colour outside the palette
        {"16;0", std::nullopt},
        {"-1;0", std::nullopt},
        {"", std::nullopt},
        {";0", std::nullopt},
        {"007;0", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(defaultForegroundOf(c.value), c.expected);
    }
    // Null is what getenv returns for an unset variable; it gives no colour, just as an empty
    // value does.
    EXPECT_EQ(defaultForegroundOf(nullptr), std::nullopt);
}

// The whole string must be one sequence: ESC, [, an optional number, a space and q. Without the
// space it is another sequence, and anything after the q makes the match fail.
TEST(TerminalFeatures, CursorStyleSequencesAreToldFromOtherStrings) {
    EXPECT_TRUE(isCursorStyleSequence("\033[2 q"));
    EXPECT_TRUE(isCursorStyleSequence("\033[ q"));  // 0, the configured shape
    EXPECT_TRUE(isCursorStyleSequence("\033[12 q"));
    EXPECT_FALSE(isCursorStyleSequence("\033[2q"));
    EXPECT_FALSE(isCursorStyleSequence("\033[?12l\033[?25h"));
    EXPECT_FALSE(isCursorStyleSequence("\033[2 q\033[?25h"));
    EXPECT_FALSE(isCursorStyleSequence(""));
}

// The members are, in order, the underline style, the half block style and the reset. The first
// two are the same in every filled entry, so the cases differ by the reset alone.
const EntryCursorStyles kXtermEntry{"\033[3 q", "\033[1 q", "\033[2 q"};  // Se: a steady block
const EntryCursorStyles kVteEntry{"\033[3 q", "\033[1 q", "\033[1 q"};
const EntryCursorStyles kOtherResetEntry{"\033[3 q", "\033[1 q", "\033]50;CursorShape=0\007"};
const EntryCursorStyles kNoEntryStyles{};
const EntryCursorStyles kOnlySs{"\033[3 q", "\033[1 q", ""};

const std::string kDecscusrUnderline = "\033[3 q";
const std::string kDecscusrBlock = "\033[1 q";
// Zero resets to the user's shape on many emulators but means a blinking block on xterm and
// rxvt-unicode, which is why those cases expect kSteadyBlock instead.
const std::string kConfiguredShape = "\033[0 q";
const std::string kSteadyBlock = "\033[2 q";
// OSC 12 sets the cursor's colour, here by palette number: 15 to make it visible on black, 0 to
// return to a black default foreground.
const std::string kWhiteCursor = "\033]12;15\033\\";
const std::string kBlackCursor = "\033]12;0\033\\";

struct BytesCase {
    const char* name;
    // Holds the TERM name, the default foreground if known, and whether the terminal is xterm
    // itself.
    TerminalIdentity terminal;
    EntryCursorStyles entry;
    CursorBytes expected;
};

// Neighbouring rows change one input to isolate a rule. With kXtermEntry, the reset is style 2
// when the terminal is xterm itself and style 0 otherwise. A colour pair appears only for
// rxvt-unicode with foreground 0; foreground 15, an unknown foreground, or xterm with 0 leaves
// both strings empty. An expected {} means no bytes at all.
const BytesCase kBytesCases[] = {
    {"an emulator as xterm: Ss, and the configured shape instead of Se's block",
     {"xterm-256color", std::nullopt, false},
     kXtermEntry,
     {kDecscusrUnderline, kDecscusrBlock, kConfiguredShape, "", ""}},
    {"xterm itself, where 0 blinks: Se's steady block, xterm's default",
     {"xterm", 0, true},
     kXtermEntry,
     {kDecscusrUnderline, kDecscusrBlock, kSteadyBlock, "", ""}},
    {"VTE: Se's blinking block too",
     {"vte-256color", std::nullopt, false},
     kVteEntry,
     {kDecscusrUnderline, kDecscusrBlock, kConfiguredShape, "", ""}},
    {"an Se of another kind is kept",
     {"xterm-256color", std::nullopt, true},
     kOtherResetEntry,
     {kDecscusrUnderline, kDecscusrBlock, "\033]50;CursorShape=0\007", "", ""}},
    {"an entry of an unknown terminal with Ss and Se",
     {"someterm", std::nullopt, false},
     kXtermEntry,
     {kDecscusrUnderline, kDecscusrBlock, kConfiguredShape, "", ""}},
    {"kitty: no Ss in its entry, DECSCUSR from the table",
     {"xterm-kitty", std::nullopt, false},
     kNoEntryStyles,
     {kDecscusrUnderline, kDecscusrBlock, kConfiguredShape, "", ""}},
    {"Ss without Se counts as none",
     {"xterm-kitty", std::nullopt, false},
     kOnlySs,
     {kDecscusrUnderline, kDecscusrBlock, kConfiguredShape, "", ""}},
    {"rxvt-unicode in its default black on white: a white cursor, and its steady block back",
     {"rxvt-unicode-256color", 0, false},
     kNoEntryStyles,
     {kDecscusrUnderline, kDecscusrBlock, kSteadyBlock, kWhiteCursor, kBlackCursor}},
    {"rxvt-unicode in white on black: its cursor shows",
     {"rxvt-unicode-256color", 15, false},
     kNoEntryStyles,
     {kDecscusrUnderline, kDecscusrBlock, kSteadyBlock, "", ""}},
    {"rxvt-unicode without COLORFGBG: no colour to give back",
     {"rxvt-unicode", std::nullopt, false},
     kNoEntryStyles,
     {kDecscusrUnderline, kDecscusrBlock, kSteadyBlock, "", ""}},
    {"xterm's black foreground: xterm keeps its cursor visible",
     {"xterm", 0, false},
     kXtermEntry,
     {kDecscusrUnderline, kDecscusrBlock, kConfiguredShape, "", ""}},
    {"linux: cnorm and cvvis", {"linux", 0, false}, kNoEntryStyles, {}},
    {"vt100", {"vt100", std::nullopt, false}, kNoEntryStyles, {}},
    {"screen, even from an xterm", {"screen", std::nullopt, true}, kOnlySs, {}},
};

TEST(TerminalFeatures, CursorBytesFollowTheEntryAndTheTable) {
    for (const BytesCase& c : kBytesCases) {
        SCOPED_TRACE(c.name);
        const CursorBytes bytes = cursorBytes(c.terminal, c.entry);
        EXPECT_EQ(bytes.underline, c.expected.underline);
        EXPECT_EQ(bytes.halfBlock, c.expected.halfBlock);
        EXPECT_EQ(bytes.styleReset, c.expected.styleReset);
        EXPECT_EQ(bytes.colour, c.expected.colour);
        EXPECT_EQ(bytes.colourReset, c.expected.colourReset);
    }
}

}  // namespace
}  // namespace terminals::curses
