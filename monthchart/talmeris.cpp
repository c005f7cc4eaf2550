#include "talmeris.hpp"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "build_settings.hpp"
#include "entry_dialog.hpp"
#include "month_chart.hpp"
#include "text_ops.hpp"
#include "zodiac.hpp"

namespace monthchart {

namespace {

using console::TextScreen;

constexpr std::string_view kAnotherPeriodQuestion = " DO YOU WISH TO CHECK ANOTHER PERIOD ? ";
static_assert(kAnotherPeriodQuestion.size() + kLongestName <= console::kColumns,
              "the question fits row 25 for every accepted name");

enum class State { StartUp, TitleScreen, Name, BirthDate, Period, Chart, AnotherPeriod, Exit, StartOver };

// 80x25 colour text mode, colour 7 on 0, a cleared screen, the cursor hidden.
void setUpConsole(TextScreen& screen) {
    screen.setTextMode();
    screen.setColor(7, 0);
    screen.clearScreen();
    screen.setCursorVisible(false);
}

State startUp(ChartProgram& program) {
    program.line.enter(kStartUpLine);
    program.chart.versionLabel = settings::versionLabel;
    program.chart.updatedLabel = settings::updatedLabel;
    program.chart.noticeLine = settings::noticeLine;
    return State::TitleScreen;
}

State titleScreen(ChartProgram& program) {
    program.line.enter(kTitleScreenLine);
    showTitleScreen(program.screen, program.chart);
    return State::Name;
}

State name(ChartProgram& program) {
    std::string entered = askName(program);
    if (entered.empty()) return State::Exit;
    program.chart.birthData.name = std::move(entered);
    return State::BirthDate;
}

State birthDate(ChartProgram& program) {
    return askBirthDate(program) == BirthDateOutcome::StartOver ? State::StartOver : State::Period;
}

State period(ChartProgram& program) {
    program.line.enter(kDayNameAndSignLine);
    ChartState& chart = program.chart;
    const core::CalendarDate birth = birthDateOf(chart.birthData);
    chart.birthDayName = core::dayOfWeek(birth.year, birth.month, birth.day);
    chart.birthSign = core::zodiacSignFor(birth.month, birth.day);
    // A period before the birth month begins this state again.
    return askPeriod(program) == PeriodOutcome::Accepted ? State::Chart : State::Period;
}

State chart(ChartProgram& program) {
    drawMonthChart(program);
    return State::AnotherPeriod;
}

State anotherPeriod(ChartProgram& program) {
    TextScreen& screen = program.screen;
    if (askAnotherPeriod(program)) {
        screen.printText("Yes");
        screen.clearScreen();
        screen.printLine();
        screen.printLine();
        return State::Period;
    }
    screen.printText("No");
    return State::TitleScreen;
}

[[noreturn]] void exitToMenu(ChartProgram& program) {
    program.line.enter(kExitLine);
    program.screen.setColor(7, 0);
    program.screen.clearScreen();
    console::handOffToMenu(program.screen, program.line, kHandOffLine);
}

// Nothing entered survives: the record is replaced whole and the start-up
// runs again; the error trap stays armed.
State startOver(ChartProgram& program) {
    program.line.enter(kStartOverLine);
    program.chart = ChartState{};
    setUpConsole(program.screen);
    return State::StartUp;
}

[[noreturn]] void runStates(ChartProgram& program) {
    State state = State::StartUp;
    for (;;) {
        switch (state) {
            case State::StartUp: state = startUp(program); break;
            case State::TitleScreen: state = titleScreen(program); break;
            case State::Name: state = name(program); break;
            case State::BirthDate: state = birthDate(program); break;
            case State::Period: state = period(program); break;
            case State::Chart: state = chart(program); break;
            case State::AnotherPeriod: state = anotherPeriod(program); break;
            case State::Exit: exitToMenu(program);
            case State::StartOver: state = startOver(program); break;
        }
    }
}

}  // namespace

void runTalmeris(TextScreen& screen) {
    ChartProgram program{screen, {}, {}};
    program.line.enter(kStartUpLine);
    setUpConsole(screen);
    console::runUnderErrorTrap(screen, program.line, kHandOffLine, console::reportCodeAndLine,
                               [&] { runStates(program); });
}

void showTitleScreen(TextScreen& screen, const ChartState& chart) {
    screen.setColor(7, 0);
    screen.clearScreen();

    screen.moveCursor(25, 2);
    screen.setColor(0, 7);
    screen.printText(chart.noticeLine);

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

    screen.moveCursor(6, 1);
}

bool askAnotherPeriod(ChartProgram& program) {
    TextScreen& screen = program.screen;
    program.line.enter(kAnotherPeriodLine);
    const std::string question = program.chart.birthData.name + std::string(kAnotherPeriodQuestion);
    screen.setColor(11, 0);
    screen.moveCursor(25, centreColumn(static_cast<int>(question.size())));
    screen.printText(question);
    screen.setColor(15, 0);
    // Waiting blocks in the terminal instead of polling in a loop; the
    // answer is the same as polling would give.
    for (;;) {
        const std::string key = console::upperCase(screen.waitForKey());
        if (key == "Y") return true;
        if (key == "N") return false;
        screen.beep();
    }
}

}  // namespace monthchart
