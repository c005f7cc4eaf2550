// The chart page: the worked example as a whole page, the month lengths and
// day ranges, the marks where cycles share a cell, and the Escape key.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "monthchart/month_chart.hpp"
#include "tests/monthchart/talmeris_run.hpp"

namespace monthchart::tests {
namespace {

using console::Cell;

// JOHN DOE, born Friday 10 March 1950, asks for MARCH 1950, worked out by
// hand; the end-to-end test checks the same page in a real terminal.
const Page kWorkedExample = loadPage("worked_example.page");

constexpr std::string_view kMarkCharacters = "PEI*3";

// The rows marks may stand in: the levels, not the dash lines.
constexpr bool isMarkRow(int r) { return r >= 4 && r <= 22 && r != 12 && r != 14; }

int marksInColumn(const console::Grid& grid, int c) {
    int marks = 0;
    for (int r = 4; r <= 22; ++r) {
        if (isMarkRow(r) &&
            kMarkCharacters.find(grid[r - 1][c - 1].character) != std::string_view::npos)
            ++marks;
    }
    return marks;
}

// The days 1 to 31 whose column holds at least one mark.
std::vector<int> markedDays(const console::Grid& grid) {
    std::vector<int> days;
    for (int day = 1; day <= 31; ++day) {
        if (marksInColumn(grid, 5 + 2 * day) > 0) days.push_back(day);
    }
    return days;
}

class ChartPage : public TalmerisRun {
protected:
    int marksInColumn(int c) const { return tests::marksInColumn(grid(), c); }
    std::vector<int> markedDays() const { return tests::markedDays(grid()); }
};

std::vector<int> dayList(int first, int last) {
    std::vector<int> days;
    for (int day = first; day <= last; ++day) days.push_back(day);
    return days;
}

TEST_F(ChartPage, WorkedExampleIsDrawnCellForCell) {
    answerWorkedExample();
    run();
    EXPECT_FALSE(ending) << "the question waits for a key";
    expectPage(kWorkedExample);
    EXPECT_EQ(terminal.bells(), 0);
}

// The rulers end under the month's last day and no mark stands right of it.
struct MonthLength {
    const char* what;
    const char* targetYear;
    const char* targetMonth;
    int lastDay;
    int lastColumn;
    std::string_view tensRuler;
    std::string_view unitsRuler;
};

constexpr MonthLength kMonthLengths[] = {
    {"February of a leap year",
     "1952",
     "FEB",
     29,
     63,
     "                        1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2",
     "      1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9"},
    {"February of a common year",
     "1951",
     "FEB",
     28,
     61,
     "                        1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2",
     "      1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8"},
    {"a century year divisible by 4 is a leap year",
     "2000",
     "FEBRUARY",
     29,
     63,
     "                        1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2",
     "      1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9"},
    {"a 30-day month",
     "1950",
     "NOV",
     30,
     65,
     "                        1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3",
     "      1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0"},
    {"a 31-day month",
     "1950",
     "JUL",
     31,
     67,
     "                        1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3",
     "      1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1"},
};

void PrintTo(const MonthLength& month, std::ostream* out) { *out << month.what; }

class MonthLengths : public ChartPage, public ::testing::WithParamInterface<MonthLength> {};

TEST_P(MonthLengths, RulersAndMarksEndWithTheMonth) {
    const MonthLength& month = GetParam();
    answers({"ANN LEE", "1950", "JAN", "1", month.targetYear, month.targetMonth});
    run();
    EXPECT_EQ(trimmedRow(23), month.tensRuler);
    EXPECT_EQ(trimmedRow(24), month.unitsRuler);
    const std::string yellow = std::string(5, '.') + std::string(month.lastColumn - 5, 'y') +
                               std::string(80 - month.lastColumn, '.');
    EXPECT_EQ(colourRow(23), yellow);
    EXPECT_EQ(colourRow(24), yellow);
    EXPECT_EQ(markedDays(), dayList(1, month.lastDay));
}

INSTANTIATE_TEST_SUITE_P(ChartPage, MonthLengths, ::testing::ValuesIn(kMonthLengths));

TEST_F(ChartPage, BirthMonthStartsAtTheBirthDay) {
    answers({"ANN LEE", "1950", "JAN", "31", "1950", "JAN"});
    run();
    EXPECT_EQ(markedDays(), std::vector<int>{31});
    EXPECT_EQ(cell(13, 67), (Cell{'3', 5, 0}));
    EXPECT_EQ(marksInColumn(67), 1);
}

// Every image the program hands to the terminal, in order.
class RecordingTerminal : public terminals::scripted::ScriptedTerminal {
public:
    void present(const console::ScreenImage& image) override {
        images.push_back(image);
        ScriptedTerminal::present(image);
    }
    std::vector<console::ScreenImage> images;
};

TEST(ChartDrawing, StandByNoticeThenTheDaysOneByOne) {
    RecordingTerminal terminal;
    for (std::string_view text : {"John Doe", "1950", "MAR", "10", "1950", "MAR"}) {
        terminal.type(text);
        terminal.type("\r");
    }
    terminals::scripted::runHeadless(terminal, "TALMERIS", runTalmeris);

    const auto standBy =
        std::find_if(terminal.images.begin(), terminal.images.end(), [](const auto& image) {
            return console::rowText(image.grid, 1).starts_with("STAND BY ......");
        });
    ASSERT_NE(standBy, terminal.images.end()) << "the stand-by notice was never shown";
    EXPECT_EQ(console::rowText(standBy->grid, 1), "STAND BY ......" + std::string(65, ' '));
    EXPECT_EQ(standBy->grid[0][0], (Cell{'S', 14, 0}));
    for (int r = 2; r <= console::kRows; ++r) {
        EXPECT_EQ(console::rowText(standBy->grid, r), std::string(80, ' ')) << "row " << r;
    }

    // One image per day's Escape poll, each with one day more, then the
    // question's image with the whole month.
    std::vector<std::size_t> daysShown;
    for (auto image = standBy + 1; image != terminal.images.end(); ++image) {
        daysShown.push_back(markedDays(image->grid).size());
    }
    std::vector<std::size_t> oneMoreEachTime;
    for (std::size_t days = 0; days <= 22; ++days) oneMoreEachTime.push_back(days);
    EXPECT_EQ(daysShown, oneMoreEachTime);
}

// One day plotted in column 7, every row of that column checked.
struct SharedCell {
    const char* what;
    core::DayLevels levels;
    std::vector<std::pair<int, Cell>> cells;  // row and what it shows
};

TEST(PlotDay, LaterMarksOverwriteEarlierOnesInASharedCell) {
    const SharedCell cases[] = {
        {"all three different",
         {3, -2, 7},
         {{5, {'I', 5, 0}}, {9, {'P', 2, 0}}, {16, {'E', 3, 0}}}},
        {"physical = emotional", {2, 2, -4}, {{10, {'*', 3, 0}}, {18, {'I', 5, 0}}}},
        {"physical = intellectual", {-1, 4, -1}, {{8, {'E', 3, 0}}, {15, {'*', 5, 0}}}},
        {"emotional = intellectual", {0, 5, 5}, {{7, {'*', 5, 0}}, {13, {'P', 2, 0}}}},
        {"all three equal", {-5, -5, -5}, {{19, {'3', 5, 0}}}},
        {"all three critical", {0, 0, 0}, {{13, {'3', 5, 0}}}},
        {"the highest and lowest rows",
         {-6, 7, 8},
         {{4, {'I', 5, 0}}, {5, {'E', 3, 0}}, {20, {'P', 2, 0}}}},
        {"the lowest intellectual row",
         {5, -7, -8},
         {{7, {'P', 2, 0}}, {21, {'E', 3, 0}}, {22, {'I', 5, 0}}}},
    };
    for (const SharedCell& day : cases) {
        SCOPED_TRACE(day.what);
        terminals::scripted::ScriptedTerminal terminal;
        console::TextScreen screen(terminal);
        int dayColumn = 5;
        plotDay(screen, dayColumn, day.levels, chooseDayMarks(day.levels));
        EXPECT_EQ(dayColumn, 7);
        for (int r = 1; r <= console::kRows; ++r) {
            Cell expected{' ', 7, 0};
            for (const auto& [row, shown] : day.cells) {
                if (row == r) expected = shown;
            }
            EXPECT_EQ(screen.cell(r, 7), expected) << "row " << r;
        }
    }
}

// Keys reaching the chart while it is drawn: one is taken per day, Escape
// stops the drawing before the day that meets it.
struct KeysDuringChart {
    const char* what;
    std::vector<std::string> keys;  // "" is a pause: that day's poll finds nothing
    std::vector<int> drawnDays;
};

const KeysDuringChart kKeysDuringChart[] = {
    {"Escape typed ahead leaves the frame without marks", {"\x1b"}, {}},
    {"other keys are taken one per day", {"a", "b", "c", "\x1b"}, {10, 11, 12}},
    {"a function key is taken like any other", {std::string{'\0', 59}, "\x1b"}, {10}},
    {"Escape after two quiet days", {"", "", "\x1b"}, {10, 11}},
    {"keys that are not Escape never stop it", {"x", "\r", " "}, dayList(10, 31)},
};

void PrintTo(const KeysDuringChart& test, std::ostream* out) { *out << test.what; }

class EscapeKey : public ChartPage, public ::testing::WithParamInterface<KeysDuringChart> {};

TEST_P(EscapeKey, StopsTheDrawingBetweenTwoDays) {
    const KeysDuringChart& test = GetParam();
    answerWorkedExample();
    for (const std::string& key : test.keys) {
        if (key.empty()) {
            terminal.pause();
        } else {
            terminal.press(key);
        }
    }
    run();
    EXPECT_EQ(markedDays(), test.drawnDays);
    EXPECT_EQ(terminal.keysLeft(), 0u);
    EXPECT_EQ(trimmedRow(25), "               JOHN DOE DO YOU WISH TO CHECK ANOTHER PERIOD ?");
    for (int r = 1; r <= console::kRows; ++r) {
        if (isMarkRow(r)) continue;
        EXPECT_EQ(rowText(r), kWorkedExample.text[r - 1]) << "row " << r;
    }
}

INSTANTIATE_TEST_SUITE_P(ChartPage, EscapeKey, ::testing::ValuesIn(kKeysDuringChart));

// Ctrl+C between two days ends the program as in the line editor: "*Break*"
// at the cursor, which stands after the last mark drawn (day 11's "3" on
// row 11, column 27), and status 0.
TEST_F(ChartPage, CtrlCWhileTheChartIsDrawnBreaksOffTheProgram) {
    answerWorkedExample();
    terminal.pause();
    terminal.press("a");
    terminal.press(console::ctrlKey('c'));
    terminal.type("N");
    run();
    ASSERT_TRUE(ending);
    EXPECT_EQ(*ending, (console::Ending{console::Ending::Kind::Exit, 0, {}, 0}));
    EXPECT_EQ(markedDays(), (std::vector<int>{10, 11}));
    EXPECT_EQ(rowText(11).substr(26, 8), "3*Break*");
    EXPECT_EQ(terminal.keysLeft(), 1u);
}

}  // namespace
}  // namespace monthchart::tests
