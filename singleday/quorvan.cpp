/*
 * Runs the single-day dialog as a state machine: each step function does one page and returns the
 * state that follows. The steps share one DayRecord, filled in order by name, birth, target day
 * and levels, so a later step relies on the earlier ones having run. They also share one
 * ProgramLine, and a step enters its line number there before its work. The loop has no normal
 * exit; it ends by unwinding.
 */
#include "singleday/quorvan.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/dialog.hpp"
#include "console/program_end.hpp"
#include "core/calendar.hpp"
#include "core/zodiac.hpp"
#include "generated/build_settings.hpp"
#include "singleday/day_reading.hpp"
#include "singleday/day_record.hpp"
#include "singleday/entry_dialog.hpp"

namespace singleday {

namespace {

using console::ProgramLine;
using console::TextScreen;

// End is reached only from TitleAndName, when the name comes back empty.
enum class State { TitleAndName, BirthEntry, DatePage, Reading, ClosingQuestion, End };

void startUp(TextScreen& screen) {
    screen.hideKeyLabels();
    screen.setColor(11, 0);
    screen.clearScreen();
    for (int key = 1; key <= 10; ++key) screen.clearFunctionKeyText(key);
    screen.setCursorVisible(false);
}

State showTitleAndAskName(TextScreen& screen, ProgramLine& line, DayRecord& record) {
    record = DayRecord{};  // a new person: every field is entered anew
    line.enter(kTitleScreenLine);
    screen.clearScreen();
    showTitleScreen(screen);
    record.birth.name = askName(screen, line);
    return record.birth.name.empty() ? State::End : State::BirthEntry;
}

State askBirth(TextScreen& screen, ProgramLine& line, DayRecord& record) {
    askBirthDate(screen, line, record.birth);
    return State::DatePage;
}

State askDayToRead(TextScreen& screen, ProgramLine& line, DayRecord& record) {
    // This state is entered again for each further day, so the day name and sign are derived
    // afresh from the stored birth date.
    line.enter(kBirthDayNameAndSignLine);
    const core::CalendarDate birth = birthDateOf(record.birth);
    record.birthDayName = core::dayOfWeek(birth);
    record.signName = core::zodiacSignFor(birth);
    askTargetDate(screen, line, record.birth, record.target);
    return State::Reading;
}

State showReading(TextScreen& screen, ProgramLine& line, DayRecord& record) {
    line.enter(kDayLevelsLine);
    screen.setColor(7, 0);
    screen.clearScreen();
    screen.printLine(" STAND BY ....");
    // The levels must be in the record before the reading is shown from it; the stand-by line is
    // printed ahead of both.
    workOutLevels(record);
    showDayReading(screen, line, record);
    screen.finishPage();
    return State::ClosingQuestion;
}

State askAnotherDayOrPerson(TextScreen& screen, ProgramLine& line) {
    line.enter(kClosingQuestionLine);
    const bool anotherDay = askAnotherDay(screen);
    // Cleared only after the answer, so the reading stays up behind the question. Y goes back to
    // DatePage with name and birth kept; N goes to TitleAndName, which empties the record.
    screen.clearScreen();
    return anotherDay ? State::DatePage : State::TitleAndName;
}

[[noreturn]] void runMainLoop(TextScreen& screen, ProgramLine& line) {
    DayRecord record;
    State state = State::TitleAndName;
    for (;;) {
        switch (state) {
            case State::TitleAndName: state = showTitleAndAskName(screen, line, record); break;
            case State::BirthEntry: state = askBirth(screen, line, record); break;
            case State::DatePage: state = askDayToRead(screen, line, record); break;
            case State::Reading: state = showReading(screen, line, record); break;
            case State::ClosingQuestion: state = askAnotherDayOrPerson(screen, line); break;
            // Must not return: the state would still be End, and the loop would hand off again.
            case State::End: console::handOffToMenu(screen, line, kHandOffLine);
        }
    }
}

}  // namespace

// Expects a cleared screen, since it writes only its own text. The notice on row 25 goes first,
// then the cursor returns to the top for the rest, and colour 7 on 0 is left set for what follows.
void showTitleScreen(TextScreen& screen) {
    screen.setColor(0, 7);
    screen.moveCursor(25, 1);
    screen.printText(settings::kNoticeLine);
    screen.moveCursor(1, 21);
    screen.printLine("  B I O R H Y T H M    Q U O R V A N  ");
    screen.setColor(3, 0);
    screen.printText(settings::kVersionLabel);
    screen.advanceToColumn(settings::updatedLabelColumn(settings::kUpdatedLabel));
    screen.printLine(settings::kUpdatedLabel);
    screen.printLine();
    screen.setColor(14, 0);
    screen.printLine("                WHY WASTE 25 CENTS IN A BIORHYTHM QUORVAN WHEN");
    screen.printLine("                           YOU CAN GET IT HERE !!!!");
    screen.printLine();
    screen.setColor(7, 0);
    screen.printLine("                  ENTER NAME AND BIRTH INFORMATION FOR PERSON");
    screen.printLine("                          WHOSE BIORHYTHM IS DESIRED.");
    screen.printLine();
}

bool askAnotherDay(TextScreen& screen) {
    screen.setColor(14, 0);
    screen.moveCursor(25, 20);
    screen.printText("DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ? ");
    return console::waitForYesOrNo(screen);
}

void runQuorvan(TextScreen& screen) {
    // Declared outside the trap and given to both it and the main loop, so the line entered last
    // is still there when an error is caught. Start-up runs before the trap is in place.
    ProgramLine line;
    line.enter(kStartUpLine);
    startUp(screen);
    console::runUnderErrorTrap(
        screen, line, kHandOffLine, console::reportWithNotice, [&] { runMainLoop(screen, line); });
}

}  // namespace singleday
