#pragma once
// The runner of the web edition: runs a program on the page's terminal and
// tells the page how it ended, since a browser has no process to exit and
// main's return value is lost once a wait for a key has yielded.

#include <string>
#include <string_view>
#include <vector>

#include "console/program.hpp"
#include "console/program_end.hpp"

namespace terminals::web {

using console::CallableRef;
using console::Ending;
using console::Program;

// How the page learns of an ending; the kinds are the page's own numbers.
struct PageEnding {
    enum class Kind { Exit = 0, Failure = 1 };
    Kind kind = Kind::Exit;
    int status = 0;
    bool blankScreen = false;  // the page's last screen is to be blanked in 7 on 0
};

// A browser starts no other program: the menu hand-off takes the quiet end
// (a blank screen in 7 on 0, status 0). There are no signals in a page, but
// an ending by one keeps its shell status.
PageEnding pageEndingOf(const Ending& ending);

// Returns the exit status for main; the page has been told before. The
// answers are typed ahead into the program's prompts.
int runInBrowser(std::string_view moduleName, CallableRef<void(console::TextScreen&)> body,
                 std::vector<std::string> answers = {});

// The answers the page's address gives the program (name, born, and day or
// month), none when it gives none; a form the program cannot take is told
// to the page, and the program then starts without answers.
std::vector<std::string> answersInAddress(const Program& program);

}  // namespace terminals::web
