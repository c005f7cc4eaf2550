#include "terminals/web/web_terminal.hpp"

#include <emscripten.h>

#include <string_view>
#include <utility>

#include "console/run_error.hpp"
#include "terminals/web/browser_keys.hpp"

namespace terminals::web {

using namespace console;
namespace {

constexpr int kFirstScanKeyNumber = 256;

// The page's side, an object the page hands to the module as Module.page.
// clang-format off
EM_JS(void, pageShow, (const std::uint8_t* cells, int size, int row, int column, int shape,
                       int textColours), {
    Module.page.show(HEAPU8.subarray(cells, cells + size), row, column, shape, textColours);
});
EM_JS(int, pageTakeKey, (), { return Module.page.takeKey(); });
EM_JS(void, pageBeep, (), { Module.page.beep(); });
EM_JS(void, pageDiscardKeys, (), { Module.page.discardKeys(); });
// One turn of the browser's event loop: keys come in, a frame due is drawn
// (not with inputAlone, a turn for the input the browser holds).
EM_ASYNC_JS(void, pageNextTurn, (int inputAlone), { await Module.page.nextTurn(inputAlone); });
// Whether the browser may hold input it has not handed to the page yet: 0
// only where it can tell that it holds none.
EM_JS(int, pageMayHoldInput, (), { return Module.page.mayHoldInput() ? 1 : 0; });
EM_JS(void, pageAheadRefused, (int answer), { Module.page.aheadRefused(answer); });
// Resolves once a key is queued; the program waits here without running.
EM_ASYNC_JS(void, pageKeyQueued, (), { await Module.page.keyQueued(); });
// clang-format on

}  // namespace

PageCells pageCells(const Grid& grid) {
    PageCells cells{};
    std::size_t at = 0;
    for (const Row& row : grid) {
        for (const Cell& cell : row) {
            cells[at++] = static_cast<std::uint8_t>(shownCharacter(cell.character));
            cells[at++] = pcAttribute(cell);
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

int pageKeyNumber(const Key& key) {
    if (isScanKey(key)) return kFirstScanKeyNumber + scanCode(key);
    if (key.size() == 1 && key[0] != '\0') return static_cast<unsigned char>(key[0]);
    return 0;
}

void WebTerminal::present(const ScreenImage& image) {
    if (ahead_) shown_ = image;
    cells_ = pageCells(image.grid);
    pageShow(cells_.data(),
             static_cast<int>(cells_.size()),
             image.cursorRow,
             image.cursorColumn,
             static_cast<int>(image.cursor),
             image.textColours);
}

// The browser hands key events to the page only while the program yields:
// an empty queue gets one turn of the browser's event loop (no wait for a
// key) when half a frame has passed since the last, so that an Esc typed
// while the chart is drawn arrives in time to stop it, and the page can show
// the chart as it grows. The first poll after a wait for a key gets one
// whenever the browser may hold input: the program resumed inside the
// handler of its key's event, and the events the browser holds after that
// one (an Esc given with the Enter that starts the chart) reach the page
// only in a turn. A turn right after a key waits for the next frame in
// Chromium, so that one is for input alone (its frame draws nothing), and
// is skipped where the browser says it holds nothing.
std::optional<Key> WebTerminal::pollKey() {
    if (std::optional<Key> key = keyFromPage(pageTakeKey())) return key;
    const bool owed = std::exchange(turnOwed_, false);
    const bool turnDue =
        owed ? pageMayHoldInput() != 0 : emscripten_get_now() - lastTurn_ >= kTurnIntervalMs;
    if (!turnDue) return std::nullopt;
    pageNextTurn(owed ? 1 : 0);
    lastTurn_ = emscripten_get_now();
    return keyFromPage(pageTakeKey());
}

Key WebTerminal::waitForKey() {
    turnOwed_ = true;
    if (ahead_) {
        if (std::optional<Key> key = ahead_->nextKey(shown_)) return *key;
        if (const std::optional<std::size_t> refused = ahead_->refused())
            pageAheadRefused(static_cast<int>(*refused));
        ahead_.reset();
    }
    for (;;) {
        if (std::optional<Key> key = keyFromPage(pageTakeKey())) return *key;
        pageKeyQueued();
        lastTurn_ = emscripten_get_now();
    }
}

void WebTerminal::beep() {
    if (ahead_) ahead_->bell();
    pageBeep();
}

void WebTerminal::typeAhead(std::vector<std::string> answers) {
    if (!answers.empty()) ahead_.emplace(std::move(answers));
}

// The pause lets the browser run, so keys typed during it arrive and are
// thrown away with the rest.
void WebTerminal::discardTypedAhead() {
    emscripten_sleep(kTypedAheadPauseMs);
    lastTurn_ = emscripten_get_now();
    pageDiscardKeys();
}

const ProgramFiles& WebTerminal::programFiles() const {
    static const NoProgramFiles files;
    return files;
}

}  // namespace terminals::web

// The page's way in: it hands over each keyboard event and each character of
// inserted text as the browser gives them, and queues the numbers it gets.
extern "C" {

// A keyboard event: > 0 the page number of the program's key, 0 no key
// press, -1 one of the browser's own keys, which the page leaves to it.
// on_screen_ctrl: the page's own Ctrl is armed, and goes with the key.
EMSCRIPTEN_KEEPALIVE int suite_key_event(const char* key, const char* code, int ctrl, int alt,
                                         int shift, int meta, int on_screen_ctrl) {
    const terminals::web::BrowserKeyEvent event{
        key, code, {ctrl != 0, alt != 0, shift != 0, meta != 0}};
    const terminals::web::BrowserKey decided =
        on_screen_ctrl != 0 ? terminals::web::browserKeyWithOnScreenCtrl(event)
                            : terminals::web::browserKey(event);
    switch (decided.owner) {
        case terminals::web::BrowserKey::Owner::Program:
            return terminals::web::pageKeyNumber(decided.key);
        case terminals::web::BrowserKey::Owner::Browser: return -1;
        case terminals::web::BrowserKey::Owner::Nobody: return 0;
    }
    return 0;
}

// One character (a code point) of inserted text, after `previous`: the page
// number of its key, 0 for none.
EMSCRIPTEN_KEEPALIVE int suite_text_key(int character, int previous) {
    const std::optional<console::Key> key = terminals::web::insertedTextKey(
        static_cast<char32_t>(character), static_cast<char32_t>(previous));
    return key ? terminals::web::pageKeyNumber(*key) : 0;
}

}  // extern "C"
