#pragma once
// The property every presented screen holds, for the targets that run the
// console's screen: each cell a printable character in a palette colour.

#include <string>

#include "cell.hpp"
#include "fuzz_check.hpp"

namespace fuzz {

inline bool isPrintable(char c) { return c >= 32 && c <= 126; }

inline bool holdsScreenCell(const console::Cell& cell) {
    return isPrintable(cell.character) && cell.foreground <= 15 && cell.background <= 7;
}

inline void checkGrid(const console::Grid& grid) {
    // One pass without branches, as it runs on every key; the report names
    // the first bad cell.
    bool allGood = true;
    for (const console::Row& row : grid) {
        for (const console::Cell& cell : row) allGood &= holdsScreenCell(cell);
    }
    if (allGood) return;
    for (const console::Row& row : grid) {
        for (const console::Cell& cell : row) {
            require(isPrintable(cell.character), "every cell holds a printable character", std::string(1, cell.character));
            require(cell.foreground <= 15 && cell.background <= 7, "every cell holds colours 0..15 on 0..7");
        }
    }
}

}  // namespace fuzz
