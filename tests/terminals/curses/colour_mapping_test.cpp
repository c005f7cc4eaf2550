/*
 * Checks how PC colour attributes and characters are turned into what a curses terminal can draw.
 * A table of hand-worked cases pins exact results for terminals with many colours, few pairs or
 * none at all. A sweep over all 128 foreground and background combinations then checks the rules
 * that the pair numbers must keep, using the palette size as their upper limit. The tests share
 * only the constant terminal descriptions and need no running terminal, so they can run in any
 * order.
 */
#include "terminals/curses/colour_mapping.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace terminals::curses {

using namespace console;
namespace {

// The two numbers are colours and then pairs. Both matter in choosing a scheme, because numbering
// all 128 combinations from 1 needs pair 128 to exist.
constexpr ColourSupport k256Colours{256, 65536};  // tmux-256color, xterm-256color
constexpr ColourSupport k16Colours{16, 256};
// Has enough colours for bright foregrounds but too few pairs for number 128, so it is expected to
// behave like the 8-colour terminal.
constexpr ColourSupport k16ColoursFewPairs{16, 64};
constexpr ColourSupport k8Colours{8, 64};     // xterm, screen, linux
constexpr ColourSupport kMonochrome{-1, -1};  // vt100
// Colours without pairs cannot be used, so this one is expected to behave like monochrome.
constexpr ColourSupport k8ColoursNoPairs{8, 0};

// Turns a result into text so that a failed comparison prints readable values: yellow on black
// with 8 colours gives "pair 48 colours 3/0 bold".
std::string describe(const CellColours& c) {
    return "pair " + std::to_string(c.pair) + " colours " + std::to_string(c.terminalForeground) +
           "/" + std::to_string(c.terminalBackground) + (c.bold ? " bold" : "") +
           (c.reverse ? " reverse" : "") + (c.hideCharacter ? " hidden" : "");
}

struct ColourCase {
    const char* name;
    int foreground;
    int background;
    ColourSupport support;
    CellColours expected;  // {pair, terminal fg, terminal bg, bold, reverse, hide}
};

// Yellow is 14, that is brown 6 plus 8 for bright. Brown is 3 in ANSI order, so 16 colours give 3
// + 8 = 11 and pair 1 + 14*8 + 0 = 113, while 8 colours give 3 with bold and pair 6*8 + 0 = 48.
// Black on black with 8 colours borrows pair 7*8 + 0 = 56, light grey on black, and must hide the
// character, which would otherwise show.
const ColourCase kColourCases[] = {
    // 16 colours or more: pair 1 + fg*8 + bg; bright foregrounds as 8..15;
    // the PC's blue, red, cyan and brown sit elsewhere in ANSI order.
    {"yellow on black", 14, 0, k256Colours, {113, 11, 0, false, false, false}},
    {"black on light grey", 0, 7, k256Colours, {8, 0, 7, false, false, false}},
    {"black on black", 0, 0, k256Colours, {1, 0, 0, false, false, false}},
    {"blue", 1, 0, k256Colours, {9, 4, 0, false, false, false}},
    {"green", 2, 0, k256Colours, {17, 2, 0, false, false, false}},
    {"cyan", 3, 0, k256Colours, {25, 6, 0, false, false, false}},
    {"red", 4, 0, k256Colours, {33, 1, 0, false, false, false}},
    {"magenta", 5, 0, k256Colours, {41, 5, 0, false, false, false}},
    {"brown", 6, 0, k256Colours, {49, 3, 0, false, false, false}},
    {"light grey", 7, 0, k256Colours, {57, 7, 0, false, false, false}},
    {"dark grey", 8, 0, k256Colours, {65, 8, 0, false, false, false}},
    {"light blue", 9, 0, k256Colours, {73, 12, 0, false, false, false}},
    {"light cyan", 11, 0, k256Colours, {89, 14, 0, false, false, false}},
    {"light red", 12, 0, k256Colours, {97, 9, 0, false, false, false}},
    {"light magenta", 13, 0, k256Colours, {105, 13, 0, false, false, false}},
    {"white on light grey", 15, 7, k256Colours, {128, 15, 7, false, false, false}},
    {"on blue", 7, 1, k256Colours, {58, 7, 4, false, false, false}},
    {"on red", 7, 4, k256Colours, {61, 7, 1, false, false, false}},
    {"on brown", 7, 6, k256Colours, {63, 7, 3, false, false, false}},
    {"16 colours", 14, 0, k16Colours, {113, 11, 0, false, false, false}},
    // 8 colours: base colour plus bold, pair base*8 + bg.
    {"8: yellow on black", 14, 0, k8Colours, {48, 3, 0, true, false, false}},
    {"8: brown on black", 6, 0, k8Colours, {48, 3, 0, false, false, false}},
    {"8: black on light grey", 0, 7, k8Colours, {7, 0, 7, false, false, false}},
    {"8: light red on black", 12, 0, k8Colours, {32, 1, 0, true, false, false}},
    {"8: white on light grey", 15, 7, k8Colours, {63, 7, 7, true, false, false}},
    {"8: dark grey on light grey", 8, 7, k8Colours, {7, 0, 7, true, false, false}},
    {"8: light grey on blue", 7, 1, k8Colours, {57, 7, 4, false, false, false}},
    // Black on black would need pair 0, the terminal's default colours.
    {"8: black on black", 0, 0, k8Colours, {56, 7, 0, false, false, true}},
    {"8: dark grey on black", 8, 0, k8Colours, {56, 7, 0, false, false, false}},
    {"16 colours with 64 pairs", 14, 0, k16ColoursFewPairs, {48, 3, 0, true, false, false}},
    // Monochrome: reverse for a light background, bold for bright.
    {"mono: light grey on black", 7, 0, kMonochrome, {0, -1, -1, false, false, false}},
    {"mono: yellow on black", 14, 0, kMonochrome, {0, -1, -1, true, false, false}},
    {"mono: black on light grey", 0, 7, kMonochrome, {0, -1, -1, false, true, false}},
    {"mono: white on light grey", 15, 7, kMonochrome, {0, -1, -1, true, true, false}},
    {"mono: green on blue", 2, 1, kMonochrome, {0, -1, -1, false, true, false}},
    {"mono: black on black", 0, 0, kMonochrome, {0, -1, -1, false, false, true}},
    {"colours without pairs", 14, 0, k8ColoursNoPairs, {0, -1, -1, true, false, false}},
};

TEST(ColourMapping, PcColoursOnEachKindOfTerminal) {
    for (const ColourCase& c : kColourCases) {
        EXPECT_EQ(describe(cellColours(c.foreground, c.background, c.support)),
                  describe(c.expected))
            << c.name << ": " << c.foreground << " on " << c.background;
    }
}

// The 128 pairs are 16 foregrounds by 8 backgrounds, numbered from 1. The 63 are the 8 by 8 base
// combinations without pair 0, the highest being 7*8 + 7.
TEST(ColourMapping, PaletteSizeFollowsTheTerminal) {
    EXPECT_EQ(palettePairCount(k256Colours), 128);
    EXPECT_EQ(palettePairCount(k16Colours), 128);
    EXPECT_EQ(palettePairCount(k16ColoursFewPairs), 63);
    EXPECT_EQ(palettePairCount(k8Colours), 63);
    EXPECT_EQ(palettePairCount(kMonochrome), 0);
    EXPECT_EQ(palettePairCount(k8ColoursNoPairs), 0);
}

// Pairs are made once at start-up, so every colour pair must be drawn on a
// pair within the palette, never pair 0, and every combination sharing a
// pair must want the same terminal colours from it. The background is always
// the PC background, never the terminal's default.
TEST(ColourMapping, EveryCombinationHasItsOwnConsistentPair) {
    // Indexed by PC background, giving the ANSI number: blue and red (1 and 4) change places, as
    // do cyan and brown (3 and 6).
    constexpr short kAnsiBackground[] = {0, 4, 2, 6, 1, 5, 3, 7};
    // The terminals without usable pairs stay out, as they draw on pair 0, which the loop forbids.
    for (const ColourSupport support : {k256Colours, k16Colours, k16ColoursFewPairs, k8Colours}) {
        // Starts empty for each terminal, since the same pair number can stand for different
        // colours under another scheme.
        std::map<short, std::pair<short, short>> pairColours;
        for (int fg = 0; fg < 16; ++fg) {
            for (int bg = 0; bg < 8; ++bg) {
                const CellColours c = cellColours(fg, bg, support);
                const std::string where = std::to_string(support.colours) + " colours, " +
                                          std::to_string(fg) + " on " + std::to_string(bg);
                ASSERT_GE(c.pair, 1) << where;
                ASSERT_LE(c.pair, palettePairCount(support)) << where;
                // Pair numbers run from 0 to pairs - 1, so with 64 pairs the highest usable one is
                // 63.
                ASSERT_LT(c.pair, support.pairs) << where;
                EXPECT_EQ(c.terminalBackground, kAnsiBackground[bg]) << where;
                // Keeps the colours of the first combination that used the pair; later ones leave
                // the entry alone and are compared with it. With 8 colours, brown and yellow on
                // black share pair 48 and must both want 3 on 0. Bold is left out because it is
                // not part of a pair.
                const auto entry =
                    pairColours.try_emplace(c.pair, c.terminalForeground, c.terminalBackground)
                        .first;
                EXPECT_EQ(entry->second, std::make_pair(c.terminalForeground, c.terminalBackground))
                    << where << " shares pair " << c.pair;
            }
        }
        // Holds for the first two terminals only; with 64 pairs, combinations have to share.
        if (support.colours >= 16 && support.pairs > 128) {
            EXPECT_EQ(pairColours.size(), 128u) << "every combination has a pair of its own";
        }
    }
}

// Codes 32 to 126 come through unchanged and the rest become a question mark. The cases sit on
// both edges: space, tilde, 127 and 128. Where char is signed, the last two codes are negative, so
// a plain upper limit would let them through.
TEST(ColourMapping, ShownCharacters) {
    const std::pair<char, char> cases[] = {
        {'A', 'A'},
        {' ', ' '},
        {'~', '~'},
        {'*', '*'},
        {'\0', '?'},
        {'\a', '?'},
        {'\n', '?'},
        {'\x1b', '?'},
        {'\x7f', '?'},
        {'\x80', '?'},
        {'\xff', '?'},
    };
    for (const auto& [given, shown] : cases) {
        // The cast through unsigned char makes a failure name '\xff' as 255 rather than -1.
        EXPECT_EQ(shownCharacter(given), shown)
            << "code " << static_cast<int>(static_cast<unsigned char>(given));
    }
}

}  // namespace
}  // namespace terminals::curses
