#!/usr/bin/env python3
"""talmeris in a real terminal: the built program in a private tmux server
(80x25, TERM=tmux-256color), answers in through send-keys, the screen out
through capture-pane with colours, compared with the golden page the headless
tests use. Cases of the one harness, tests/e2e/tmux_pane.py.

Usage: talmeris_e2e.py TMUX TALMERIS CASE   (CASE "list" prints the case names)
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from tmux_pane import (TmuxPane, check, check_ended, check_no_stderr, check_page, load_page,  # noqa: E402
                       run_cases, wait_until)

TERM = "tmux-256color"
WORKED_EXAMPLE = os.path.join(HERE, "worked_example.page")


def start(pane):
    pane.start()
    pane.wait_for_text(6, "ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ")


def check_regular_end(pane):
    check_ended(pane, 0)
    check_no_stderr(pane)


def case_worked_example(tmux, talmeris):
    """The chart of the worked example cell for cell, the question beeping at
    other keys, N back to the title screen, an empty name a quiet end."""
    with TmuxPane(tmux, talmeris, TERM, name="talmeris-chart") as pane:
        start(pane)
        for text in ("John Doe", "1950", "MAR", "10", "1950", "MAR"):
            pane.answer(text)
        pane.wait_for_text(25, "JOHN DOE DO YOU WISH TO CHECK ANOTHER PERIOD ? ", column=16)
        check_page(pane, load_page(WORKED_EXAMPLE))
        check(pane.cursor()[2] is False, "cursor visible at the question")
        check(pane.bells() == 0, "bells before the question: %d" % pane.bells())

        pane.send("x")
        wait_until(lambda: pane.bells() == 1, "one bell for x, counted %d" % pane.bells())
        check_page(pane, load_page(WORKED_EXAMPLE))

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
        pane.answer("ANN")
        pane.answer("40000%")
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
