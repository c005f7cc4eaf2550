#include "terminals/web/web_runner.hpp"

#include <emscripten.h>

#include <exception>
#include <string>

#include "terminals/web/web_terminal.hpp"

namespace console {
namespace {

constexpr int kFailureStatus = 1;

// clang-format off
EM_JS(void, pageEnded, (int kind, int status, const char* message), {
    Module.page.ended(kind, status, UTF8ToString(message));
});
// clang-format on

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
    return {PageEnding::Kind::Failure, kFailureStatus, false};
}

int runInBrowser(std::string_view moduleName, const ProgramBody& body) {
    WebTerminal terminal;
    try {
        const PageEnding ending = pageEndingOf(runProgramOn(terminal, moduleName, body));
        if (ending.blankScreen) terminal.present(ScreenImage{});
        tellPage(ending);
        return ending.status;
    } catch (const std::exception& failure) {
        tellPage({PageEnding::Kind::Failure, kFailureStatus, false}, failure.what());
        return kFailureStatus;
    }
}

}  // namespace console
