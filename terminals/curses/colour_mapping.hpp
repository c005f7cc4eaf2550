#pragma once
// How a cell's PC colours are drawn on a curses terminal: which colour pair,
// which attributes, and which terminal colours that pair is made of. Pure, so
// it can be checked for every kind of terminal without one. The character a
// cell shows is console::shownCharacter (console/cell.hpp).

#include "console/cell.hpp"

namespace terminals::curses {

// What the terminal offers, as terminfo reports it (`COLORS`, `COLOR_PAIRS`).
struct ColourSupport {
    int colours = 0;  // 0 or less: monochrome
    int pairs = 0;
};

// How one PC colour pair (foreground 0..15 on background 0..7) is drawn.
struct CellColours {
    short pair = 0;                 // never 0 on a colour terminal; 0 on monochrome
    short terminalForeground = -1;  // the pair's colours in terminal (ANSI) numbers;
    short terminalBackground = -1;  // -1 on monochrome, where no pair is made
    bool bold = false;
    bool reverse = false;
    bool hideCharacter = false;  // black on black: the cell is drawn as a blank
    friend bool operator==(const CellColours&, const CellColours&) = default;
};

// The highest pair number the palette needs on this terminal: 128 with 16
// colours, 63 with 8, 0 on monochrome. Pairs 1..this are made at start-up.
int palettePairCount(ColourSupport support);

// The drawing of foreground on background on a terminal with this support.
// 16 colours or more: bright foregrounds are colours 8..15, pair 1 + fg*8 + bg.
// 8 colours: base colour plus bold, pair (fg & 7)*8 + bg; the one combination
// that would need pair 0 (black on black) is drawn as a blank in light grey on
// black, and dark grey on black as light grey on black.
// Monochrome: reverse for a light background, bold for a bright foreground.
CellColours cellColours(int foreground, int background, ColourSupport support);

}  // namespace terminals::curses
