// The line editor behind TextScreen::readLine: a state machine over keys
// that keeps the typed line and its image on the screen in step.

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "console/line_editor.hpp"
#include "console/program_end.hpp"
#include "console/text_screen.hpp"

namespace console {

namespace {

enum class Action {
    Finish,
    Character,
    Backspace,
    DeleteHere,
    Left,
    Right,
    Home,
    End,
    WordLeft,
    WordRight,
    DeleteToEnd,
    EraseLine,
    ToggleInsert,
    Tab,
    FunctionKey,
    Break,
    Ignore,
    Refuse,
};

// What a control character does; 0..31 plus 127.
constexpr Action controlAction(unsigned char c) {
    switch (c) {
        case ascii::Enter: return Action::Finish;
        case ascii::Backspace: return Action::Backspace;
        case ascii::Tab: return Action::Tab;
        case ascii::Escape: return Action::EraseLine;
        case ascii::LineFeed: return Action::Ignore;
        case ascii::CtrlBackslash: return Action::Right;
        case ascii::CtrlRightBracket: return Action::Left;
        case 'B' & 0x1f: return Action::WordLeft;
        case 'F' & 0x1f: return Action::WordRight;
        case 'K' & 0x1f: return Action::Home;
        case 'N' & 0x1f: return Action::End;
        case 'E' & 0x1f: return Action::DeleteToEnd;
        case 'R' & 0x1f: return Action::ToggleInsert;
        case 'U' & 0x1f: return Action::EraseLine;
        case 'T' & 0x1f: return Action::Ignore;  // the key-label toggle: the labels stay off
        default: return Action::Refuse;
    }
}

// What a key without a character does.
constexpr Action scanAction(int code) {
    if (code >= scan::F1 && code <= scan::F10) return Action::FunctionKey;
    switch (code) {
        case scan::Home: return Action::Home;
        case scan::End: return Action::End;
        case scan::Left: return Action::Left;
        case scan::Right: return Action::Right;
        case scan::CtrlLeft: return Action::WordLeft;
        case scan::CtrlRight: return Action::WordRight;
        case scan::CtrlEnd: return Action::DeleteToEnd;
        case scan::Insert: return Action::ToggleInsert;
        case scan::Delete: return Action::DeleteHere;
        default: return Action::Refuse;
    }
}

Action actionFor(const Key& key) {
    if (isBreakKey(key)) return Action::Break;
    if (isScanKey(key)) return scanAction(scanCode(key));
    if (key.size() != 1) return Action::Refuse;
    const auto c = static_cast<unsigned char>(key[0]);
    if (c < 32 || c == ascii::Delete) return controlAction(c);
    // The screen holds only printable characters.
    return c < ascii::Delete ? Action::Character : Action::Refuse;
}

constexpr bool movesCursor(Action action) {
    return action == Action::Left || action == Action::Right || action == Action::Home ||
           action == Action::End || action == Action::WordLeft || action == Action::WordRight;
}

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// The line is laid out from its start cell by the printing rules: the first
// segment runs from the start column to column 80, every further segment
// fills a row of its own, opened by the new-row rule (which may scroll).
class LineEditor {
public:
    explicit LineEditor(TextScreen& screen) : screen_(screen) {
        firstSegmentLength_ = static_cast<std::size_t>(
            kColumns + 1 - screen.cursorColumn());  // 0 after a pending wrap
        segmentRows_.push_back(screen.cursorRow());
    }

    std::string run() {
        for (;;) {
            showCursor();
            const Key key = screen_.waitForKey();
            const Action action = actionFor(key);
            if (movesCursor(action) || action == Action::Finish || action == Action::EraseLine ||
                action == Action::DeleteToEnd) {
                insertMode_ = false;
            }
            switch (action) {
                case Action::Finish: finish(); return line_;
                case Action::Character: enter(key[0]); break;
                case Action::Backspace: backspace(); break;
                case Action::DeleteHere: eraseRange(position_, position_ + 1); break;
                case Action::Left:
                    if (position_ > 0) --position_;
                    break;
                case Action::Right: right(); break;
                case Action::Home: position_ = 0; break;
                case Action::End: position_ = line_.size(); break;
                case Action::WordLeft: wordLeft(); break;
                case Action::WordRight: wordRight(); break;
                case Action::DeleteToEnd: eraseRange(position_, line_.size()); break;
                case Action::EraseLine:
                    eraseRange(0, line_.size());
                    position_ = 0;
                    break;
                case Action::ToggleInsert: insertMode_ = !insertMode_; break;
                case Action::Tab: tab(); break;
                case Action::FunctionKey:
                    enterText(screen_.functionKeyText(scanCode(key) - scan::F1 + 1));
                    break;
                case Action::Break: breakProgram();
                case Action::Ignore: break;
                case Action::Refuse: screen_.beep(); break;
            }
        }
    }

private:
    std::size_t capacity() const {
        return firstSegmentLength_ + (segmentRows_.size() - 1) * kColumns;
    }

    // The row and column of character index i, which must lie in a segment.
    std::pair<int, int> cellOf(std::size_t i) const {
        if (i < firstSegmentLength_) {
            return {segmentRows_[0], static_cast<int>(kColumns + 1 - firstSegmentLength_ + i)};
        }
        const std::size_t rest = i - firstSegmentLength_;
        return {segmentRows_[1 + rest / kColumns], static_cast<int>(rest % kColumns) + 1};
    }

    // Opens rows below the last one until index i has a cell.
    void reserveCell(std::size_t i) {
        while (i >= capacity()) {
            const TextScreen::OpenedRow opened = screen_.openRowBelow(segmentRows_.back());
            if (opened.scrolled) {
                for (int& row : segmentRows_) {
                    if (row <= kScrollRows) --row;  // rows above 1 have left the screen
                }
            }
            segmentRows_.push_back(opened.row);
        }
    }

    void paint(std::size_t i, char c) {
        const auto [row, column] = cellOf(i);
        if (row < 1) return;
        screen_.writeCell(row, column, c);
    }

    // Repaints the line from index `from`, blanking cells the line no longer covers.
    void repaint(std::size_t from, std::size_t oldLength) {
        for (std::size_t i = from; i < line_.size(); ++i) paint(i, line_[i]);
        for (std::size_t i = std::max(from, line_.size()); i < oldLength; ++i) paint(i, ' ');
    }

    bool enter(char c) {
        const bool grows = insertMode_ || position_ == line_.size();
        if (grows && line_.size() >= kLineLimit) {
            screen_.beep();
            return false;
        }
        const std::size_t oldLength = line_.size();
        if (grows) {
            line_.insert(position_, 1, c);
        } else {
            line_[position_] = c;
        }
        reserveCell(line_.size() - 1);
        repaint(position_, oldLength);
        ++position_;
        return true;
    }

    void enterText(std::string_view text) {
        for (char c : text) {
            if (!enter(c)) return;
        }
    }

    void eraseRange(std::size_t from, std::size_t to) {
        if (from >= to || from >= line_.size()) return;
        const std::size_t oldLength = line_.size();
        line_.erase(from, to - from);
        repaint(from, oldLength);
    }

    void backspace() {
        if (position_ == 0) {
            eraseRange(0, 1);  // at the start of the line the first character goes
            return;
        }
        --position_;
        eraseRange(position_, position_ + 1);
    }

    void right() {
        if (position_ < line_.size()) {
            ++position_;
        } else {
            enter(' ');
        }
    }

    void tab() {
        const std::size_t blanks = 8 - position_ % 8;
        for (std::size_t i = 0; i < blanks; ++i) {
            if (!enter(' ')) return;
        }
    }

    void wordLeft() {
        while (position_ > 0 && !isWordCharacter(line_[position_ - 1])) --position_;
        while (position_ > 0 && isWordCharacter(line_[position_ - 1])) --position_;
    }

    void wordRight() {
        while (position_ < line_.size() && isWordCharacter(line_[position_])) ++position_;
        while (position_ < line_.size() && !isWordCharacter(line_[position_])) ++position_;
    }

    // The cursor stands on the editing position; at the end of a full row it
    // waits in column 80 like a pending wrap.
    void placeCursorAt(std::size_t i) {
        if (i < capacity()) {
            const auto [row, column] = cellOf(i);
            screen_.placeCursor(row, column);
        } else {
            screen_.placeCursor(segmentRows_.back(), kColumns + 1);
        }
    }

    void showCursor() {
        placeCursorAt(position_);
        screen_.setEditCursor(insertMode_ ? CursorShape::HalfBlock : CursorShape::Underline);
    }

    // The cursor goes to the start of the row below the line's last row.
    void finish() {
        screen_.setEditCursor(CursorShape::Hidden);
        screen_.placeCursor(screen_.openRowBelow(segmentRows_.back()).row, 1);
    }

    [[noreturn]] void breakProgram() {
        screen_.setEditCursor(CursorShape::Hidden);
        placeCursorAt(position_);
        console::breakProgram(screen_);
    }

    TextScreen& screen_;
    std::string line_;
    std::size_t position_ = 0;  // [0, line_.size()]
    bool insertMode_ = false;
    std::size_t firstSegmentLength_;
    std::vector<int> segmentRows_;  // the screen row of each segment; below 1 when scrolled off
};

bool lineEditorActsOn(const Key& key) {
    const Action action = actionFor(key);
    return action != Action::Refuse && action != Action::Ignore;
}

std::string editLine(TextScreen& screen) {
    LineEditor editor(screen);
    return editor.run();
}

}  // namespace console
