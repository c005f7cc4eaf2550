// Runs quorvan or talmeris headless on the keys read from stdin and prints
// the last screen the program presented, so that a test in a real terminal
// can compare what the terminal shows with the screen model, cell for cell.
//
// usage: headless_screen quorvan|talmeris < keys
//
// Each input line is one key, its character codes in decimal ("13", "0 71"),
// or "wait": the keys after it are typed only once the program waits for a
// key, as a test does that watches the screen before it types on. Output:
// 25 rows of text, 25 rows of colours (foreground and background in hex per
// cell), "cursor ROW COLUMN SHAPE" and "ending ...".

#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/program_end.hpp"
#include "monthchart/talmeris.hpp"
#include "singleday/quorvan.hpp"
#include "terminals/curses/posix_files.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/ending_printer.hpp"

namespace {

using console::Key;

// Keys in batches: a batch is typed when the program waits for a key and the
// one before it is used up; a poll never reaches into the next batch. The
// menu program's file is looked for in the real current directory, as the
// program in the terminal beside it looks for it.
class BatchedTerminal : public terminals::scripted::ScriptedTerminal {
public:
    explicit BatchedTerminal(std::vector<std::vector<Key>> batches)
        : ScriptedTerminal(terminals::curses::posixProgramFiles()), batches_(std::move(batches)) {}

    Key waitForKey() override {
        while (keysLeft() == 0 && next_ < batches_.size()) {
            for (const Key& key : batches_[next_]) press(key);
            ++next_;
        }
        return ScriptedTerminal::waitForKey();
    }

private:
    std::vector<std::vector<Key>> batches_;
    std::size_t next_ = 0;
};

std::optional<Key> parseKey(const std::string& line) {
    std::istringstream codes(line);
    Key key;
    for (int code = 0; codes >> code;) {
        if (code < 0 || code > 255) return std::nullopt;
        key += static_cast<char>(code);
    }
    if (key.empty() || key.size() > 2) return std::nullopt;
    return key;
}

std::string_view shapeName(console::CursorShape shape) {
    switch (shape) {
        case console::CursorShape::Hidden: return "hidden";
        case console::CursorShape::Underline: return "underline";
        case console::CursorShape::HalfBlock: return "half-block";
    }
    return "?";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc == 2 ? argv[1] : "";
    if (program != "quorvan" && program != "talmeris") {
        std::fprintf(stderr, "usage: headless_screen quorvan|talmeris < keys\n");
        return 2;
    }
    std::vector<std::vector<Key>> batches(1);
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "wait") {
            batches.emplace_back();
            continue;
        }
        const std::optional<Key> key = parseKey(line);
        if (!key) {
            std::fprintf(stderr, "headless_screen: not a key: \"%s\"\n", line.c_str());
            return 2;
        }
        batches.back().push_back(*key);
    }

    BatchedTerminal terminal(std::move(batches));
    const std::optional<console::Ending> ending =
        program == "quorvan"
            ? terminals::scripted::runHeadless(terminal, "QUORVAN", singleday::runQuorvan)
            : terminals::scripted::runHeadless(terminal, "TALMERIS", monthchart::runTalmeris);

    const console::ScreenImage& shown = terminal.shown();
    for (int row = 1; row <= console::kRows; ++row)
        std::cout << console::rowText(shown.grid, row) << "\n";
    for (int row = 1; row <= console::kRows; ++row)
        std::cout << console::rowColours(shown.grid, row) << "\n";
    std::cout << "cursor " << shown.cursorRow << " " << shown.cursorColumn << " "
              << shapeName(shown.cursor) << "\n";
    std::cout << "ending " << (ending ? testsupport::endingText(*ending) : "none") << "\n";
    return 0;
}
