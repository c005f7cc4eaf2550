// The yardstick for the programs' start-up: the least a curses program does
// before it can show a screen. It starts curses, clears the screen, draws one
// line, waits for a key and restores the terminal; nothing more.

#include <curses.h>

int main() {
    initscr();
    raw();
    noecho();
    clear();
    mvaddstr(0, 0, "BASELINE: ONE LINE ON A CLEARED SCREEN");
    refresh();
    getch();
    endwin();
    return 0;
}
