/*
 * Settles which window size to work with and words the notice for a window too small for the page.
 * The notice is wrapped and cut to the bounds that usableWindowSize sets. Nothing is kept between
 * calls.
 */
#include "terminals/shared/window_size.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/cell.hpp"

namespace terminals::shared {

using namespace console;
namespace {

// Greedy word wrap; a word longer than the width is cut into pieces.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        std::string_view word = text.substr(start, end - start);
        start = end + 1;
        // A word that does not fit flushes the line and goes round again, now against an empty
        // one. The width must be at least 1: with 0, the cut would take nothing off the word and
        // never end.
        while (!word.empty()) {
            if (line.empty() && word.size() > width) {
                lines.emplace_back(word.substr(0, width));
                word.remove_prefix(width);
            } else if (line.empty()) {
                line = word;
                word = {};
            } else if (line.size() + 1 + word.size() <= width) {
                line += ' ';
                line += word;
                word = {};
            } else {
                lines.push_back(std::move(line));
                line.clear();
            }
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

}  // namespace

WindowSize effectiveWindowSize(WindowSize reported, WindowSize known) {
    // Height and width are filled separately: 0 rows by 100 columns, with 25 by 80 known, gives 25
    // by 100.
    if (reported.height <= 0) reported.height = std::max(known.height, 0);
    if (reported.width <= 0) reported.width = std::max(known.width, 0);
    return reported;
}

bool holdsPage(WindowSize window) { return window.height >= kRows && window.width >= kColumns; }

WindowSize usableWindowSize(WindowSize window) {
    return {std::clamp(window.height, 1, kRows), std::clamp(window.width, 1, kColumns)};
}

std::vector<std::string> windowNoticeLines(WindowSize window) {
    const std::string text = "This program needs a window of " + std::to_string(kColumns) + "x" +
                             std::to_string(kRows) + "; this one is " +
                             std::to_string(window.width) + "x" + std::to_string(window.height) +
                             ". Enlarge it, or press Ctrl+C to leave.";
    // The text names the real size, but wrapping uses the clamped one: a window 200 wide and 10
    // high wraps at 80 columns.
    const WindowSize usable = usableWindowSize(window);
    std::vector<std::string> lines = wrapWords(text, static_cast<std::size_t>(usable.width));
    if (lines.size() > std::size_t(usable.height)) lines.resize(usable.height);
    return lines;
}

}  // namespace terminals::shared
