/*
 * Turns answers into keys queued on the scripted terminal, in the order the program asks for them,
 * and then runs the program over that queue, so a test must queue its keys before it calls run().
 */
#include "tests/singleday/quorvan_run.hpp"

#include "singleday/quorvan.hpp"

namespace singleday::tests {

void QuorvanRun::answer(std::string_view text) {
    terminal.type(text);
    // The carriage return is the ENTER key; single-key questions are answered through
    // terminal.type() directly.
    terminal.type("\r");
}

void QuorvanRun::answers(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) answer(text);
}

void QuorvanRun::enterPerson(std::string_view name, const Date& birth) {
    answer(name);
    answer(std::to_string(birth.year));
    answer(birth.month);
    answer(std::to_string(birth.day));
}

void QuorvanRun::enterTargetDate(const Date& target) {
    answer(std::to_string(target.year));
    answer(target.month);
    answer(std::to_string(target.day));
}

std::optional<console::Ending> QuorvanRun::run() {
    return terminals::scripted::runHeadless(terminal, "QUORVAN", singleday::runQuorvan);
}

}  // namespace singleday::tests
