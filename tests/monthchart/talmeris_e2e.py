#!/usr/bin/env python3
"""talmeris in a real terminal: the built program in a private tmux server
(80x25, TERM=tmux-256color), answers in through send-keys, the screen out
through capture-pane with colours, compared with the page the headless tests
use. The server is killed however the case ends.

Usage: talmeris_e2e.py TMUX TALMERIS CASE   (CASE "list" prints the case names)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from tmux_pane import (COLUMNS, ROWS, TmuxPane, check, run_cases,  # noqa: E402
                       wait_until)

TERM = "tmux-256color"

# The colour letters of the page files, as PC foreground and background.
LETTER_COLOURS = {
    ".": (7, 0), "#": (0, 7), "y": (14, 0), "w": (15, 0), "r": (12, 0),
    "g": (2, 0), "c": (3, 0), "m": (5, 0), "C": (11, 0), "M": (13, 0),
}
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def look(fg, bg):
    """tmux's (fg, bg, bold, reverse) of a PC colour pair on a 256-colour terminal."""
    return (PC_TO_ANSI[fg & 7] + (fg & 8), PC_TO_ANSI[bg], False, False)


def load_page(name):
    """25 rows of (character, look) from a page file."""
    with open(os.path.join(HERE, name)) as f:
        rows = [line.rstrip("\n")[1:-1] for line in f if not line.startswith("#")]
    check(len(rows) == 2 * ROWS and all(len(r) == COLUMNS for r in rows), name + ": malformed page")
    return [[(character, look(*LETTER_COLOURS[letter]))
             for character, letter in zip(rows[r], rows[ROWS + r])] for r in range(ROWS)]


def check_page(pane, page):
    grid = pane.capture()
    differences = []
    for r in range(ROWS):
        for c in range(COLUMNS):
            cell = grid[r][c]
            want_character, want_look = page[r][c]
            if cell.character != want_character or cell.look() != want_look:
                differences.append("row %d column %d: %r, want %r %s"
                                   % (r + 1, c + 1, cell, want_character, want_look))
    check(not differences, "page differs at %d cells, first: %s\n%s"
          % (len(differences), differences[:5], pane.screen_text()))


def answer(pane, text):
    pane.send("-l", text)
    pane.send("Enter")


def start(pane):
    pane.start()
    pane.wait_for_text(6, "ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ")


def check_regular_end(pane):
    status = pane.wait_for_status()
    check(status == 0, "exit status %d, want 0" % status)
    check(pane.stty_restored(), "stty -g differs after the end")
    check(pane.read("stderr.txt") == b"", "stderr: %r" % pane.read("stderr.txt"))


def case_worked_example(tmux, talmeris):
    """The chart of the worked example cell for cell, the question beeping at
    other keys, N back to the title screen, an empty name a quiet end."""
    with TmuxPane(tmux, talmeris, TERM, name="talmeris-chart") as pane:
        start(pane)
        for text in ("John Doe", "1950", "MAR", "10", "1950", "MAR"):
            answer(pane, text)
        pane.wait_for_text(25, "JOHN DOE DO YOU WISH TO CHECK ANOTHER PERIOD ? ", column=16)
        check_page(pane, load_page("worked_example.page"))
        check(pane.cursor()[2] is False, "cursor visible at the question")
        check(pane.bells() == 0, "bells before the question: %d" % pane.bells())

        pane.send("x")
        wait_until(lambda: pane.bells() == 1, "one bell for x, counted %d" % pane.bells())
        check_page(pane, load_page("worked_example.page"))

        pane.send("n")
        pane.wait_for_text(1, "  B I O R H Y T H M  ", column=30)
        pane.wait_for_text(6, "ENTER FIRST & LAST NAME")
        pane.send("Enter")
        check_regular_end(pane)
        check(pane.screen_text().strip() == "", "quiet end left:\n" + pane.screen_text())


def case_error_report(tmux, talmeris):
    """A year with a type mark it does not satisfy ends in the error report:
    the code, and at column 15 the line of the birth year."""
    with TmuxPane(tmux, talmeris, TERM, name="talmeris-error") as pane:
        start(pane)
        answer(pane, "ANN")
        answer(pane, "40000%")
        check_regular_end(pane)
        check(pane.text(1).rstrip() == " 13" + " " * 11 + " 300",
              "row 1: %r\n%s" % (pane.text(1), pane.screen_text()))


CASES = {
    "worked-example": case_worked_example,
    "error-report": case_error_report,
}


def main(arguments):
    return run_cases(CASES, arguments, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
