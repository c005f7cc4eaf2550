/*
 * Decides what a terminal must paint and where its cursor ends up, from the image last presented,
 * the notice's row count and the window's size, but paints nothing itself. The caller paints the
 * answer, then reports it through shows, pageShown or noticeShown. Later answers rest on those
 * reports.
 */
#include "terminals/shared/page_state.hpp"

#include <algorithm>
#include <cstring>

namespace terminals::shared {
namespace {

// A grid has no padding, so images compare as bytes.
static_assert(std::has_unique_object_representations_v<console::Cell>);
bool sameImage(const console::ScreenImage& a, const console::ScreenImage& b) {
    return std::memcmp(a.grid.data(), b.grid.data(), sizeof a.grid) == 0 &&
           a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn && a.cursor == b.cursor;
}

}  // namespace

Paint PageState::paintFor(const console::ScreenImage& image, WindowSize window) const {
    if (!holdsPage(window)) return noticeShowing() ? Paint::Nothing : Paint::Notice;
    // Once the notice has covered the page, a comparison with image_ no longer tells what the
    // window shows, so every cell is due.
    if (noticeShowing() || !image_) return Paint::Page;
    return sameImage(*image_, image) ? Paint::Nothing : Paint::Changes;
}

Paint PageState::repaintFor(WindowSize window) const {
    return holdsPage(window) ? Paint::Page : Paint::Notice;
}

void PageState::noticeShown(std::size_t lines) {
    // Zero rows would mean that the page shows, so an empty notice still counts as one.
    noticeRows_ = std::max(1, static_cast<int>(lines));
}

int PageState::endRow() const {
    if (noticeShowing()) return noticeRows_;
    return image_ ? console::lastTextRowFromCursor(*image_) : 1;
}

EndPosition PageState::endPosition(EndCursor where) const {
    if (where == EndCursor::Kept && image_ && !noticeShowing()) {
        return {std::clamp(image_->cursorRow, 1, console::kRows),
                std::clamp(image_->cursorColumn, 1, console::kColumns),
                false};
    }
    return {endRow(), 1, true};
}

KeyUse PageState::keyUse(const console::Key& key, bool stopKey) const {
    if (!noticeShowing() || stopKey) return KeyUse::Take;
    return console::isBreakKey(key) ? KeyUse::Break : KeyUse::Refuse;
}

}  // namespace terminals::shared
