#pragma once
// The property every presented screen holds, for the targets that run the
// console's screen: each cell a printable character in a palette colour.

#include <string>

#include "console/cell.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace fuzz {

inline bool isPrintable(char c) { return c >= 32 && c <= 126; }

// One pass without branches, as it runs on every key. The sanitizers'
// checks are left out of it: it only reads a whole grid the caller holds,
// and with them it took a third of a whole program's run.
__attribute__((no_sanitize("address", "undefined"))) inline bool allCellsHold(
    const console::Grid& grid) {
    unsigned faults = 0;
    for (const console::Row& row : grid) {
        for (const console::Cell& cell : row) {
            const auto character = static_cast<unsigned char>(cell.character);
            faults |= static_cast<unsigned char>(character - 32) > 94;
            faults |= cell.foreground > 15;
            faults |= cell.background > 7;
        }
    }
    return faults == 0;
}

inline void checkGrid(const console::Grid& grid) {
    if (allCellsHold(grid)) return;
    // The report names the first bad cell.
    for (const console::Row& row : grid) {
        for (const console::Cell& cell : row) {
            require(isPrintable(cell.character),
                    "every cell holds a printable character",
                    std::string(1, cell.character));
            require(cell.foreground <= 15 && cell.background <= 7,
                    "every cell holds colours 0..15 on 0..7");
        }
    }
}

}  // namespace fuzz
