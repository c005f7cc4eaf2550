#include "console/dialog.hpp"

#include "console/program_end.hpp"
#include "console/text_ops.hpp"

namespace console {

std::string readAnswer(TextScreen& screen, std::string_view prompt) {
    screen.setColor(2, 0);
    screen.printText(prompt);
    screen.setColor(15, 0);
    return trimBlanks(upperCase(screen.readLine()));
}

bool waitForYesOrNo(TextScreen& screen) {
    // Waiting blocks in the terminal instead of polling in a loop; the
    // answer is the same as polling would give.
    for (;;) {
        const std::string key = upperCase(screen.waitForKey());
        if (key == "Y") return true;
        if (key == "N") return false;
        if (isBreakKey(key)) breakProgram(screen);
        screen.beep();
    }
}

void setRefusalColour(TextScreen& screen) { screen.setColor(kRefusalColour, 0); }

}  // namespace console
