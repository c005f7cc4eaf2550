// quorvan, the single-day biorhythm program.

#include "quorvan.hpp"
#include "terminal_main.hpp"

int main() { return console::runInTerminal("quorvan", "QUORVAN", singleday::runQuorvan); }
