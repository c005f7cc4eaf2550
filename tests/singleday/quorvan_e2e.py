#!/usr/bin/env python3
"""quorvan in a real terminal: the built program in a private tmux server
(80x25, TERM=tmux-256color), answers in through send-keys, the screen out
through capture-pane with colours, compared with a golden page. Cases of the
one harness, tests/e2e/tmux_pane.py.

Usage: quorvan_e2e.py TMUX QUORVAN CASE   (CASE "list" prints the case names)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from tmux_pane import (Page, TmuxPane, check, check_page, load_page, run_cases,  # noqa: E402
                       wait_until)

TERM = "tmux-256color"
WORKED_EXAMPLE = os.path.join(HERE, "worked_example.page")
NAME_PROMPT = " ENTER FIRST & LAST NAME or (ENTER/RETURN) : "


def case_worked_example(tmux, quorvan):
    """JOHN DOE's 40th birthday cell for cell with the cursor hidden at the
    question; N goes back to the title screen and an empty name then ends
    quietly on a blank screen."""
    with TmuxPane(tmux, quorvan, TERM, name="quorvan-reading") as pane:
        pane.start()
        pane.wait_for_text(10, NAME_PROMPT)
        for text in ("john doe", "1950", "mar", "10"):
            pane.answer(text)
        pane.wait_for_screen("WHAT YEAR DO YOU WANT BIOTHYTHM FOR")
        for text in ("1990", "MARCH", "10"):
            pane.answer(text)
        pane.wait_for_text(25, "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ? ", column=20)
        check_page(pane, load_page(WORKED_EXAMPLE))
        check(pane.cursor()[2] is False, "the cursor shows at the closing question")
        check(pane.bells() == 0, "bells: %d" % pane.bells())

        pane.send("n")
        pane.wait_for_text(10, NAME_PROMPT)
        pane.send("Enter")
        status = pane.wait_for_status()
        check(status == 0, "exit status %d, want 0" % status)
        check(pane.stty_restored(), "stty -g differs after the end")
        check(pane.read("stderr.txt") == b"", "stderr: %r" % pane.read("stderr.txt"))
        wait_until(lambda: pane.screen_text().strip() == "", "a blank screen after the quiet end")
        check_page(pane, Page(7, 0))


CASES = {
    "worked-example": case_worked_example,
}


def main(arguments):
    return run_cases(CASES, arguments, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
