#include "talmeris.hpp"
#include "terminal_main.hpp"

int main() { return console::runInTerminal("TALMERIS", monthchart::runTalmeris); }
