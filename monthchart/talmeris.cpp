/*
 * Runs the month chart program as a loop over states: each handler does one step and returns the
 * state that follows. The usual path goes from start-up through title, name, birth date and period
 * to the chart and the question for another period, which leads back to the period or to the
 * title. One ChartState carries the answers between the steps, and one ProgramLine records where
 * the program stands for the error trap. An empty name ends the run, and an impossible birth date
 * wipes the record and begins again at start-up.
 */
#include "monthchart/talmeris.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "console/dialog.hpp"
#include "core/zodiac.hpp"
#include "generated/build_settings.hpp"
#include "monthchart/entry_dialog.hpp"
#include "monthchart/month_chart.hpp"

namespace monthchart {

namespace {

using console::TextScreen;

constexpr std::string_view kAnotherPeriodQuestion = " DO YOU WISH TO CHECK ANOTHER PERIOD ? ";
// At most 39 + 33 = 72 characters, so the centred question starts no further left than column 4
// and leaves room behind it for the Yes or No.
static_assert(kAnotherPeriodQuestion.size() + kLongestName <= console::kColumns,
              "the question fits row 25 for every accepted name");

enum class State {
    StartUp,
    TitleScreen,
    Name,
    BirthDate,
    Period,
    Chart,
    AnotherPeriod,
    Exit,
    StartOver
};

// 80x25 colour text mode, colour 7 on 0, a cleared screen, the cursor hidden.
void setUpConsole(TextScreen& screen) {
    screen.setTextMode();
    screen.setColor(7, 0);
    screen.clearScreen();
    screen.setCursorVisible(false);
}

State startUp(console::ProgramLine& line, ChartState& chart) {
    line.enter(kStartUpLine);
    // The labels live in the record that startOver replaces, so this state has to run again after
    // a start-over, before the title shows them.
    chart.versionLabel = settings::kVersionLabel;
    chart.updatedLabel = settings::kUpdatedLabel;
    chart.noticeLine = settings::kNoticeLine;
    return State::TitleScreen;
}

State showTitle(TextScreen& screen, console::ProgramLine& line, const ChartState& chart) {
    line.enter(kTitleScreenLine);
    showTitleScreen(screen, chart);
    return State::Name;
}

State askForName(TextScreen& screen, console::ProgramLine& line, ChartState& chart) {
    std::string entered = askName(screen, line);
    if (entered.empty()) return State::Exit;
    chart.birthData.name = std::move(entered);
    return State::BirthDate;
}

State askForBirthDate(TextScreen& screen, console::ProgramLine& line, ChartState& chart) {
    return askBirthDate(screen, line, chart.birthData) == BirthDateOutcome::StartOver
               ? State::StartOver
               : State::Period;
}

// Names the birth day and sign, then asks for the month to chart.
State askForPeriod(TextScreen& screen, console::ProgramLine& line, ChartState& chart) {
    line.enter(kDayNameAndSignLine);
    const core::CalendarDate birth = birthDateOf(chart.birthData);
    chart.birthDayName = core::dayOfWeek(birth);
    chart.birthSign = core::zodiacSignFor(birth);
    // A period before the birth month begins this state again.
    return askPeriod(screen, line, chart.birthData, chart.targetDate) == PeriodOutcome::Accepted
               ? State::Chart
               : State::Period;
}

State drawChart(TextScreen& screen, console::ProgramLine& line, const ChartState& chart) {
    // Comes back after the last day and after Escape alike, so a chart cut short also leads to the
    // question for another period.
    drawMonthChart(screen, line, chart);
    screen.finishPage();
    return State::AnotherPeriod;
}

State askForAnotherPeriod(TextScreen& screen, console::ProgramLine& line, const ChartState& chart) {
    // Yes keeps the person and asks only for a new period; the screen is cleared here because
    // askPeriod does not do it. No needs no clearing, as the title screen does its own.
    if (askAnotherPeriod(screen, line, chart.birthData.name)) {
        screen.printText("Yes");
        screen.clearScreen();
        screen.printLine();
        screen.printLine();
        return State::Period;
    }
    screen.printText("No");
    return State::TitleScreen;
}

[[noreturn]] void exitToMenu(TextScreen& screen, console::ProgramLine& line) {
    line.enter(kExitLine);
    screen.setColor(7, 0);
    screen.clearScreen();
    // The line passed here must be the one runTalmeris gives the error trap, which recognises the
    // hand-off by it.
    console::handOffToMenu(screen, line, kHandOffLine);
}

// Nothing entered survives: the record is replaced whole and the start-up
// runs again; the error trap stays armed.
State startOver(TextScreen& screen, console::ProgramLine& line, ChartState& chart) {
    line.enter(kStartOverLine);
    chart = ChartState{};
    setUpConsole(screen);
    return State::StartUp;
}

[[noreturn]] void runStates(TextScreen& screen, console::ProgramLine& line) {
    ChartState chart;
    State state = State::StartUp;
    for (;;) {
        switch (state) {
            case State::StartUp: state = startUp(line, chart); break;
            case State::TitleScreen: state = showTitle(screen, line, chart); break;
            case State::Name: state = askForName(screen, line, chart); break;
            case State::BirthDate: state = askForBirthDate(screen, line, chart); break;
            case State::Period: state = askForPeriod(screen, line, chart); break;
            case State::Chart: state = drawChart(screen, line, chart); break;
            case State::AnotherPeriod: state = askForAnotherPeriod(screen, line, chart); break;
            // No break is needed and no state follows, as exitToMenu does not return.
            case State::Exit: exitToMenu(screen, line);
            case State::StartOver: state = startOver(screen, line, chart); break;
        }
    }
}

}  // namespace

void runTalmeris(TextScreen& screen) {
    // Kept outside runStates and shared with the trap, so the last line entered is still there to
    // report after a failure has left the states.
    console::ProgramLine line;
    line.enter(kStartUpLine);
    setUpConsole(screen);
    console::runUnderErrorTrap(
        screen, line, kHandOffLine, console::reportCodeAndLine, [&] { runStates(screen, line); });
}

void showTitleScreen(TextScreen& screen, const ChartState& chart) {
    screen.setColor(7, 0);
    screen.clearScreen();

    screen.moveCursor(25, 2);
    screen.setColor(0, 7);
    screen.printText(chart.noticeLine);

    // Back to 7 on 0 before the advance, so the blanks up to column 30 stay outside the title bar,
    // whose colours are set only after it.
    screen.setColor(7, 0);
    screen.moveCursor(1, 1);
    screen.advanceToColumn(30);
    screen.setColor(0, 7);
    screen.printLine("  B I O R H Y T H M  ");

    screen.setColor(7, 0);
    screen.moveCursor(2, 1);
    screen.setColor(3, 0);
    screen.printText(chart.versionLabel);
    screen.advanceToColumn(31);
    screen.setColor(15, 0);
    screen.printText("     TALMERIS      ");
    screen.setColor(3, 0);
    screen.advanceToColumn(settings::updatedLabelColumn(chart.updatedLabel));
    screen.printLine(chart.updatedLabel);

    // Leaves the cursor on row 6 for the name question, as askName sets no position itself.
    screen.moveCursor(6, 1);
}

bool askAnotherPeriod(TextScreen& screen, console::ProgramLine& line, const std::string& name) {
    line.enter(kAnotherPeriodLine);
    const std::string question = name + std::string(kAnotherPeriodQuestion);
    screen.setColor(11, 0);
    screen.moveCursor(25, centreColumn(static_cast<int>(question.size())));
    screen.printText(question);
    screen.setColor(15, 0);
    return console::waitForYesOrNo(screen);
}

}  // namespace monthchart
