#pragma once
// What the curses terminal and the Windows console share about the page:
// the image presented last, the too-small notice shown instead of it while
// the window is smaller than 80x25, the rule for keys typed at that notice,
// the row below which the shell gets its line, where the cursor is left at
// the end, and the numbers of the cursor's shapes. Each terminal keeps only
// how it paints, places the cursor and reads keys.

#include <optional>

#include "console/cell.hpp"
#include "console/keys.hpp"
#include "terminals/shared/window_size.hpp"

namespace terminals::shared {

// Where the cursor is left once the program is done with the terminal.
enum class EndCursor {
    BelowPage,  // column 1 of the first empty row below the program's cursor, for the shell
    Kept,       // where the program left it, for the program started next
};

// What a terminal paints to bring its window to the page.
enum class Paint {
    Nothing,  // the window shows it already (or the notice stands and stays)
    Changes,  // the cells that differ from the image shown, then the cursor
    Page,     // every cell of the page, then the cursor
    Notice,   // the notice instead of the page
};

// What becomes of a key the terminal reads.
enum class KeyUse {
    Take,    // the program's
    Break,   // Ctrl+C at the notice: the program ends (status 0)
    Refuse,  // any other key at the notice: the bell, and the key is dropped
};

// Where the cursor goes at the end: row and column from 1, then a line feed
// where the shell is to get the next line (which scrolls on the last row).
struct EndPosition {
    int row = 1;
    int column = 1;
    bool lineFeed = false;
    friend bool operator==(const EndPosition&, const EndPosition&) = default;
};

class PageState {
public:
    // What showing the image in a window of this size takes, against what
    // the window shows now. The terminal paints that, then calls shows().
    Paint paintFor(const console::ScreenImage& image, WindowSize window) const;
    // What a window that must be painted afresh (resized, or back after a
    // stop) takes: the page, or the notice.
    Paint repaintFor(WindowSize window) const;

    // The image is the page from now on, painted or held behind the notice.
    void shows(console::ScreenImage image) { image_ = std::move(image); }
    // The page is painted in full; the notice of that many lines is painted.
    void pageShown() { noticeRows_ = 0; }
    void noticeShown(std::size_t lines);

    const std::optional<console::ScreenImage>& image() const { return image_; }
    bool noticeShowing() const { return noticeRows_ != 0; }

    // The row below which the shell gets its line: the notice's last, or
    // the last row of the text that runs down from the program's cursor.
    int endRow() const;
    EndPosition endPosition(EndCursor where) const;
    // A key read now: the program's, unless the notice shows; there only
    // the stop key (where the terminal has one) goes on, and Ctrl+C ends.
    KeyUse keyUse(const console::Key& key, bool stopKey = false) const;

private:
    std::optional<console::ScreenImage> image_;
    int noticeRows_ = 0;  // rows of the notice shown, 0 while the page shows
};

// The cursor's shapes in the terms terminals take them: DECSCUSR's style
// numbers (terminfo's Ss; escape sequences in a Windows console), both
// blinking as on the PC, and the console's cursor height in percent of the
// cell: an underline for overwrite, a half-height block for insert.
inline constexpr int kBlinkingBlockStyle = 1;
inline constexpr int kBlinkingUnderlineStyle = 3;
constexpr int cursorStyleNumber(console::CursorShape shape) {
    return shape == console::CursorShape::HalfBlock ? kBlinkingBlockStyle : kBlinkingUnderlineStyle;
}
inline constexpr int kUnderlinePercent = 25;
inline constexpr int kHalfBlockPercent = 50;
constexpr int cursorSizePercent(console::CursorShape shape) {
    return shape == console::CursorShape::HalfBlock ? kHalfBlockPercent : kUnderlinePercent;
}

}  // namespace terminals::shared
