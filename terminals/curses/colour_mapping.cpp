#include "terminals/curses/colour_mapping.hpp"

#include "terminals/shared/ansi_colours.hpp"

namespace terminals::curses {

using namespace console;
using namespace shared;
namespace {

constexpr int kBrightBit = 8;
constexpr int kLightGrey = 7;

enum class Palette { Sixteen, Eight, Monochrome };

constexpr Palette paletteFor(ColourSupport support) {
    if (support.colours >= 16 && support.pairs >= 1 + 16 * 8) return Palette::Sixteen;
    if (support.colours >= 8 && support.pairs >= 8 * 8) return Palette::Eight;
    return Palette::Monochrome;
}

constexpr CellColours sixteenColours(int fg, int bg) {
    return {static_cast<short>(1 + fg * 8 + bg),
            ansiColourOf(fg),
            ansiColourOf(bg),
            false,
            false,
            false};
}

// Pair (base*8 + bg) holds base on bg in terminal colours; pair 0 is the
// terminal's default colours and is never drawn with.
constexpr CellColours eightColourPair(int base, int bg, bool bold, bool hide) {
    return {
        static_cast<short>(base * 8 + bg), ansiColourOf(base), ansiColourOf(bg), bold, false, hide};
}

constexpr CellColours eightColours(int fg, int bg) {
    const int base = fg & 7;
    const bool bright = (fg & kBrightBit) != 0;
    if (base == 0 && bg == 0) {
        // Black on black would need pair 0. Plain black shows nothing, so a
        // blank in light grey on black looks the same; dark grey, which bold
        // black would give, comes closest as light grey.
        return eightColourPair(kLightGrey, 0, false, !bright);
    }
    return eightColourPair(base, bg, bright, false);
}

constexpr CellColours monochrome(int fg, int bg) {
    const bool bright = (fg & kBrightBit) != 0;
    const bool lightBackground = bg != 0;
    const bool invisible = fg == 0 && bg == 0;
    return {0, -1, -1, bright, lightBackground, invisible};
}

}  // namespace

int palettePairCount(ColourSupport support) {
    switch (paletteFor(support)) {
        case Palette::Sixteen: return 16 * 8;
        case Palette::Eight: return 8 * 8 - 1;
        case Palette::Monochrome: return 0;
    }
    return 0;
}

CellColours cellColours(int foreground, int background, ColourSupport support) {
    const int fg = foreground & 15;
    const int bg = background & 7;
    switch (paletteFor(support)) {
        case Palette::Sixteen: return sixteenColours(fg, bg);
        case Palette::Eight: return eightColours(fg, bg);
        case Palette::Monochrome: return monochrome(fg, bg);
    }
    return monochrome(fg, bg);
}

}  // namespace terminals::curses
