#!/usr/bin/env python3
"""quorvan and talmeris in a real browser: the web edition's folder served
on a local port, opened in headless Chromium, keys in as real keyboard events
(Input.dispatchKeyEvent), the screen out of the page's own cells with their
computed colours, the cursor element's place and shape, the bell count.

Screens are checked against the title screen's layout, the worked example's
page file, or the screen model's page for the same keys (the native
headless_screen), so that the browser must show whatever the model holds.

Usage: web_e2e.py SITE PROGRAM HEADLESS_SCREEN VERSION UPDATED NOTICE CASE
       web_e2e.py list
"""

import glob
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "monthchart"))

from browser import Browser, BrowserFailure, SiteServer, wait_until  # noqa: E402
from programs_e2e import (EDITOR_STEPS, QUORVAN, RANDOM_BATCHES, RANDOM_SEED, TALMERIS,  # noqa: E402
                          ModelKeys, Page, run_model, send_random_batch, title_page)
from keys import KEYS as KEY_TABLE, SHIFT  # noqa: E402
from tmux_pane import COLUMNS, ROWS, Answering, TestFailure, UsageError, check, only_for, run_cases  # noqa: E402

PALETTE = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
           "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"]
PROGRAMS = {"quorvan": QUORVAN, "talmeris": TALMERIS}

# Named keys: (DOM key, DOM code, Windows key code, modifiers, the model's key codes).
KEYS = {name: (key.dom_key, key.dom_code, key.key_code, key.modifiers, key.model) for name, key in KEY_TABLE.items()}

# Every cell of the screen as the browser shows it, read from the page's rows
# of runs (a run: cells of equal colours in one element): its character, the
# computed colours of its run, its box (its share of the run's box) and the
# box of its glyph (the character's own range of text). Boxes as [left, top,
# right, bottom] in the viewport.
SCREEN_CELLS = r"""(() => {
  const cells = [];
  for (const row of document.querySelectorAll("#screen > .row")) {
    for (const run of row.children) {
      const box = run.getBoundingClientRect();
      const style = getComputedStyle(run);
      const text = run.firstChild;
      const count = text ? text.length : 0;
      for (let i = 0; i < count; ++i) {
        const range = document.createRange();
        range.setStart(text, i);
        range.setEnd(text, i + 1);
        const glyph = range.getBoundingClientRect();
        cells.push({ character: text.data[i], colour: style.color, background: style.backgroundColor,
                     box: [box.left + i * box.width / count, box.top, box.left + (i + 1) * box.width / count, box.bottom],
                     glyph: [glyph.left, glyph.top, glyph.right, glyph.bottom] });
      }
    }
  }
  return cells;
})"""

# The screen's cells with their computed colours, the first cell out of its
# place (its box off the screen's grid of 80x25, or its glyph not inside
# it), the cursor, the bells and whether the program runs; colours as
# "#rrggbb".
SNAPSHOT = r"""(() => {
  if (!window.suitePage) return null;  // still loading
  const hex = (rgb) => "#" + rgb.match(/\d+/g).slice(0, 3)
      .map((v) => Number(v).toString(16).padStart(2, "0")).join("");
  const shown = (%s)();
  const screen = document.getElementById("screen").getBoundingClientRect();
  const width = screen.width / 80, height = screen.height / 25;
  const near = (a, b) => Math.abs(a - b) <= 0.01;
  let misplaced = shown.length === 2000 ? null : shown.length + " cells";
  shown.forEach((cell, i) => {
    if (misplaced) return;
    const [left, top, right, bottom] = cell.box;
    const x = (cell.glyph[0] + cell.glyph[2]) / 2, y = (cell.glyph[1] + cell.glyph[3]) / 2;
    const column = i %% 80, row = Math.floor(i / 80);
    if (!near(left, screen.left + column * width) || !near(right, left + width)
        || !near(top, screen.top + row * height) || !near(bottom, top + height)) {
      misplaced = "row " + (row + 1) + " column " + (column + 1) + ": a cell at " + cell.box;
    } else if (cell.character !== " " && !(left < x && x < right && top < y && y < bottom)) {
      misplaced = "row " + (row + 1) + " column " + (column + 1) + ": its glyph at " + cell.glyph
          + ", the cell at " + cell.box;
    }
  });
  const cells = shown.map((cell) => [cell.character, hex(cell.colour), hex(cell.background)]);
  const c = document.getElementById("cursor");
  const first = shown.length ? shown[0].box : [0, 0, 1, 1];
  const firstWidth = first[2] - first[0], firstHeight = first[3] - first[1];
  const box = c.getBoundingClientRect();
  const cursor = c.hidden ? null : {
      row: Math.round((box.bottom - first[1]) / firstHeight),
      column: Math.round((box.left - first[0]) / firstWidth) + 1,
      shape: c.classList[0], height: box.height / firstHeight,
      colour: hex(getComputedStyle(c).backgroundColor),
      widthPixels: firstWidth, heightPixels: firstHeight };
  const p = window.suitePage;
  return { cells, misplaced, cursor, bells: p.bells, running: p.running, ending: p.ending,
           status: document.getElementById("status").textContent,
           again: !document.getElementById("again").hidden };
})()""" % SCREEN_CELLS


class Snapshot:
    def __init__(self, value):
        if value is None or len(value["cells"]) != ROWS * COLUMNS:
            value = dict(value or {"cursor": None, "bells": 0, "running": False, "ending": None,
                                   "status": "", "again": False, "misplaced": None},
                         cells=[["", None, None]] * (ROWS * COLUMNS))
        self.value = value
        self.misplaced = value["misplaced"]
        self.cells = [[(ch, PALETTE.index(fg) if fg in PALETTE else fg,
                        PALETTE.index(bg) if bg in PALETTE else bg)
                       for ch, fg, bg in value["cells"][r * COLUMNS:(r + 1) * COLUMNS]]
                      for r in range(ROWS)]
        self.cursor = value["cursor"]
        self.bells = value["bells"]

    def text(self, row):
        return "".join(cell[0] for cell in self.cells[row - 1])

    def screen(self):
        return "\n".join(self.text(r).rstrip() for r in range(1, ROWS + 1))

    def differences(self, page, rows=range(1, ROWS + 1)):
        found = ["out of place: " + self.misplaced] if self.misplaced else []
        for row in rows:
            for column in range(1, COLUMNS + 1):
                got, want = self.cells[row - 1][column - 1], page.cells[row - 1][column - 1]
                if got != want:
                    found.append("row %d column %d: %r, want %r" % (row, column, got, want))
        return found

    def cursor_place(self):
        """(row, column, shape) or None when no cursor shows."""
        return self.cursor and (self.cursor["row"], self.cursor["column"], self.cursor["shape"])


SHAPES = {"underline": 1 / 8, "half-block": 1 / 2}


class Driver(ModelKeys, Answering):
    """The browser page with one program, and the keys typed so far for the
    screen model, kept as in the terminal tests."""

    def __init__(self, browser, site, program, headless):
        ModelKeys.__init__(self)
        self.browser, self.site, self.program, self.headless = browser, site, program, headless

    def snapshot(self):
        return Snapshot(self.browser.evaluate(SNAPSHOT))

    def start(self):
        self.browser.navigate(self.site.url("index.html#" + self.program.kind))
        self.wait_for_text(self.program.name_prompt_row, self.program.name_prompt)

    def type(self, text):
        for c in text:
            code = ("Key" + c.upper()) if c.isalpha() else ("Digit" + c) if c.isdigit() else ""
            key_code = ord(c.upper()) if c.isalnum() else 0
            self.browser.key(c, code, text=c, key_code=key_code, modifiers=SHIFT if c.isupper() else 0)
            self._sent([[ord(c)]])

    def press(self, *names):
        for name in names:
            key, code, key_code, modifiers, model = KEYS[name]
            text = "\r" if name == "Enter" else None
            self.browser.key(key, code, text=text, key_code=key_code, modifiers=modifiers)
            self._sent([model])

    def press_at_once(self, *names):
        """The keys sent one right after the other, without waiting for the
        page to take each: typed ahead, as a terminal delivers them."""
        presses = []
        for name in names:
            key, code, key_code, modifiers, model = KEYS[name]
            presses.append((key, code, "\r" if name == "Enter" else None, key_code, modifiers))
            self._sent([model])
        self.browser.keys_at_once(presses)

    def commands(self, name):
        """The DevTools commands that give one key (a name of KEYS, or a
        character), as Browser.at_once takes them; the model gets the key."""
        if name in KEYS:
            key, code, key_code, modifiers, model = KEYS[name]
            self._sent([model])
            return self.browser.key_commands(key, code, "\r" if name == "Enter" else None, key_code, modifiers)
        code = ("Key" + name.upper()) if name.isalpha() else ("Digit" + name) if name.isdigit() else ""
        self._sent([[ord(name)]])
        return self.browser.key_commands(name, code, name, ord(name.upper()) if name.isalnum() else 0,
                                         SHIFT if name.isupper() else 0)

    def wait_for(self, predicate, what):
        last = []

        def test():
            last[:] = [self.snapshot()]
            return predicate(last[0])
        try:
            wait_until(test, what)
        except BrowserFailure as failure:
            shown = last[0].screen() if last else "?"
            if last and last[0].misplaced:
                shown += "\nout of place: " + last[0].misplaced
            raise TestFailure("%s; the page showing:\n%s" % (failure, shown))
        self.waited = True
        return last[0]

    def wait_for_text(self, row, text, column=1):
        return self.wait_for(lambda s: s.text(row)[column - 1:].startswith(text),
                             "%r at row %d column %d" % (text, row, column))

    def wait_for_bells(self, count):
        return self.wait_for(lambda s: s.bells == count, "%d bells" % count)

    def wait_for_end(self, status):
        shot = self.wait_for(lambda s: s.value["ending"] is not None, "the end of the program")
        ending = shot.value["ending"]
        check(ending["kind"] == 0 and ending["status"] == status,
              "ended by %s, want exit status %d" % (ending, status))
        check(shot.value["again"] and "ended" in shot.value["status"],
              "the page offers no new start: %r" % shot.value["status"])
        check(shot.cursor is None, "a cursor shows after the end")
        return shot

    def model(self):
        page, (row, column, shape), ending = run_model(self.headless, self.program.kind, self.keys)
        page.cursor = None if shape == "hidden" else (row, column, shape)
        return page, ending

    def wait_for_model(self, cursor=True):
        """Waits until the page shows the model's page and cursor; returns the
        model's ending."""
        page, ending = self.model()
        last = []

        def shows(shot):
            last[:] = [shot.differences(page)]
            if not last[0] and cursor and shot.cursor_place() != page.cursor:
                last[0] = ["cursor %s, want %s" % (shot.cursor_place(), page.cursor)]
            return not last[0]
        try:
            self.wait_for(shows, "the model's page")
        except TestFailure as failure:
            raise TestFailure("%d differences from the model, first: %s; %s"
                              % (len(last[0]), last[0][:5], failure))
        return ending


def check_cursor_shape(shot, shape):
    check(shot.cursor is not None and shot.cursor["shape"] == shape,
          "cursor %s, want a %s" % (shot.cursor, shape))
    check(abs(shot.cursor["height"] - SHAPES[shape]) < 0.1,
          "the %s is %.2f of the cell's height" % (shape, shot.cursor["height"]))


# A slow chart, for the cases that stop it with Esc: the test's page holds up
# every present of the screen (the chart presents once a day) by busy time,
# which the program cannot tell from a slow machine. The site itself is as
# built; without this a 31-day chart is done long before a second key comes.
SLOW_PRESENT_MS = 30
SLOW_PRESENTS = """(() => {
  const show = window.fullSpeedShow = window.fullSpeedShow || suitePage.show;
  suitePage.show = function (...args) {
    const until = performance.now() + %d;
    while (performance.now() < until) {}
    return show.apply(this, args);
  };
  return 0;
})()""" % SLOW_PRESENT_MS
FULL_SPEED_PRESENTS = "suitePage.show = window.fullSpeedShow, 0"

# Rows and columns of the chart's marks: one column a day from column 7, the
# rows of the levels but the dash lines.
CHART_ROWS = [r for r in range(4, 23) if r not in (12, 14)]


def marked_days(shot):
    """The days of the month (1-31) with a mark in their column."""
    return [day for day in range(1, 32)
            if any(shot.text(r)[6 + 2 * (day - 1)] != " " for r in CHART_ROWS)]


def reach_question(driver, answers):
    driver.start()
    driver.answers(answers)
    return driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")


# --- cases ---------------------------------------------------------------------------


def case_title(driver, settings):
    """The title screen cell for cell with its colours; the underline cursor
    at the name prompt; cells of whole pixels."""
    driver.start()
    page = title_page(driver.program, settings)
    shot = driver.wait_for(lambda s: not s.differences(page), "the title screen")
    row, column, _ = page.cursor
    check(shot.cursor_place() == (row, column, "underline"), "cursor %s" % (shot.cursor_place(),))
    check_cursor_shape(shot, "underline")
    under = shot.cells[row - 1][column - 1]
    check(shot.cursor["colour"] == PALETTE[under[1]],
          "the cursor in %s, the cell's foreground is %s" % (shot.cursor["colour"], PALETTE[under[1]]))
    width, height = shot.cursor["widthPixels"], shot.cursor["heightPixels"]
    check(width == int(width) and height == int(height), "cells of %s x %s pixels" % (width, height))
    check(shot.bells == 0, "bells: %d" % shot.bells)


def load_page_file(name):
    """A page file of the terminal tests as a Page of PC colours."""
    letters = {".": (7, 0), "#": (0, 7), "y": (14, 0), "w": (15, 0), "r": (12, 0), "g": (2, 0),
               "c": (3, 0), "m": (5, 0), "C": (11, 0), "M": (13, 0)}
    with open(os.path.join(HERE, "..", "monthchart", name)) as f:
        rows = [line.rstrip("\n")[1:-1] for line in f if not line.startswith("#")]
    page = Page(7, 0)
    for r in range(ROWS):
        page.cells[r] = [(ch,) + letters[letter] for ch, letter in zip(rows[r], rows[ROWS + r])]
    return page


QUORVAN_WORKED_ROWS = [
    (1, "           BIORHYTHM   For : MARCH  10, 1990", 0, 7),
    (3, "For: JOHN DOE   >>   Astrological Sign = PISCES", 11, 0),
    (4, "     Date of Birth : FRIDAY - MARCH 10, 1950", 11, 0),
    (6, " PHYSICAL -------->  +5     (HIGH)", 2, 0),
    (7, " EMOTIONAL ------->  -6     (LOW)", 2, 0),
    (8, " INTELLECTUAL ---->  -8     (LOW)", 2, 0),
    (10, "     HAPPY BIRTHDAY", 13, 0),
    (12, "   LUCK ---------->    .9   (LOW)", 7, 0),
    (15, "   HEALTH -------->  10.0   (HIGH)", 7, 0),
    (21, "   LEISURE PLANS ->   5.7   (GOOD)", 7, 0),
]


def case_worked_example(driver, settings):
    """JOHN DOE's worked example, exact: talmeris's chart against the page
    file of the terminal tests, quorvan's reading against the model and its
    rows as worked out by hand; no cursor at the question."""
    if driver.program is TALMERIS:
        shot = reach_question(driver, ["John Doe", "1950", "MAR", "10", "1950", "MAR"])
        page = load_page_file("worked_example.page")
        shot = driver.wait_for(lambda s: not s.differences(page), "the worked example's chart")
    else:
        shot = reach_question(driver, ["john doe", "1950", "mar", "10", "1990", "MARCH", "10"])
        driver.wait_for_model()
        shot = driver.snapshot()
        for row, text, fg, bg in QUORVAN_WORKED_ROWS:
            first = len(text) - len(text.lstrip(" ")) if bg == 0 else 11
            check(shot.text(row).rstrip() == text.rstrip(), "row %d: %r, want %r" % (row, shot.text(row), text))
            colours = {cell[1:] for cell in shot.cells[row - 1][first:len(text)]}
            check(colours == {(fg, bg)}, "row %d in colours %s, want %s" % (row, colours, (fg, bg)))
    check(shot.cursor is None, "a cursor shows at the question")
    check(shot.bells == 0, "bells: %d" % shot.bells)


def case_editor_keys(driver, settings):
    """The line editor's keys as real keyboard events at the name prompt:
    each step's line and editing position; the half-height block after Ins,
    the underline again after a movement; the model's page at the end."""
    driver.start()
    row, first = driver.program.name_prompt_row, driver.program.answer_column
    shape = "underline"
    names = {"IC": "IC", "End": "End", "C-Left": "C-Left", "C-Right": "C-Right", "DC": "DC",
             "Left": "Left", "C-End": "C-End", "BSpace": "BSpace", "Tab": "Tab", "Home": "Home",
             "Escape": "Escape", "F1": "F1", "Right": "Right", "Up": "Up", "Down": "Down"}
    for keys, line, position, sent_shape in EDITOR_STEPS:
        for key in keys:
            if isinstance(key, tuple):
                driver.type(key[1])
            else:
                driver.press(names[key])
        if sent_shape:
            shape = "half-block" if sent_shape == "block" else "underline"
        want = (line.rstrip(), (row, first + position, shape))
        shot = driver.wait_for(lambda s: (s.text(row)[first - 1:].rstrip(), s.cursor_place()) == want,
                               "%r with a %s cursor at %d after %s" % (line, shape, position, keys))
        check_cursor_shape(shot, shape)
    driver.wait_for_model()
    driver.wait_for_bells(2)  # Up and Down have no meaning here
    # The Ctrl letters of the editor's table: Ctrl+K home, Ctrl+R insert mode,
    # Ctrl+F a word on, Ctrl+B back, Ctrl+\ right, Ctrl+] left, Ctrl+E deletes
    # to the end, Ctrl+U erases; Shift+Left is Left; Shift+Tab has no
    # meaning. Alt+X, Ctrl+Up and F11 are the browser's: no bell (the PageUp
    # after them rings the sixth).
    driver.press("C-k", "C-r")
    driver.type("X")
    driver.press("C-f", "C-b", "C-backslash", "C-]", "C-e")
    driver.wait_for_model()
    driver.press("C-u")
    driver.type("ab")
    driver.press("S-Left", "S-Tab", "F2", "F10", "PPage", "NPage")
    driver.wait_for_bells(5)
    driver.press("M-x", "C-Up", "F11", "PPage")
    driver.wait_for_bells(6)
    driver.wait_for_model()
    driver.press("Enter")
    driver.wait_for_text(*driver.program.after_name)
    driver.wait_for_model()


REFUSED = {"quorvan": ["john doe", "1950", "mar", "10", "1990", "feb", "30"],
           "talmeris": ["ANN", "1950", "MAR", "10", "1960", "SEQ"]}


def case_question(driver, settings):
    """A refused answer beeps and is asked again; at the closing question
    other keys beep, Y asks again for the same person (talmeris: an Esc
    typed right after the month stops the chart before its first day), N
    goes back to the title screen. With the sound off the bell flashes the
    screen."""
    driver.start()
    driver.answers(REFUSED[driver.program.kind])
    driver.wait_for_bells(1)
    driver.wait_for_model()
    driver.press("Escape")  # the prompt asked again takes a new answer
    if driver.program is QUORVAN:
        driver.answer("10")
    else:
        driver.answer("mar")
    driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    driver.wait_for_model()
    driver.browser.evaluate("""document.getElementById("sound").checked = false;
        window.flashes = 0;
        new MutationObserver(() => { if (document.getElementById("screen").classList.contains("flash"))
            ++window.flashes; }).observe(document.getElementById("screen"), {attributes: true}); 0""")
    driver.type("x")
    driver.press("F1", "Enter", "Escape")
    driver.wait_for_bells(5)
    wait_until(lambda: driver.browser.evaluate("window.flashes") == 4, "four flashes of the screen")
    driver.wait_for_model()
    driver.type("Y")
    if driver.program is QUORVAN:
        driver.wait_for_text(7, "                        BIRTH DATE = MARCH 10, 1950")
        driver.wait_for_model()
        driver.answers(["2026", "jul", "4"])
        driver.wait_for_text(10, "     INDEPENDENCE DAY")
    else:
        driver.wait_for_text(4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")
        driver.wait_for_model()
        driver.answer("2026")
        driver.type("jul")
        driver.browser.evaluate(SLOW_PRESENTS)
        driver.press_at_once("Enter", "Escape")  # Esc typed ahead stops the drawing
    shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    driver.wait_for_model()
    if driver.program is TALMERIS:
        check(not marked_days(shot), "days drawn after Esc: %r" % marked_days(shot))
    driver.type("n")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    driver.wait_for_model()


@only_for("talmeris")
def case_chart_escape(driver, settings):
    """Esc pressed while a slow chart draws: the page shows the chart as it
    grows, and the days up to the Esc stay drawn, none after it; the closing
    question follows. A chart at full speed draws all 31 days of March."""
    driver.start()
    driver.answers(["john doe", "1950", "mar", "10", "2026"])
    driver.type("mar")
    driver.wait_for_model()
    driver.browser.evaluate(SLOW_PRESENTS)
    driver.press("Enter")
    driver.wait_for(lambda s: len(marked_days(s)) >= 3, "three days of the chart drawn")
    driver.press("Escape")
    shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    drawn = marked_days(shot)
    check(3 <= len(drawn) < 31 and drawn == list(range(1, len(drawn) + 1)),
          "days drawn up to the Esc: %r" % drawn)
    driver.browser.evaluate(FULL_SPEED_PRESENTS)
    driver.type("y")
    driver.answer("2026")
    driver.answer("mar")
    shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    check(marked_days(shot) == list(range(1, 32)), "days drawn: %r" % marked_days(shot))


# The page held up by busy time while the month's Enter and the keys after
# it are given, as a slow phone or a page busy elsewhere is, so that all of
# them are the browser's when the program takes the Enter and starts the
# chart: they must reach the chart's polls. The hold notes when it ended,
# and when the browser got the first key or tap (its event's time stamp).
HOLD_MS = 300
HOLD_PAGE = """(() => {
  window.givenAt = null;
  const note = (event) => { if (givenAt === null) givenAt = event.timeStamp; };
  for (const kind of ["keydown", "pointerdown"]) addEventListener(kind, note, { capture: true, once: true });
  const until = performance.now() + %d;
  while (performance.now() < until) {}
  window.heldUntil = performance.now();
  return 0;
})()""" % HOLD_MS
# How long the test waits for the hold to begin before it gives the keys.
HOLD_BEGINS_SECONDS = 0.05
# The same busy time in the handler of the click of the on-screen Enter, for
# keys given once its tap has come through.
HOLD_IN_ENTERS_CLICK = """(() => {
  window.heldUntil = null;
  addEventListener("click", function hold(event) {
    if (!event.target.closest("#enter")) return;
    removeEventListener("click", hold, true);
    const until = performance.now() + %d;
    while (performance.now() < until) {}
    heldUntil = performance.now();
  }, true);
  return 0;
})()""" % HOLD_MS

# Keys given right after the month's Enter: (the keys, seconds from the
# Enter to the first of them, the days the chart then shows, whether the
# page is busy while all are given or only in the on-screen Enter's click).
ALL_DAYS = list(range(1, 32))
KEYS_AFTER_ENTER = [
    (["Escape"], 0, [], "while given"),
    (["Escape"], 0.005, [], "while given"),
    (["Escape"], 0.05, [], "while given"),
    (["x", "x", "x"], 0, ALL_DAYS, "while given"),
]


def check_keys_after_enter(driver, rows=KEYS_AFTER_ENTER):
    """Each of the rows (as KEYS_AFTER_ENTER's) at DECEMBER 2026, the page
    held up as the keys are given: an Esc leaves the frame without marks,
    other keys are taken by the chart's polls and thrown away; no bell
    either way, and the model's page."""
    driver.start()
    driver.answers(["john doe", "1950", "mar", "10"])
    for later, pause, days, busy in rows:
        driver.answer("2026")
        driver.type("dec")
        driver.wait_for_model()
        bells = driver.snapshot().bells
        if busy == "while given":
            commands = [("Runtime.evaluate", {"expression": HOLD_PAGE}), HOLD_BEGINS_SECONDS]
        else:
            driver.browser.evaluate(HOLD_IN_ENTERS_CLICK)
            commands = []
        commands += driver.commands("Enter") + [pause]
        for name in later:
            commands += driver.commands(name)
        driver.browser.at_once(commands)
        shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
        what = "%s %.0f ms after the Enter" % (" ".join(later), 1000 * pause)
        if busy == "while given":
            given, held = driver.browser.evaluate("[givenAt, heldUntil]")
            check(given is not None and given < held, "%s: the Enter came at %s, after the page's busy time"
                  " (to %.0f)" % (what, given, held))
        else:
            check(driver.browser.evaluate("heldUntil") is not None, "%s: no busy time in the Enter's click" % what)
        check(marked_days(shot) == days, "%s: days drawn %r" % (what, marked_days(shot)))
        driver.wait_for_model()
        check(driver.snapshot().bells == bells, "%s: %d bells" % (what, driver.snapshot().bells - bells))
        driver.type("y")
        driver.wait_for_text(4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")


@only_for("talmeris")
def case_keys_after_enter(driver, settings):
    """Esc given 0, 5 and 50 ms after the month's Enter stops the chart
    before its first day, and x x x is thrown away by the chart, the page
    busy while they are given: every key the browser holds when the chart
    begins reaches its polls."""
    check_keys_after_enter(driver)


def case_quiet_end(driver, settings):
    """An empty name: the menu hand-off has no menu program here and takes
    the quiet end, a blank screen in 7 on 0 and status 0; the page says so
    and starts the program again, from its title screen."""
    driver.start()
    driver.type("   ")
    driver.press("Enter")
    shot = driver.wait_for_end(0)
    check(not shot.differences(Page(7, 0)), "not blank in 7 on 0:\n" + shot.screen())
    ending = driver.wait_for_model(cursor=False)
    check(ending == "exit 0", "the model ended by %s" % ending)
    driver.browser.key("Enter", "Enter", text="\r", key_code=13)  # on the focused button
    shot = driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    check(shot.value["running"] and shot.value["ending"] is None, "not running again")
    page = title_page(driver.program, settings)
    driver.wait_for(lambda s: not s.differences(page), "the title screen again")
    driver.keys = []
    driver.answer("ann lee")
    driver.wait_for_text(*driver.program.after_name)
    driver.wait_for_model()


def case_break(driver, settings):
    """Ctrl+C in the line editor prints "*Break*" and ends with status 0; the
    screen stays."""
    driver.start()
    driver.answer("ann lee")
    driver.wait_for_text(*driver.program.after_name)
    driver.type("19505")
    driver.press("Left", "Left", "C-c")
    driver.wait_for_end(0)
    ending = driver.wait_for_model(cursor=False)
    check(ending == "exit 0", "the model ended by %s" % ending)
    prompt = driver.program.birth_year_prompt
    shot = driver.snapshot()
    rows = [r for r in range(1, ROWS + 1) if shot.text(r).startswith(prompt)]
    check(rows and shot.text(rows[-1])[len(prompt):].rstrip() == "195*Break*", shot.screen())


def case_error_report(driver, settings):
    """A year of 40000% ends in the program's error report, status 0."""
    driver.start()
    driver.answer("ann lee")
    driver.answer("40000%")
    if driver.program is QUORVAN:
        driver.wait_for_text(2, "ERROR # 13 has occured in LINE # 2000 .")
        driver.wait_for_model()
        check(driver.snapshot().value["running"], "ended without waiting for a key")
        driver.type("q")
    driver.wait_for_end(0)
    driver.wait_for_model(cursor=False)


RANDOM_KEYS = ["BSpace", "Tab", "Home", "Up", "PPage", "Left", "Right", "End", "Down", "NPage", "IC",
               "DC", "C-Left", "C-Right", "C-End", "F1", "F5", "C-b", "C-f", "C-k", "C-e", "C-r",
               "C-backslash", "C-]", "S-Tab", "M-x"]


def case_random_keys(driver, settings):
    """Seeded random answers and keys a batch at a time, bounded in number;
    after each batch, and at the last, the page shows the model's page."""
    generator = random.Random(RANDOM_SEED + len(driver.program.kind))
    driver.start()
    for _ in range(RANDOM_BATCHES):
        send_random_batch(driver, generator, RANDOM_KEYS, escape_share=0.1)
        _, ending = driver.model()
        if ending != "none":
            driver.wait_for_end(0)
            driver.wait_for_model(cursor=False)
            return
        driver.wait_for_model()


CASES = {
    "title": case_title,
    "worked-example": case_worked_example,
    "editor-keys": case_editor_keys,
    "question": case_question,
    "chart-escape": case_chart_escape,
    "keys-after-enter": case_keys_after_enter,
    "quiet-end": case_quiet_end,
    "break": case_break,
    "error-report": case_error_report,
    "random-keys": case_random_keys,
}


def prepare(arguments):
    site = os.path.abspath(arguments[1])
    kind = arguments[2]
    if kind not in PROGRAMS:
        raise UsageError("not quorvan or talmeris: %s" % kind)
    if not glob.glob(os.path.join(site, kind + ".*.wasm")):
        raise UsageError("no %s.*.wasm in %s" % (kind, site))
    settings = ("Version " + arguments[4], "Last Updated  " + arguments[5], arguments[6])
    return ("%s %s" % (kind, arguments[7]),
            (site, PROGRAMS[kind], os.path.abspath(arguments[3]), arguments[7], settings))


def run_case(site, program, headless, case, settings):
    with SiteServer(site) as server, Browser() as browser:
        try:
            CASES[case](Driver(browser, server, program, headless), settings)
        except BrowserFailure as failure:
            raise TestFailure(str(failure))


def case_runners(cases, run_case):
    """The cases as run_cases takes them: each through run_case, a case of
    one program still marked as such."""
    runners = {}
    for name, case in cases.items():
        runner = (lambda *a, name=name: run_case(*a[:3], name, a[4]))
        if hasattr(case, "only_for"):
            runner.only_for = case.only_for
        runners[name] = runner
    return runners


def main(arguments):
    return run_cases(case_runners(CASES, run_case), arguments, __doc__, count=8, prepare=prepare)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
