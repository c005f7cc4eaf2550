#pragma once
// The three dialogs that take the person's name, the birth date and, on a
// page of its own, the day to be read. Each returns only with a valid answer.

#include <string>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "singleday/day_record.hpp"

namespace singleday {

// The name, upper case and trimmed, at most 35 characters; empty means leave.
std::string askName(console::TextScreen& screen, console::ProgramLine& line);

// Fills the birth year, month and day; February 29 of a year that has none
// starts again at the year.
void askBirthDate(console::TextScreen& screen, console::ProgramLine& line, BirthData& birth);

// Draws the date page and fills the target; a date before the birth date
// draws the page afresh and starts again at the year.
void askTargetDate(console::TextScreen& screen, console::ProgramLine& line, const BirthData& birth,
                   TargetDate& target);

}  // namespace singleday
