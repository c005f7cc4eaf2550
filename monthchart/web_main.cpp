// talmeris in a web page: the same program over the page's terminal.

#include "talmeris.hpp"
#include "web_runner.hpp"

int main() { return console::runInBrowser("TALMERIS", monthchart::runTalmeris); }
