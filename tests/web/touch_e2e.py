#!/usr/bin/env python3
"""The phone cases of page_e2e.py that need no DevTools, in Firefox with a
touch screen (touch events, a finger as the coarse primary pointer, taps
as WebDriver's touch pointer): the preview of a word being composed, its
composition given as the composition events an input method sends, and the
start page's targets for a finger.

Usage: touch_e2e.py SITE PROGRAM HEADLESS_SCREEN VERSION UPDATED NOTICE CASE
       touch_e2e.py list [PROGRAM]
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from browser import BrowserFailure, SiteServer  # noqa: E402
from engines import Firefox  # noqa: E402
from page_e2e import PageDriver, case_composition_preview, case_start_targets  # noqa: E402
from tmux_pane import TestFailure, run_cases  # noqa: E402
from web_e2e import case_runners, prepare  # noqa: E402

# One composition event at the page's text input, as an input method sends it.
COMPOSITION_EVENT = """((kind, data) => {
  document.getElementById("typing").dispatchEvent(new CompositionEvent(kind, { data, bubbles: true }));
  return 0; })(%r, %r)"""


class EventIme:
    """An input method as its composition events: Firefox's WebDriver has
    none of its own."""

    def __init__(self, browser):
        self.browser = browser
        self.composing = False

    def _send(self, kind, data):
        self.browser.evaluate(COMPOSITION_EVENT % (kind, data))

    def compose(self, text):
        if not self.composing:
            self._send("compositionstart", "")
            self.composing = True
        self._send("compositionupdate", text)

    def commit(self, text):
        self._send("compositionend", text)
        self.composing = False

    def cancel(self):
        self.commit("")


CASES = {
    "composition-preview": lambda driver, settings: case_composition_preview(driver, settings,
                                                                             EventIme(driver.browser)),
    "start-targets": case_start_targets,
}


def run_case(site, program, headless, case, settings):
    with SiteServer(site) as server, Firefox(touch=True) as browser:
        try:
            CASES[case](PageDriver(browser, server, program, headless), settings)
        except BrowserFailure as failure:
            raise TestFailure(str(failure))


def main(arguments):
    return run_cases(case_runners(CASES, run_case), arguments, __doc__, count=8, prepare=prepare)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
