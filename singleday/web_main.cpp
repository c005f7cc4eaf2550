// quorvan in a web page: the same program over the page's terminal.

#include "quorvan.hpp"
#include "web_runner.hpp"

int main() { return console::runInBrowser("QUORVAN", singleday::runQuorvan); }
