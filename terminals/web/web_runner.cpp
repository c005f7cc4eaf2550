/*
 * Runs a program against the page's terminal and passes data both ways through small JavaScript
 * functions, most of them calling the object Module.page. answersInAddress comes first: it reads
 * the address's fields, lets the program turn them into answers, and its result goes into
 * runInBrowser. That types the answers ahead, runs the body, maps the ending with pageEndingOf and
 * reports it through tellPage before returning the same status.
 */
#include "terminals/web/web_runner.hpp"

#include <emscripten.h>

#include <exception>
#include <string>
#include <utility>

#include "terminals/web/web_terminal.hpp"

namespace terminals::web {

using namespace console;
namespace {

constexpr int kFailureStatus = 1;

// clang-format off
EM_JS(void, pageEnded, (int kind, int status, const char* message), {
    Module.page.ended(kind, status, UTF8ToString(message));
});
// The address's answer `field` (0 the name, 1 the birth date, 2 the day or
// month) into `buffer`, cut to `size` bytes; the bytes it takes, 0 for none.
EM_JS(int, pageAheadField, (int field, char* buffer, int size), {
    const text = Module.page.aheadField(field) || "";
    if (buffer) stringToUTF8(text, buffer, size);
    return new TextEncoder().encode(text).length;
});
EM_JS(void, pageAheadProblem, (const char* problem), {
    Module.page.aheadProblem(UTF8ToString(problem));
});
// Today in the page's time zone, YYYY-MM-DD, into `buffer`. The C library's
// localtime would bring emscripten's time zone code, 1 KB of the module's
// JavaScript, for this one date.
EM_JS(void, pageLocalDate, (char* buffer, int size), {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    stringToUTF8(now.getFullYear() + "-" + two(now.getMonth() + 1) + "-" + two(now.getDate()), buffer, size);
});
// clang-format on

std::string localDate() {
    // Ten characters and the closing NUL fit, with room to spare.
    char buffer[16] = {};
    pageLocalDate(buffer, sizeof buffer);
    return buffer;
}

// Asks twice: a null buffer only measures the UTF-8 bytes, then the second call fills.
// stringToUTF8 also writes a NUL, so "Zoë" (4 bytes) needs 5, and the resize drops the NUL again.
// An absent field gives an empty string.
std::string aheadField(int field) {
    const int size = pageAheadField(field, nullptr, 0);
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    pageAheadField(field, text.data(), size + 1);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

void tellPage(const PageEnding& ending, const std::string& message = {}) {
    pageEnded(static_cast<int>(ending.kind), ending.status, message.c_str());
}

}  // namespace

PageEnding pageEndingOf(const Ending& ending) {
    switch (ending.kind) {
        case Ending::Kind::Exit: return {PageEnding::Kind::Exit, ending.status, false};
        case Ending::Kind::ReplaceProcess: return {PageEnding::Kind::Exit, 0, true};
        case Ending::Kind::Signal:
            return {PageEnding::Kind::Exit, signalExitStatus(ending.signal), false};
    }
    // Reached only when the kind matches no case above.
    return {PageEnding::Kind::Failure, kFailureStatus, false};
}

std::vector<std::string> answersInAddress(const Program& program) {
    const std::string name = aheadField(0);
    const std::string born = aheadField(1);
    const std::string period = aheadField(2);
    // One filled field is enough to go on; the program then judges the combination.
    if (name.empty() && born.empty() && period.empty()) return {};
    const std::string today = localDate();
    AnswersAhead ahead = program.answersAhead({name, born, period, today});
    if (!ahead.problem.empty()) pageAheadProblem(ahead.problem.c_str());
    // A member is not moved from implicitly on return, so without the move the vector would be
    // copied.
    return std::move(ahead.answers);
}

int runInBrowser(std::string_view moduleName, CallableRef<void(console::TextScreen&)> body,
                 std::vector<std::string> answers) {
    WebTerminal terminal;
    // Must precede the run, since the terminal's waitForKey takes these answers before any queued
    // key.
    terminal.typeAhead(std::move(answers));
    try {
        const PageEnding ending = pageEndingOf(runProgramOn(terminal, moduleName, body));
        // Blanked before the page is told of the ending, so the blank screen is already there when
        // it hears.
        if (ending.blankScreen) terminal.present(ScreenImage{});
        tellPage(ending);
        return ending.status;
    } catch (const std::exception& failure) {
        tellPage({PageEnding::Kind::Failure, kFailureStatus, false}, failure.what());
        return kFailureStatus;
    }
}

}  // namespace terminals::web
