// talmeris in a web page: the same program over the page's terminal.

#include "console/web_runner.hpp"
#include "monthchart/talmeris.hpp"

int main() { return console::runInBrowser("TALMERIS", monthchart::runTalmeris); }
