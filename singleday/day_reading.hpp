#pragma once
// The reading page: who and which day, the three cycle levels with their
// state words, the greetings and the life-area ratings.

#include <string>
#include <string_view>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "core/cycles.hpp"
#include "singleday/day_record.hpp"

namespace singleday {

// The level as number text with "+" in place of the blank above 0: "+3", "-2", " 0".
std::string levelText(core::CycleLevel level);
// "(LOW)" below 0, "(HIGH)" above 0, "CRITICAL" at 0.
std::string_view stateWord(core::CycleLevel level);

// The levels of the target day, from its DaysLived.
void workOutLevels(DayRecord& record);

void printReadingHeader(console::TextScreen& screen, const DayRecord& record);
void printCycleLines(console::TextScreen& screen, const DayRecord& record);
void showDayReading(console::TextScreen& screen, console::ProgramLine& line,
                    const DayRecord& record);

}  // namespace singleday
