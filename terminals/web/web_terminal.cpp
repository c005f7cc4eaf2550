#include "terminals/web/web_terminal.hpp"

#include <emscripten.h>

namespace console {
namespace {

constexpr int kFirstScanKeyNumber = 256;

// The page's side, an object the page hands to the module as Module.page.
// clang-format off
EM_JS(void, pageShow, (const std::uint8_t* cells, int size, int row, int column, int shape), {
    Module.page.show(HEAPU8.subarray(cells, cells + size), row, column, shape);
});
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });
EM_JS(void, pageBeep, (), { Module.page.beep(); });
EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });
// Resolves once a key is queued; the program waits here without running.
EM_ASYNC_JS(void, pageKeyQueued, (), { await Module.page.keyQueued(); });
// clang-format on

}  // namespace

PageCells pageCells(const Grid& grid) {
    PageCells cells{};
    std::size_t at = 0;
    for (const Row& row : grid) {
        for (const Cell& cell : row) {
            cells[at++] = static_cast<std::uint8_t>(cell.character);
            cells[at++] =
                static_cast<std::uint8_t>((cell.foreground & 0x0f) | (cell.background & 0x07) << 4);
        }
    }
    return cells;
}

std::optional<Key> keyFromPage(int number) {
    if (number >= 1 && number < kFirstScanKeyNumber) return charKey(static_cast<char>(number));
    if (number >= kFirstScanKeyNumber && number < 2 * kFirstScanKeyNumber) {
        return scanKey(number - kFirstScanKeyNumber);
    }
    return std::nullopt;
}

void WebTerminal::present(const ScreenImage& image) {
    cells_ = pageCells(image.grid);
    pageShow(cells_.data(),
             static_cast<int>(cells_.size()),
             image.cursorRow,
             image.cursorColumn,
             static_cast<int>(image.cursor));
}

// The browser hands key events to the page only while the program yields:
// an empty queue gets one turn of the browser's event loop (no wait for a
// key), so that an Esc typed while the chart is drawn arrives in time to stop
// it, and the page can show the chart as it grows.
std::optional<Key> WebTerminal::pollKey() {
    if (std::optional<Key> key = keyFromPage(pageTakeKey())) return key;
    emscripten_sleep(0);
    return keyFromPage(pageTakeKey());
}

Key WebTerminal::waitForKey() {
    for (;;) {
        if (std::optional<Key> key = keyFromPage(pageTakeKey())) return *key;
        pageKeyQueued();
    }
}

void WebTerminal::beep() { pageBeep(); }

// The pause lets the browser run, so keys typed during it arrive and are
// thrown away with the rest.
void WebTerminal::discardTypedAhead() {
    emscripten_sleep(kTypedAheadPauseMs);
    pageDiscardKeys();
}

}  // namespace console
