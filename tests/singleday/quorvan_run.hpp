#pragma once
// Whole runs of the single-day program on the scripted terminal: answers in,
// the last presented screen out, and expected pages kept as readable data.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cell.hpp"
#include "program_end.hpp"
#include "scratch_directory.hpp"
#include "scripted_terminal.hpp"

namespace singleday::testing {

// One row of an expected page: its text (trailing blanks may be left out)
// and its colours as runs of "FBxN", N cells of foreground F on background B
// in hex, e.g. "70x10 07x35 70x35".
struct PageRow {
    std::string text;
    std::string colours;
};
using Page = std::array<PageRow, console::kRows>;

// The page in the form of console::renderGrid, so a mismatch shows as a diff
// of two readable screens.
std::string renderPage(const Page& page);

// The row's text without its trailing blanks.
std::string trimmedRow(const console::Grid& grid, int row);

struct Date {
    int year;
    std::string month;  // as typed
    int day;
};

// Every test runs in a fresh empty directory of its own, as the menu program's
// file is looked for in the current one.
class QuorvanRun : public ::testing::Test {
protected:
    // Types the answer and ENTER.
    void answer(std::string_view text);
    void answers(const std::vector<std::string>& texts);
    void enterPerson(std::string_view name, const Date& birth);
    void enterTargetDate(const Date& target);

    // Runs the program until it ends or the script runs out of keys.
    std::optional<console::Ending> run();

    const console::Grid& shown() const { return terminal.shown().grid; }
    std::string row(int r) const { return trimmedRow(shown(), r); }

    testsupport::ScratchDirectory directory{"quorvan_test"};
    console::ScriptedTerminal terminal;
};

}  // namespace singleday::testing
