#pragma once
// Whole runs of the single-day program on the scripted terminal: answers in,
// the last presented screen out, read as the rows of screen_page.hpp.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.hpp"
#include "console/program_end.hpp"
#include "terminals/scripted/scripted_terminal.hpp"
#include "tests/support/ending_printer.hpp"
#include "tests/support/screen_page.hpp"

namespace singleday::tests {

// A page kept beside the tests, in the page format of screen_page.hpp.
inline testsupport::Page loadPage(const std::string& fileName) {
    return testsupport::loadPage(std::string(SINGLEDAY_TEST_PAGES) + "/" + fileName);
}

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
    std::string trimmedRow(int r) const { return testsupport::trimmedRow(shown(), r); }
    std::string colourRow(int r) const { return testsupport::colourRow(shown(), r); }

    terminals::scripted::ScriptedTerminal terminal;
};

}  // namespace singleday::tests
