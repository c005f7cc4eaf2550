// quorvan in a web page: the same program over the page's terminal.

#include "console/web_runner.hpp"
#include "singleday/quorvan.hpp"

int main() { return console::runInBrowser("QUORVAN", singleday::runQuorvan); }
