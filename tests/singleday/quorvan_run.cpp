#include "quorvan_run.hpp"

#include <stdlib.h>

#include <algorithm>
#include <stdexcept>

#include "quorvan.hpp"

namespace singleday::testing {

namespace {

// "70x10 07x35" to "70707070707070707070" followed by 35 times "07".
std::string expandColours(std::string_view runs) {
    std::string colours;
    std::size_t pos = 0;
    while (pos < runs.size()) {
        if (runs[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(runs.find(' ', pos), runs.size());
        const std::string_view run = runs.substr(pos, end - pos);
        if (run.size() < 4 || run[2] != 'x') throw std::invalid_argument("bad colour run: " + std::string(run));
        const int count = std::stoi(std::string(run.substr(3)));
        for (int i = 0; i < count; ++i) colours += run.substr(0, 2);
        pos = end;
    }
    return colours;
}

}  // namespace

std::string renderPage(const Page& page) {
    std::string out;
    for (const PageRow& row : page) {
        std::string text(row.text);
        text.resize(console::kColumns, ' ');
        out += text + "|\n";
    }
    for (const PageRow& row : page) out += expandColours(row.colours) + "\n";
    return out;
}

std::string trimmedRow(const console::Grid& grid, int row) {
    std::string text = console::rowText(grid, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

void QuorvanRun::answer(std::string_view text) {
    terminal.type(text);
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
    return console::runHeadless(terminal, "QUORVAN", singleday::runQuorvan);
}

}  // namespace singleday::testing
