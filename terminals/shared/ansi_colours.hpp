#pragma once
// The PC's colour numbers as terminal (ANSI) colour numbers, for every native
// way of showing a page in a terminal: the curses terminal's colour pairs and
// the SGR colours of a printed page.

#include <array>

namespace terminals::shared {

// PC palette order 0..7 to ANSI order: red and blue swap, and so do cyan and
// brown. 8..15 are the bright versions of 0..7, in both.
inline constexpr std::array<short, 8> kAnsiColourOfPcBase = {0, 4, 2, 6, 1, 5, 3, 7};

// A PC colour 0..15 (higher bits ignored) as an ANSI colour 0..15.
constexpr short ansiColourOf(int pcColour) {
    const short bright = (pcColour & 8) != 0 ? 8 : 0;
    return static_cast<short>(kAnsiColourOfPcBase[static_cast<unsigned>(pcColour) & 7u] + bright);
}

}  // namespace terminals::shared
