// The page as both native terminals keep it: what each present paints, in a
// window large enough and in one too small; where the cursor is left at the
// end; and which keys the too-small notice lets through.

#include "terminals/shared/page_state.hpp"

#include <gtest/gtest.h>

#include <string>

namespace terminals::shared {
namespace {

using console::CursorShape;
using console::ScreenImage;

// Height comes first, then width. This is the smallest window that holds the page, and kSmall is
// one row short of it, so the pair tests the exact boundary.
constexpr WindowSize kFull{25, 80};
constexpr WindowSize kSmall{24, 80};

// The grid counts from 0 but the cursor from 1, so the defaults put the cursor on the very cell
// that receives c. Two images made with different letters differ in that one cell alone.
ScreenImage imageWith(char c, int cursorRow = 1, int cursorColumn = 1) {
    ScreenImage image;
    image.grid[0][0].character = c;
    image.cursorRow = cursorRow;
    image.cursorColumn = cursorColumn;
    return image;
}

// A page state that has shown `before` (nothing when empty), then the
// notice, when asked.
PageState stateAfter(const std::optional<ScreenImage>& before, bool notice) {
    PageState state;
    if (before) {
        state.shows(*before);
        state.pageShown();
    }
    // The 2 is the number of rows the notice took. It comes back in the end position: below a
    // two-row notice the cursor is expected at row 2, column 1.
    if (notice) state.noticeShown(2);
    return state;
}

TEST(PageState, PaintsWhatThePresentChanges) {
    const ScreenImage a = imageWith('a');
    ScreenImage cursorMoved = a;
    cursorMoved.cursorColumn = 5;
    ScreenImage shapeChanged = a;
    // This has to differ from the shape a new ScreenImage starts with. Otherwise the image would
    // equal a, and the row expecting Changes would be asking for a paint where nothing changed.
    shapeChanged.cursor = CursorShape::HalfBlock;
    struct Case {
        const char* what;
        std::optional<ScreenImage> before;
        bool notice;
        ScreenImage next;
        WindowSize window;
        Paint paint;
    };
    // Changes is expected only when the page itself is on the screen to be changed. After the
    // notice, even an image equal to the last one needs the whole Page, because the notice has
    // replaced it. While the notice stands in a small window, a new image paints Nothing.
    const Case cases[] = {
        {"the first image", std::nullopt, false, a, kFull, Paint::Page},
        {"the same image again", a, false, a, kFull, Paint::Nothing},
        {"another cell", a, false, imageWith('b'), kFull, Paint::Changes},
        {"the cursor moved", a, false, cursorMoved, kFull, Paint::Changes},
        {"the cursor's shape", a, false, shapeChanged, kFull, Paint::Changes},
        {"back from the notice", a, true, a, kFull, Paint::Page},
        {"the window too small", a, false, a, kSmall, Paint::Notice},
        {"the first image in a small window", std::nullopt, false, a, kSmall, Paint::Notice},
        {"the notice stands", a, true, imageWith('b'), kSmall, Paint::Nothing},
    };
    // Each row builds its own state, so no answer depends on the rows before it.
    for (const Case& c : cases) {
        EXPECT_EQ(stateAfter(c.before, c.notice).paintFor(c.next, c.window), c.paint) << c.what;
    }
    // repaintFor is given no image, only the window, so it can answer with nothing less than a
    // full paint: the Page where it fits and the Notice where it does not.
    EXPECT_EQ(stateAfter(a, true).repaintFor(kFull), Paint::Page);
    EXPECT_EQ(stateAfter(a, false).repaintFor(kSmall), Paint::Notice);
}

TEST(PageState, LeavesTheCursorForTheShellOrTheNextProgram) {
    ScreenImage prompt = imageWith('a', 10, 30);
    // Column 81 is one past the last: the cursor after a character was written in column 80 and
    // before the line wraps. No terminal cell has that number, so the end position is expected
    // back at column 80.
    ScreenImage pendingWrap = imageWith('a', 25, 81);
    struct Case {
        const char* what;
        std::optional<ScreenImage> shown;
        bool notice;
        EndCursor where;
        EndPosition end;
    };
    // Kept is honoured only while the page is showing. With the notice up, the prompt's position
    // (10, 30) no longer means anything on the screen, so both requests give the same place below
    // the notice.
    const Case cases[] = {
        {"nothing shown", std::nullopt, false, EndCursor::BelowPage, {1, 1, true}},
        {"below the cursor's row", prompt, false, EndCursor::BelowPage, {10, 1, true}},
        {"kept at the cursor", prompt, false, EndCursor::Kept, {10, 30, false}},
        {"kept at a pending wrap", pendingWrap, false, EndCursor::Kept, {25, 80, false}},
        {"below the notice", prompt, true, EndCursor::BelowPage, {2, 1, true}},
        {"below the notice, kept asked", prompt, true, EndCursor::Kept, {2, 1, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stateAfter(c.shown, c.notice).endPosition(c.where), c.end) << c.what;
    }
}

TEST(PageState, TheNoticeTakesOnlyTheStopKeyAndEndsAtCtrlC) {
    struct Case {
        const char* what;
        bool notice;
        console::Key key;
        // The caller says whether the key is the stop key; the state does not work it out from the
        // key's bytes.
        bool stopKey;
        KeyUse use;
    };
    // The F1 key starts with a zero byte, so its string is built with an explicit length of 2.
    // From a plain literal it would end at that byte and become an empty key.
    const Case cases[] = {
        {"a letter at the page", false, "x", false, KeyUse::Take},
        {"Ctrl+C at the page", false, "\x03", false, KeyUse::Take},
        {"a letter at the notice", true, "x", false, KeyUse::Refuse},
        {"F1 at the notice", true, std::string("\0;", 2), false, KeyUse::Refuse},
        {"Ctrl+C at the notice", true, "\x03", false, KeyUse::Break},
        {"the stop key at the notice", true, "\x1a", true, KeyUse::Take},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stateAfter(imageWith('a'), c.notice).keyUse(c.key, c.stopKey), c.use) << c.what;
    }
}

}  // namespace
}  // namespace terminals::shared
