#!/usr/bin/env python3
"""A set of the browser cases in Firefox (WebDriver BiDi) and in WebKitGTK
(WebKitWebDriver): the worked examples typed with real keys, a mouse
selection dragged across rows, a paste, the bell, and the screen's fit at
390x844. Screens are read and compared as web_e2e.py does in Chromium.

Usage: engine_e2e.py SITE PROGRAM HEADLESS_SCREEN VERSION UPDATED NOTICE ENGINE CASE
       engine_e2e.py list [PROGRAM]
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from browser import BrowserFailure, SiteServer, wait_until  # noqa: E402
from engines import ENGINES  # noqa: E402
from page_e2e import PASTED, check_layout  # noqa: E402
from tmux_pane import ROWS, TestFailure, UsageError, check, run_cases  # noqa: E402
from web_e2e import SCREEN_CELLS, Driver, case_worked_example, prepare  # noqa: E402


CELL_CENTRE = """((row, column) => { const [left, top, right, bottom] = (%s)()[(row - 1) * 80 + column - 1].box;
    return [(left + right) / 2, (top + bottom) / 2]; })(%%d, %%d)""" % SCREEN_CELLS


def case_selection(driver, settings):
    """A mouse drag across rows selects those rows and no others, as a copy
    of the selection takes them."""
    browser = driver.browser
    driver.start()
    shot = driver.snapshot()
    # From the first character of a row with text to the last of another:
    # the next such row, one further down, and the last.
    rows = [r for r in range(1, ROWS + 1) if shot.text(r).strip()]
    drags = [(rows[0], rows[1]), (rows[1], rows[-2]), (rows[0], rows[-1])]
    for row, end_row in drags:
        column = len(shot.text(row)) - len(shot.text(row).lstrip()) + 1
        end_column = len(shot.text(end_row).rstrip())
        browser.evaluate("getSelection().removeAllRanges()")
        start, end = browser.evaluate(CELL_CENTRE % (row, column)), browser.evaluate(CELL_CENTRE % (end_row, end_column))
        middle = [(start[0] + end[0]) / 2, (start[1] + end[1]) / 2]
        browser.drag([start, middle, end])
        selected = browser.evaluate("String(getSelection())").split("\n")
        first, last = shot.text(row)[column - 1:].rstrip(), shot.text(end_row)[:end_column]
        check(len(selected) == end_row - row + 1 and selected[0] == first
              and abs(len(selected[-1]) - end_column) <= 1 and last.startswith(selected[-1]),
              "a drag from row %d column %d to row %d column %d selected %d rows: %r"
              % (row, column, end_row, end_column, len(selected), selected[:3] + ["..."] + selected[-2:]))


def case_paste(driver, settings):
    """Several answers pasted at once, one a line, fill in the whole dialog:
    the model's page for the same keys at the closing question."""
    driver.start()
    text = PASTED[driver.program.kind]
    driver.browser.click(*driver.browser.evaluate(CELL_CENTRE % (13, 40)))
    driver.browser.paste(text)
    driver._sent([[ord(c)] for c in text.replace("\r\n", "\n").replace("\n", "\r")])
    driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    driver.wait_for_model()


# Counts the tones the page starts and the flashes of the screen, and keeps
# the audio context the page makes (pageAudio).
COUNT_BELLS = """(() => { window.tones = 0; window.flashes = 0; window.pageAudio = null;
  const Context = window.AudioContext;
  if (Context) window.AudioContext = class extends Context {
    constructor(...a) { super(...a); window.pageAudio = this; } };
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function (...a) { ++window.tones; return start.apply(this, a); };
  new MutationObserver(() => { if (document.getElementById("screen").classList.contains("flash")) ++window.flashes; })
    .observe(document.getElementById("screen"), { attributes: true }); })()"""


def case_bell(driver, settings):
    """The first bell of a page, a key without a meaning at the name prompt:
    a tone where the engine's audio runs, and a flash of the screen only
    where it does not; never both, never neither."""
    browser = driver.browser
    driver.start()
    browser.evaluate(COUNT_BELLS)
    driver.press("Up")
    driver.wait_for_bells(1)
    wait_until(lambda: browser.evaluate("tones + flashes") > 0, "the bell's tone or flash")
    tones, flashes, state = browser.evaluate("[tones, flashes, pageAudio ? pageAudio.state : 'none']")
    if state == "running":
        check((tones, flashes) == (1, 0), "%d tones and %d flashes with the audio running" % (tones, flashes))
    else:
        check((tones, flashes) == (0, 1), "%d tones and %d flashes with the audio %s" % (tones, flashes, state))
    print("the first bell: %s (audio %s)" % ("a tone" if tones else "a flash", state))


class InFrame:
    """The page in a 390x844 frame of the start page: a phone's width, which
    a desktop browser's window may not go down to (WebKitGTK's MiniBrowser
    stops at 447)."""

    def __init__(self, browser):
        self.browser = browser

    def evaluate(self, expression):
        return self.browser.evaluate("document.getElementById('phone').contentWindow.eval(%s)"
                                     % json.dumps(expression))


def case_fit(driver, settings):
    """At 390x844 the 80 cells fill the width in quarter pixels, every glyph
    fits its cell, and the text rows lie on the cells."""
    browser = driver.browser
    browser.navigate(driver.site.url("index.html"))
    browser.evaluate("""(() => { const frame = document.createElement("iframe");
        frame.id = "phone"; frame.src = "index.html#%s";
        frame.style.cssText = "position: fixed; left: 0; top: 0; width: 390px; height: 844px; border: 0";
        document.documentElement.appendChild(frame); })()""" % driver.program.kind)
    phone = InFrame(browser)
    row = driver.program.name_prompt_row
    wait_until(lambda: browser.evaluate("!!document.getElementById('phone').contentWindow.suitePage")
               and phone.evaluate("suitePage.cursorAt") == row, "the name prompt in the frame")
    check(phone.evaluate("[innerWidth, innerHeight]") == [390, 844], "the frame's viewport")
    # WebKitGTK places the glyphs of a text run on whole pixels: a row's
    # glyphs then lie up to a pixel from the cells of 4.75 px below them.
    check_layout(phone, row, "390x844", text_tolerance=1 if driver.browser.places_text_on_whole_pixels else 0.05)


CASES = {
    "worked-example": case_worked_example,
    "selection": case_selection,
    "paste": case_paste,
    "bell": case_bell,
    "fit": case_fit,
}


def run_case(site, program, headless, engine, case, settings):
    with SiteServer(site) as server, ENGINES[engine]() as browser:
        try:
            CASES[case](Driver(browser, server, program, headless), settings)
        except BrowserFailure as failure:
            raise TestFailure(str(failure))


def prepare_with_engine(arguments):
    engine = arguments[7]
    if engine not in ENGINES:
        raise UsageError("not an engine: %s (%s)" % (engine, ", ".join(ENGINES)))
    label, (site, program, headless, case, settings) = prepare(arguments[:7] + arguments[8:])
    return "%s in %s" % (label, engine), (site, program, headless, engine, case, settings)


def main(arguments):
    cases = {name: (lambda *a, name=name: run_case(*a[:4], name, a[5])) for name in CASES}
    return run_cases(cases, arguments, __doc__, count=9, prepare=prepare_with_engine)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
