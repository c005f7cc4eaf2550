#include "talmeris.hpp"
#include "terminal_main.hpp"

int main() { return console::runInTerminal("talmeris", "TALMERIS", monthchart::runTalmeris); }
