// A small program on the console for the end-to-end tests in a real
// terminal: a line on row 25, a coloured word, the bell, then the codes of
// each key on row 5 until "q" ends it; "m" hands over to ./ZEK.EXE; "p"
// stays busy for a moment, then polls the keys typed meanwhile onto row 6;
// "e" fails with an exception that no error trap takes.

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "console/program_end.hpp"
#include "console/text_screen.hpp"
#include "terminals/curses/terminal_main.hpp"

namespace {

constexpr auto kBusyTime = std::chrono::milliseconds(500);

std::string codes(const console::Key& key) {
    std::string text;
    for (const char c : key) text += " " + std::to_string(static_cast<unsigned char>(c));
    return text;
}

// "KEY" and the key's character codes, padded to overwrite a longer one.
std::string keyCodesLine(const console::Key& key) {
    std::string line = "KEY" + codes(key);
    line.resize(20, ' ');
    return line;
}

// The keys typed while the program was busy, polled until none is left.
std::string polledKeysLine(console::TextScreen& screen) {
    std::this_thread::sleep_for(kBusyTime);
    std::string line = "POLLED";
    for (console::Key key = screen.pollKey(); !key.empty(); key = screen.pollKey()) {
        line += codes(key);
    }
    return line;
}

void showKeys(console::TextScreen& screen) {
    screen.setColor(11, 0);
    screen.moveCursor(25, 1);
    screen.printText("ROW 25 STAYS");
    screen.setColor(14, 0);
    screen.moveCursor(3, 10);
    screen.printText("HELLO");
    screen.setColor(0, 7);
    screen.printText("X");
    screen.beep();
    for (;;) {
        const console::Key key = screen.waitForKey();
        if (key == "q") console::endProgram(0);
        if (key == "e") throw std::runtime_error("the demo failed on purpose");
        if (key == "m") {
            throw console::ProgramEnds{{console::Ending::Kind::ReplaceProcess, 0, "./ZEK.EXE", 0}};
        }
        screen.setColor(7, 0);
        if (key == "p") {
            const std::string polled = polledKeysLine(screen);
            screen.moveCursor(6, 1);
            screen.printText(polled);
            continue;
        }
        screen.moveCursor(5, 1);
        screen.printText(keyCodesLine(key));
    }
}

}  // namespace

int main() { return terminals::curses::runInTerminal("console_demo", "DEMO", showKeys); }
