#!/usr/bin/env python3
"""The page around the programs in headless Chromium: a phone's touch and
soft keyboard, the on-screen keys, the screen inside a phone's viewport,
paste, the Copy button, the browser's own keys, switching programs, the
cursor, the start page, the lines a screen reader gets, and the visit
without the network. Keys and taps go in over the DevTools protocol; the
screen is read as web_e2e.py reads it, and compared with the screen model
where keys were typed.

Usage: page_e2e.py SITE PROGRAM HEADLESS_SCREEN VERSION UPDATED NOTICE CASE
       page_e2e.py list [PROGRAM]
"""

import hashlib
import json
import os
import re
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "web"))

from browser import Browser, BrowserFailure, QuietHandler, SiteServer, wait_until  # noqa: E402
from keys import CTRL, KEYS  # noqa: E402
from name_site import DIGEST_CHARACTERS  # noqa: E402
from programs_e2e import QUORVAN, TALMERIS  # noqa: E402
from tmux_pane import COLUMNS, ROWS, TestFailure, check, only_for, run_cases  # noqa: E402
from web_e2e import (ALL_DAYS, CHART_ROWS, FULL_SPEED_PRESENTS, KEYS_AFTER_ENTER, REFUSED, SCREEN_CELLS,  # noqa: E402
                     SLOW_PRESENTS, Driver, case_break, case_editor_keys, case_runners, check_keys_after_enter,
                     marked_days, prepare)

PHONE_SIZES = [(390, 844), (844, 390)]

# Where each cell lies in the viewport, and the viewport's size, as the next
# frame shows them (the page fits its screen before a frame).
CELL_BOXES = r"""new Promise((done) => requestAnimationFrame(() => done({
  boxes: (%s)().map((cell) => cell.box), width: innerWidth, height: innerHeight })))""" % SCREEN_CELLS


def centre_of(browser, selector):
    box = browser.evaluate("(() => { const r = document.querySelector(%r).getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector)
    check(box is not None, "no %s on the page" % selector)
    return box


def check_cells_inside(browser, size):
    shown = browser.evaluate(CELL_BOXES)
    width, height = shown["width"], shown["height"]
    check((width, height) == size, "viewport %sx%s, want %sx%s" % (width, height, *size))
    outside = [i for i, (left, top, right, bottom) in enumerate(shown["boxes"])
               if left < 0 or top < 0 or right > width + 0.01 or bottom > height + 0.01]
    check(len(shown["boxes"]) == ROWS * COLUMNS, "%d cells" % len(shown["boxes"]))
    check(not outside, "%d cells outside the %dx%d viewport, first row %d column %d"
          % (len(outside), width, height, outside[0] // COLUMNS + 1, outside[0] % COLUMNS + 1)
          if outside else "")


def tap_key(driver, label, model):
    """A tap on the on-screen key with this label; `model` the key text the
    screen model gets for it."""
    browser = driver.browser
    x, y = centre_of(browser, "#keys button[data-key='%s']" % label)
    browser.tap(x, y)
    driver._sent([model])


def case_phone(driver, settings):
    """On a phone (390x844, touch): every cell inside the viewport, in both
    orientations, with the hint to turn the phone in portrait; a tap on the
    screen focuses the page's text input; text a soft keyboard inserts, and
    a word an input method composes, type the name; the on-screen Ins, Esc,
    Enter and Ctrl+C send what the keys send, and the focus stays in the
    input."""
    browser = driver.browser
    browser.emulate(*PHONE_SIZES[0], phone=True)
    browser.navigate(driver.site.url("index.html"))
    wait_until(lambda: browser.evaluate("document.readyState") == "complete", "the start page")
    check(browser.evaluate("getComputedStyle(document.getElementById('turn')).display") == "none",
          "the hint to turn the phone on the start page")
    for size in PHONE_SIZES:
        browser.emulate(*size, phone=True)
        driver.start()
        check_cells_inside(browser, size)
        check(browser.evaluate("getComputedStyle(document.getElementById('keys')).display") == "flex",
              "no on-screen keys at %sx%s" % size)
        turn = browser.evaluate("getComputedStyle(document.getElementById('turn')).display")
        check((turn != "none") == (size[0] < size[1]), "the hint to turn the phone: %s at %sx%s"
              % (turn, *size))
    browser.emulate(*PHONE_SIZES[0], phone=True)
    driver.start()
    driver.keys = []
    check(browser.evaluate("document.activeElement.id") != "typing", "the input has the focus at once")
    driver.focus_input()
    browser.send("Input.insertText", text="JOHN DOE")
    driver._sent([[ord(c)] for c in "JOHN DOE"])
    driver.wait_for_model()
    tap_key(driver, "Insert", [0, 82])
    driver.wait_for(lambda s: s.cursor_place() and s.cursor_place()[2] == "half-block", "insert mode")
    tap_key(driver, "Escape", [27])
    driver.wait_for_model()
    # An input method composes a word, then commits it: it comes once.
    browser.send("Input.imeSetComposition", text="an", selectionStart=2, selectionEnd=2)
    browser.send("Input.insertText", text="ann lee")
    driver._sent([[ord(c)] for c in "ann lee"])
    tap_key(driver, "Enter", [13])
    driver.wait_for_text(*driver.program.after_name)
    driver.wait_for_model()
    check(browser.evaluate("document.activeElement.id") == "typing", "the keys took the focus")
    browser.send("Input.insertText", text="195")
    driver._sent([[ord(c)] for c in "195"])
    # One tap on Ctrl+C only asks; the question lapses after two seconds,
    # and two taps within them break.
    status = "document.getElementById('status').textContent"
    for lapses in (True, False):
        browser.tap(*centre_of(browser, "#keys button[data-key='c']"))
        check(browser.evaluate(status) == "Tap again to break", "after one tap: %r" % browser.evaluate(status))
        if lapses:
            wait_until(lambda: browser.evaluate(status) == "quorvan is running."
                       .replace("quorvan", driver.program.kind), "the question to lapse")
    check(driver.snapshot().value["running"], "one tap on Ctrl+C ended the program")
    tap_key(driver, "c", [3])
    driver.wait_for_end(0)
    ending = driver.wait_for_model(cursor=False)
    check(ending == "exit 0", "the model ended by %s" % ending)
    # The end, upright: the hint and the keys go; Start again and the
    # program buttons are in view, each a finger's target.
    gone = [browser.evaluate("getComputedStyle(document.getElementById('%s')).display" % id) for id in ("turn", "keys")]
    check(gone == ["none", "none"], "the hint to turn the phone and the keys at the end: %s" % gone)
    ways_on = [t for t in browser.evaluate(TARGETS) if t["key"] == "again" or t["name"].split()[0] in ("talmeris", "quorvan")]
    check(len(ways_on) == 3 and all(0 <= t["box"][0] and t["box"][2] <= PHONE_SIZES[0][0] and 0 <= t["box"][1]
                                    and t["box"][3] <= PHONE_SIZES[0][1] for t in ways_on),
          "Start again and the program buttons at the end: %s" % ways_on)
    check_targets_apart(ways_on, "the end")


# The on-screen keys that keep the line: (data-key, the model's key text).
IN_LINE_TAPS = [("Escape", [27]), ("Tab", [9]), ("Insert", [0, 82]), ("Delete", [0, 83]),
                ("Home", [0, 71]), ("End", [0, 79]), ("ArrowLeft", [0, 75]), ("ArrowRight", [0, 77])]
COMPOSED = "ann"

# Every key number the page hands to the program, in order.
LOG_KEYS = """(() => { window.handedOver = [];
  const queue = suitePage.queueKey.bind(suitePage);
  suitePage.queueKey = (number) => { handedOver.push(number); queue(number); }; return 0; })()"""


def case_composed_word(driver, settings):
    """A word an input method is still composing is taken as typed before
    an on-screen key, a physical key or a paste that comes after it; the
    commit that follows adds nothing twice. Each time "a", "an", "ann" is
    composed, then the keys come, then "ann" is committed: the program gets
    "ann" once, and every key after it."""
    browser = driver.browser
    browser.emulate(*PHONE_SIZES[0], phone=True)
    grant_clipboard(browser, driver.site)
    driver.start()
    driver.keys = []
    driver.focus_input()
    browser.evaluate(LOG_KEYS)

    def interrupted(what, give, model):
        browser.evaluate("handedOver.length = 0")
        for end in range(1, len(COMPOSED) + 1):
            browser.send("Input.imeSetComposition", text=COMPOSED[:end], selectionStart=end,
                         selectionEnd=end)
        give()
        browser.send("Input.insertText", text=COMPOSED)
        driver._sent([[ord(c)] for c in COMPOSED] + model)
        composed = [ord(c) for c in COMPOSED]
        got = wait_until(lambda: len(browser.evaluate("handedOver")) >= len(composed) + len(model)
                         and browser.evaluate("handedOver"), "the keys of %s" % what)
        check(got[:len(composed)] == composed and not set(got[len(composed):]) & set(composed)
              and len(got) == len(composed) + len(model), "%s: the program got %s" % (what, got))

    def tap_each():
        for label, _ in IN_LINE_TAPS:
            browser.tap(*centre_of(browser, "#keys button[data-key='%s']" % label))

    def paste():
        browser.send("Runtime.evaluate", expression="navigator.clipboard.writeText('lee')",
                     awaitPromise=True, userGesture=True)
        browser.key("v", "KeyV", key_code=ord("V"), modifiers=CTRL)

    interrupted("the taps", tap_each, [model for _, model in IN_LINE_TAPS])
    driver.wait_for_model()
    interrupted("a physical Home", lambda: browser.key("Home", "Home", key_code=36), [[0, 71]])

    def ctrl_and_k():  # the soft keyboard composes the letter after Ctrl into the word
        browser.tap(*centre_of(browser, "#ctrl"))
        browser.send("Input.imeSetComposition", text=COMPOSED + "k", selectionStart=4, selectionEnd=4)
    interrupted("Ctrl and a composed k", ctrl_and_k, [[11]])
    interrupted("a paste", paste, [[ord(c)] for c in "lee"])
    driver.wait_for_model()
    interrupted("Enter", lambda: browser.tap(*centre_of(browser, "#keys button[data-key='Enter']")), [[13]])
    driver.wait_for_text(*driver.program.after_name)
    driver.wait_for_model()
    interrupted("Ctrl+C", lambda: [browser.tap(*centre_of(browser, "#break")) for _ in range(2)], [[3]])
    driver.wait_for_end(0)
    check(driver.wait_for_model(cursor=False) == "exit 0", "the model did not end")


# The preview of a word being composed: whether it shows, its text, its box
# and its computed look, beside the box of the cell at the program's cursor
# and the cell size.
PREVIEW = r"""(() => {
  const p = document.getElementById("preview");
  const style = getComputedStyle(p), r = p.getBoundingClientRect();
  const at = (%s)()[(suitePage.cursorAt - 1) * 80 + suitePage.cursorColumn - 1].box;
  const cell = parseFloat(getComputedStyle(document.getElementById("page")).getPropertyValue("--cell-width"));
  return { shown: !p.hidden && style.display !== "none" && style.visibility === "visible"
                  && Number(style.opacity) === 1 && r.width > 0 && r.height > 0,
           text: p.textContent, box: [r.left, r.top, r.right, r.bottom], cell: at, cellWidth: cell,
           colour: style.color, background: style.backgroundColor, font: style.fontFamily === getComputedStyle(
             document.querySelector("#screen > .row > span")).fontFamily };
})()""" % SCREEN_CELLS
WHITE_ON_BLACK = ("rgb(255, 255, 255)", "rgb(0, 0, 0)")  # the answers' colours, 15 on 0


def check_preview(browser, text, what):
    """The preview shows `text` (none for ""), over the cells from the
    program's cursor, in the screen's font and the answers' colours."""
    shown = browser.evaluate(PREVIEW)
    if not text:
        check(not shown["shown"], "%s: a preview of %r still shows" % (what, shown["text"]))
        return
    left, top, right, bottom = shown["box"]
    cell = shown["cell"]
    check(shown["shown"] and shown["text"] == text, "%s: the preview is %s" % (what, shown))
    check(abs(left - cell[0]) < 0.05 and abs(top - cell[1]) < 0.05 and abs(bottom - cell[3]) < 0.05
          and abs(right - left - len(text) * shown["cellWidth"]) < 0.05,
          "%s: the preview of %r at %s, the cursor's cell at %s" % (what, text, shown["box"], cell))
    check((shown["colour"], shown["background"]) == WHITE_ON_BLACK and shown["font"],
          "%s: the preview in %s on %s, the screen's font: %s" % (what, shown["colour"], shown["background"],
                                                               shown["font"]))


class DevToolsIme:
    """An input method as Chromium's DevTools give one: the word composed
    so far, its commit as inserted text, and a cancel."""

    def __init__(self, browser):
        self.browser = browser

    def compose(self, text):
        self.browser.send("Input.imeSetComposition", text=text, selectionStart=len(text), selectionEnd=len(text))

    def commit(self, text):
        self.browser.send("Input.insertText", text=text)

    def cancel(self):
        self.compose("")


def as_phone(browser, size):
    """The viewport of a phone of this size: Chromium's phone emulation, or
    an engine's viewport of that size (its touch set up when it started)."""
    if hasattr(browser, "emulate"):
        browser.emulate(*size, phone=True)
    else:
        browser.set_size(*size)


def case_composition_preview(driver, settings, ime=None):
    """A word being composed shows at the cursor as it grows, letter by
    letter, before the program has it, and replaces itself when the
    keyboard changes the word; on commit it goes and the program echoes the
    word, once. A cancelled composition leaves nothing; a tap on an
    on-screen key mid-word hands over the word so far, and the preview
    goes on with the rest. The program's line is the model's for the same
    keys."""
    browser = driver.browser
    ime = ime or DevToolsIme(browser)
    as_phone(browser, PHONE_SIZES[1])
    driver.start()
    driver.keys = []
    driver.focus_input()
    browser.evaluate(LOG_KEYS)
    for end in range(1, 5):
        ime.compose("JOHN"[:end])
        check_preview(browser, "JOHN"[:end], "composing %r" % "JOHN"[:end])
    check(browser.evaluate("handedOver") == [], "the program got %s while composing" % browser.evaluate("handedOver"))
    ime.compose("JON")
    check_preview(browser, "JON", "the keyboard's replaced word")
    ime.commit("JON")
    check_preview(browser, "", "after the commit")
    driver.type_model("JON")
    driver.type(" ")
    driver.wait_for_model()
    ime.compose("X")
    ime.compose("XY")
    ime.cancel()
    check_preview(browser, "", "a cancelled composition")
    check(browser.evaluate("handedOver") == [ord(c) for c in "JON "], "after the cancelled composition the "
          "program got %s" % browser.evaluate("handedOver"))
    ime.compose("D")
    ime.compose("DO")
    browser.tap(*centre_of(browser, "#keys button[data-key='Insert']"))
    driver._sent([[ord("D")], [ord("O")], [0, 82]])
    driver.wait_for(lambda s: s.cursor_place() and s.cursor_place()[2] == "half-block", "insert mode")
    check_preview(browser, "", "after a tap mid-word")
    ime.compose("DOE")
    check_preview(browser, "E", "the word going on after the tap")
    ime.commit("DOE")
    driver.type_model("E")
    driver.wait_for_model()
    shot = driver.snapshot()
    check_preview(browser, "", "after the last commit")
    row, column = driver.program.name_prompt_row, driver.program.answer_column
    check(shot.text(row)[column - 1:].rstrip() == "JON DOE", "the line: %r" % shot.text(row))
    check(browser.evaluate("handedOver") == [ord(c) for c in "JON DO"] + [256 + 82, ord("E")],
          "the program got %s" % browser.evaluate("handedOver"))


# How the screen is laid out: the cell size, the glyphs' size, the tallest
# glyph box against its cell, where the text rows' glyphs lie against the
# cells' (the worst distance, sampled along the name prompt's row), the
# frame's visible part and where the cursor's row is, as the next frame
# shows them.
LAYOUT = r"""new Promise((done) => requestAnimationFrame(() => done(((row) => {
  const px = (name) => parseFloat(getComputedStyle(document.getElementById("page")).getPropertyValue(name));
  const cells = (%s)();
  let tallest = 0;
  for (const { box, glyph } of cells) tallest = Math.max(tallest, (glyph[3] - glyph[1]) - (box[3] - box[1]));
  const line = document.querySelectorAll("#lines > div")[row - 1].firstChild;
  let offRows = 0;
  for (let column = 0; column < line.length; column += 7) {
    const range = document.createRange();
    range.setStart(line, column);
    range.setEnd(line, column + 1);
    const a = range.getBoundingClientRect(), b = cells[(row - 1) * 80 + column].glyph;
    offRows = Math.max(offRows, Math.abs(a.left - b[0]), Math.abs(a.top - b[1]));
  }
  const frame = document.getElementById("frame").getBoundingClientRect();
  const screen = document.getElementById("screen").getBoundingClientRect();
  const cursorRow = cells[(row - 1) * 80].box;
  return { cell: [px("--cell-width"), px("--cell-height")], glyph: px("--glyph-size"), tallest, offRows,
           screen: [screen.left, screen.right, screen.width], frame: [frame.top, frame.bottom],
           row: [cursorRow[1], cursorRow[3]], width: innerWidth };
})(%%d))))""" % SCREEN_CELLS
# A phone's views: upright, sideways, and sideways with the keyboard up.
FIT_SIZES = [(390, 844), (844, 390), (844, 300), (844, 250), (844, 200)]


def check_layout(browser, row, where, text_tolerance=0.05):
    """The layout's checks; text_tolerance how far a text row's glyph may
    lie from its cell's, for an engine that draws text on whole pixels."""
    shown = browser.evaluate(LAYOUT % row)
    cell_width, cell_height = shown["cell"]
    check(cell_width * 4 == int(cell_width * 4) and cell_height * 4 == int(cell_height * 4),
          "cells of %s at %s, not in quarter pixels" % (shown["cell"], where))
    left, right, width = shown["screen"]
    check(width == 80 * cell_width and left >= 0 and right <= shown["width"],
          "the grid is %.3f px wide from %.3f at %s" % (width, left, where))
    check(shown["tallest"] <= 0.01, "a glyph box %.2f px taller than its cell at %s" % (shown["tallest"], where))
    check(shown["offRows"] <= text_tolerance, "the text rows lie %.2f px off the cells at %s" % (shown["offRows"], where))
    check(shown["frame"][0] - 0.01 <= shown["row"][0] and shown["row"][1] <= shown["frame"][1] + 0.01,
          "the cursor's row at %s is not in the frame %s at %s" % (shown["row"], shown["frame"], where))
    return shown


def case_fit(driver, settings):
    """On a phone, upright, sideways and sideways with the keyboard up
    (844x300 to 844x200): cells in quarter pixels, the grid inside the
    width, no glyph box taller than its cell, the text rows on the cells;
    where 25 rows do not fit at a readable size the glyphs stay at 9 px or
    more, the cursor's row stays in view, and a swipe brings the last row
    into view. A browser that shrinks only the visual viewport for its
    keyboard is followed as well."""
    browser = driver.browser
    row = driver.program.name_prompt_row
    for size in FIT_SIZES:
        browser.emulate(*size, phone=True)
        driver.blank()
        driver.start()
        driver.focus_input()
        shown = check_layout(browser, row, "%sx%s" % size)
        if size[1] <= 300:
            check(shown["glyph"] >= 9, "glyphs of %.2f px at %sx%s" % (shown["glyph"], *size))
            frame = shown["frame"]
            # A user's scroll (headless Chromium scrolls nothing for a touch
            # gesture, even on a plain page: the wheel's stands in for it).
            browser.send("Input.synthesizeScrollGesture", x=size[0] // 2, y=int(frame[0] + frame[1]) // 2,
                         yDistance=-2000, gestureSourceType="mouse", speed=4000)
            last = browser.evaluate(LAYOUT % ROWS)
            check(last["row"][1] <= last["frame"][1] + 0.5, "the swipe did not reach row 25: %s in %s"
                  % (last["row"], last["frame"]))
            browser.send("Input.insertText", text="ann")
            driver.keys = []

            def row_shown():
                shown = browser.evaluate(LAYOUT % row)
                return shown["frame"][0] - 0.01 <= shown["row"][0] and shown["row"][1] <= shown["frame"][1] + 0.01
            wait_until(row_shown, "the cursor's row in view again after a word")
            check_layout(browser, row, "%sx%s after a swipe and a word" % size)
    # The visual viewport alone shrinks to 250 px, as a browser without
    # interactive-widget does for its keyboard.
    browser.emulate(844, 390, phone=True)
    driver.blank()
    driver.start()
    browser.evaluate("""Object.defineProperty(visualViewport, "height", { get: () => 250 });
        visualViewport.dispatchEvent(new Event("resize")); 0""")
    wait_until(lambda: browser.evaluate("document.body.getBoundingClientRect().height") == 250,
               "the page to follow the visual viewport")
    check_layout(browser, row, "a visual viewport of 844x250")


# The room the screen has: the share of the visual viewport its visible part
# (inside the frame and the viewport) takes, the glyphs' size, where the
# cursor's cell lies against the frame, and what of the bar and the keys
# shows.
ROOM = r"""new Promise((done) => requestAnimationFrame(() => done((() => {
  const box = (e) => e.getBoundingClientRect();
  const view = window.visualViewport, frame = box(document.getElementById("frame"));
  const screen = box(document.getElementById("screen"));
  const left = Math.max(screen.left, frame.left, 0), right = Math.min(screen.right, frame.right, view.width);
  const top = Math.max(screen.top, frame.top, 0), bottom = Math.min(screen.bottom, frame.bottom, view.height);
  const cell = (%s)()[(suitePage.cursorAt - 1) * 80 + suitePage.cursorColumn - 1].box;
  const shown = (id) => document.getElementById(id).getClientRects().length > 0;
  return { share: Math.max(0, right - left) * Math.max(0, bottom - top) / (view.width * view.height),
           glyph: parseFloat(getComputedStyle(document.getElementById("page")).getPropertyValue("--glyph-size")),
           cell, frame: [frame.left, frame.top, frame.right, frame.bottom],
           bar: shown("bar"), menu: shown("menu"), functionKeys: shown("function-keys"), keys: shown("keys") };
})())))""" % SCREEN_CELLS
# A phone's view with its keyboard up, and its screen.
KEYBOARD_UP = [((844, 200), (844, 390)), ((390, 450), (390, 844))]


def check_room(browser, where):
    room = browser.evaluate(ROOM)
    left, top, right, bottom = room["cell"]
    frame = room["frame"]
    check(room["share"] >= 0.6, "the screen takes %.0f%% of the view at %s" % (100 * room["share"], where))
    check(room["glyph"] >= 9, "glyphs of %.2f px at %s" % (room["glyph"], where))
    check(frame[0] - 0.01 <= left and right <= frame[2] + 0.01 and frame[1] - 0.01 <= top
          and bottom <= frame[3] + 0.01, "the cursor's cell %s is not in the frame %s at %s" % (room["cell"], frame, where))
    return room


def case_keyboard_up(driver, settings):
    """With a phone's keyboard up (the view well under the screen's height,
    sideways and upright) the bar folds into its Menu key and the function
    keys close: the screen's visible part takes 60% of the view or more,
    with glyphs of 9 px or more and the cursor's cell in view, as the
    answer grows. Menu shows the bar and hides it again; when the keyboard
    goes down, the bar and the function keys come back as they were. A
    program ending with the keyboard up leaves the bar, and its Start
    again, in view."""
    browser = driver.browser
    for view, screen in KEYBOARD_UP:
        where = "%sx%s" % view
        browser.emulate(*screen, phone=True)
        driver.blank()
        driver.start()
        driver.keys = []
        browser.tap(*centre_of(browser, "#more"))
        driver.focus_input()
        browser.emulate(*view, phone=True, screen=screen)
        room = wait_until(lambda: browser.evaluate(ROOM)["menu"] and browser.evaluate(ROOM), "the Menu key at " + where)
        check(not room["bar"] and not room["functionKeys"], "the bar or the function keys stay at %s: %s" % (where, room))
        check_room(browser, where)
        driver.type("JOHN DOE AND A LONG NAME ")
        driver.wait_for_model()
        check_room(browser, where + " after a long answer")
        browser.tap(*centre_of(browser, "#menu"))
        check(browser.evaluate(ROOM)["bar"], "Menu does not show the bar at " + where)
        browser.tap(*centre_of(browser, "#menu"))
        check(not browser.evaluate(ROOM)["bar"], "Menu does not hide the bar again at " + where)
        browser.emulate(*screen, phone=True)
        room = wait_until(lambda: not browser.evaluate(ROOM)["menu"] and browser.evaluate(ROOM),
                          "the keyboard down after " + where)
        check(room["bar"] and room["functionKeys"], "the bar and the function keys after %s: %s" % (where, room))
    browser.emulate(*KEYBOARD_UP[0][0], phone=True, screen=KEYBOARD_UP[0][1])
    wait_until(lambda: browser.evaluate(ROOM)["menu"], "the Menu key")
    driver.press("Escape")
    driver.type("\r")
    driver.wait_for_end(0)
    room = browser.evaluate(ROOM)
    check(room["bar"] and not room["keys"], "at the end with the keyboard up: %s" % room)
    left, top, right, bottom = browser.evaluate("""(() => { const r = document.getElementById("again")
        .getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })()""")
    check(left >= 0 and top >= 0 and right <= KEYBOARD_UP[0][0][0] and bottom <= KEYBOARD_UP[0][0][1]
          and right - left >= FINGER and bottom - top >= FINGER, "Start again at %s" % [left, top, right, bottom])


# Every target a finger uses on a phone: the on-screen keys (with the
# function keys shown), the bar's buttons and the sound switch.
TARGETS = r"""(() => {
  const shown = (e) => e.getClientRects().length > 0;
  return Array.from(document.querySelectorAll("#keys button, #bar button, #sound-switch"))
    .filter(shown).map((e) => { const r = e.getBoundingClientRect();
      return { name: e.getAttribute("aria-label") || e.textContent.trim(), key: e.id || e.dataset.key || "",
               box: [r.left, r.top, r.right, r.bottom], cut: e.scrollWidth > e.clientWidth }; });
})()"""
FINGER = 44  # CSS pixels: the smallest target, as phones' guidelines ask


def case_targets(driver, settings):
    """On a phone, in both orientations: every on-screen key, bar button and
    the sound switch is at least 44x44, none touches another, every label
    fits, Ctrl+C lies apart from Enter; the function keys show behind their
    toggle; the keys hide once the program has ended, while the status
    wraps rather than being cut and Start again stands out."""
    browser = driver.browser
    for size in PHONE_SIZES:
        browser.emulate(*size, phone=True)
        driver.blank()
        driver.start()
        browser.tap(*centre_of(browser, "#more"))
        targets = browser.evaluate(TARGETS)
        check(len([t for t in targets if t["key"].startswith("F")]) == 10,
              "the function keys at %sx%s: %s" % (*size, [t["name"] for t in targets]))
        for t in targets:
            left, top, right, bottom = t["box"]
            check(right - left >= FINGER and bottom - top >= FINGER and right <= size[0] + 0.01,
                  "%r is %.1fx%.1f at %.1f,%.1f in %sx%s" % (t["name"], right - left, bottom - top, left, top, *size))
            check(not t["cut"], "the label of %r is cut at %sx%s" % (t["name"], *size))
        for i, a in enumerate(targets):
            for b in targets[i + 1:]:
                apart = (a["box"][2] <= b["box"][0] or b["box"][2] <= a["box"][0]
                         or a["box"][3] <= b["box"][1] or b["box"][3] <= a["box"][1])
                check(apart, "%r and %r touch at %sx%s" % (a["name"], b["name"], *size))
        by_key = {t["key"]: t["box"] for t in targets}
        gap = by_key["enter"][0] - by_key["break"][2]
        check(gap >= 3 * FINGER, "Ctrl+C is %.1f px from Enter at %sx%s" % (gap, *size))
    driver.keys = []
    driver.focus_input()
    browser.send("Input.insertText", text="   \r")
    shot = driver.wait_for_end(0)
    check(browser.evaluate("getComputedStyle(document.getElementById('keys')).display") == "none",
          "the on-screen keys stay after the end")
    status = browser.evaluate("""(() => { const s = document.getElementById("status");
        return [s.scrollWidth <= s.clientWidth, s.getClientRects().length, s.textContent]; })()""")
    check(status[0] and "has ended" in status[2], "the status at the end: %s" % status)
    again = browser.evaluate("""(() => { const a = getComputedStyle(document.getElementById("again"));
        const b = getComputedStyle(document.querySelector("#bar button[data-program]"));
        return [a.backgroundColor, b.backgroundColor, getComputedStyle(document.getElementById("copy")).backgroundColor]; })()""")
    check(again[0] == again[1] != again[2], "Start again and the programs do not stand out: %s" % again)
    check(shot.value["again"], "no Start again")


# Every button, field and link of the start page, with the bar's.
START_TARGETS = r"""(() => Array.from(document.querySelectorAll(
    "#intro button, #intro input, #intro a, #intro select, #bar button, #sound-switch"))
  .filter((e) => e.getClientRects().length > 0).map((e) => { const r = e.getBoundingClientRect();
    return { name: e.name || e.textContent.trim(), box: [r.left, r.top, r.right, r.bottom] }; }))()"""


def check_targets_apart(targets, where):
    """Each target at least 44x44 and none touching another."""
    for t in targets:
        left, top, right, bottom = t["box"]
        check(right - left >= FINGER and bottom - top >= FINGER,
              "%r is %.1fx%.1f at %s" % (t["name"], right - left, bottom - top, where))
    for i, a in enumerate(targets):
        for b in targets[i + 1:]:
            apart = (a["box"][2] < b["box"][0] or b["box"][2] < a["box"][0]
                     or a["box"][3] < b["box"][1] or b["box"][3] < a["box"][1])
            check(apart, "%r and %r touch at %s" % (a["name"], b["name"], where))


def case_start_targets(driver, settings):
    """On a phone, upright and sideways, every button, field and link of
    the start page and its forms is at least 44x44 with a gap around it;
    the date fields stay date fields."""
    browser = driver.browser
    for size in PHONE_SIZES:
        as_phone(browser, size)
        browser.navigate(driver.site.url("index.html"))
        wait_until(lambda: browser.evaluate("document.readyState") == "complete", "the start page")
        targets = browser.evaluate(START_TARGETS)
        names = [t["name"] for t in targets]
        check({"Start talmeris", "Chart the month", "Start quorvan", "Read the day", "born", "day", "month"}
              <= set(names), "the start page's targets at %sx%s: %s" % (*size, names))
        check_targets_apart(targets, "%sx%s" % size)
        dates = browser.evaluate("Array.from(document.querySelectorAll('#intro input[name=born]'), (e) => e.type)")
        check(dates == ["date", "date"], "the birth date fields: %s" % dates)


def case_focus_kept(driver, settings):
    """While a program runs, the text input has the focus again after the
    bar's Copy, the sound switch and a program's button, so that the next
    word a soft keyboard types reaches the program."""
    browser = driver.browser
    browser.emulate(*PHONE_SIZES[1], phone=True)
    grant_clipboard(browser, driver.site)
    driver.start()
    driver.keys = []
    driver.focus_input()
    for target, word in (("#copy", "an"), ("#sound-switch", "n ")):
        browser.tap(*centre_of(browser, target))
        wait_until(lambda: browser.evaluate("document.activeElement.id") == "typing",
                   "the input's focus after %s" % target)
        browser.send("Input.insertText", text=word)
        driver._sent([[ord(c)] for c in word])
        driver.wait_for_model()
    check(browser.evaluate("document.getElementById('sound').checked") is False, "the sound switch did not switch")
    browser.tap(*centre_of(browser, "#bar button[data-program='%s']" % driver.program.kind))
    driver.keys = []
    row, column = driver.program.name_prompt_row, driver.program.answer_column
    driver.wait_for(lambda shot: shot.text(row).startswith(driver.program.name_prompt)
                    and not shot.text(row)[column - 1:].strip(), "the name prompt of a new run")
    wait_until(lambda: browser.evaluate("document.activeElement.id") == "typing", "the input's focus after a start")
    browser.send("Input.insertText", text="ann")
    driver._sent([[ord(c)] for c in "ann"])
    driver.wait_for_model()


def case_editor_taps(driver, settings):
    """The line editor's keys and the break given by taps alone, on a phone:
    the on-screen keys, the sticky Ctrl with an on-screen key or a letter of
    the soft keyboard, and the soft keyboard's text, through the same steps
    as the physical keys."""
    taps = TapDriver(driver.browser, driver.site, driver.program, driver.headless)
    taps.browser.emulate(*PHONE_SIZES[1], phone=True)
    case_editor_keys(taps, settings)
    # The keys those steps leave out, a browser's own on a desktop (Ctrl+N)
    # or without a text (F3 to F9): Ctrl+N goes to the end of the line.
    taps.type("12")
    taps.press("C-k", "C-n", *("F%d" % n for n in range(3, 10)))
    taps.type("3")
    taps.wait_for_model()
    taps.keys = []
    taps.blank()
    case_break(taps, settings)
    check(taps.tapped == set(EDITOR_TABLE), "keys not given by taps: %s" % (set(EDITOR_TABLE) - taps.tapped))


def case_ctrl_any_letter(driver, settings):
    """On a phone, the on-screen Ctrl goes to the program with any letter:
    Ctrl+A and Ctrl+Q, the browser's on a desktop, ring one bell each at the
    name prompt and leave the line as it was."""
    taps = TapDriver(driver.browser, driver.site, driver.program, driver.headless)
    taps.browser.emulate(*PHONE_SIZES[1], phone=True)
    taps.start()
    taps.type("ann")
    for bells, letter in enumerate("aq", start=1):
        taps.browser.tap(*centre_of(taps.browser, "#ctrl"))
        taps.browser.send("Input.insertText", text=letter)
        taps._sent([[ord(letter) - 96]])
        taps.wait_for_bells(bells)
        check(taps.ctrl_shown() == "false", "Ctrl still armed after Ctrl+%s" % letter.upper())
    taps.wait_for_model()


# As a phone gives keys right after the month's Enter: taps on the on-screen
# Enter and Esc, and the soft keyboard's letters. This Chromium's
# Input.insertText (and key events) sent while a tap is still being
# recognised never answers: the letters come 50 ms after the Enter's tap,
# the page busy in the Enter's click.
PHONE_KEYS_AFTER_ENTER = [row for row in KEYS_AFTER_ENTER if row[0] == ["Escape"]] + [
    (["x", "x", "x"], 0.05, ALL_DAYS, "in the click")]


@only_for("talmeris")
def case_phone_keys_after_enter(driver, settings):
    """On a phone, the on-screen Esc tapped 0, 5 and 50 ms after the
    on-screen Enter of the month stops the chart before its first day, and
    the soft keyboard's x x x after that Enter is thrown away by the chart,
    the page busy as they are given."""
    taps = TapDriver(driver.browser, driver.site, driver.program, driver.headless)
    taps.browser.emulate(*PHONE_SIZES[1], phone=True)
    check_keys_after_enter(taps, PHONE_KEYS_AFTER_ENTER)


PASTED = {"quorvan": "john doe\r\n1950\r\nmar\r\n10\r\n1990\r\nMARCH\r\n10\r\n",
          "talmeris": "John Doe\n1950\nMAR\n10\n1950\nMAR\n"}


def grant_clipboard(browser, server):
    origin = server.url("")[:-1]
    browser.send("Browser.grantPermissions", browser=True, origin=origin,
                 permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])


def case_paste(driver, settings):
    """Ctrl+V with several answers on the clipboard, one a line, fills in
    the whole dialog: the program reaches its closing question with the
    model's page for the same keys."""
    browser = driver.browser
    grant_clipboard(browser, driver.site)
    driver.start()
    text = PASTED[driver.program.kind]
    browser.send("Runtime.evaluate", expression="navigator.clipboard.writeText(%r)" % text,
                 awaitPromise=True, userGesture=True)
    browser.key("v", "KeyV", key_code=ord("V"), modifiers=CTRL)
    driver.type_model(text.replace("\r\n", "\n").replace("\n", "\r"))
    driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    driver.wait_for_model()
    check(driver.snapshot().bells == 0, "bells: %d" % driver.snapshot().bells)


def case_copy(driver, settings):
    """The Copy button puts the screen's 25 rows, without their trailing
    blanks, on the clipboard, and the program runs on."""
    browser = driver.browser
    grant_clipboard(browser, driver.site)
    driver.start()
    driver.answer("ann lee")
    driver.wait_for_text(*driver.program.after_name)
    shot = driver.snapshot()
    browser.click(*centre_of(browser, "#copy"))
    wait_until(lambda: "clipboard" in browser.evaluate("document.getElementById('status').textContent"),
               "the Copy button's word")
    copied = browser.send("Runtime.evaluate", expression="navigator.clipboard.readText()",
                          awaitPromise=True, userGesture=True, returnByValue=True)["result"]["value"]
    want = "\n".join(shot.text(r).rstrip() for r in range(1, ROWS + 1)) + "\n"
    check(copied == want, "copied %r, want %r" % (copied[:200], want[:200]))
    check(driver.snapshot().value["running"], "the program stopped")
    driver.answer("1950")
    driver.wait_for_model()


# Keys that stay the browser's, and keys of the program's table that look
# like the browser's but are the program's: (DOM key, code, key code, modifiers).
BROWSERS_KEYS = [("F5", "F5", 116, 0), ("l", "KeyL", 76, CTRL), ("=", "Equal", 187, CTRL),
                 ("F12", "F12", 123, 0), ("p", "KeyP", 80, CTRL), ("a", "KeyA", 65, CTRL)]


def case_browser_keys(driver, settings):
    """F5, Ctrl+L, Ctrl+=, F12, Ctrl+P and Ctrl+A are not prevented and do
    not ring the bell; Ctrl+R and Ctrl+F are prevented and reach the line
    editor (insert mode, a word on)."""
    browser = driver.browser
    driver.start()
    browser.evaluate("""window.seen = [];
        window.addEventListener("keydown", (e) => seen.push([e.key, e.ctrlKey, e.defaultPrevented])); 0""")
    for key, code, key_code, modifiers in BROWSERS_KEYS:
        browser.key(key, code, key_code=key_code, modifiers=modifiers)
    driver.type("ab cd")
    driver.press("Home", "C-f", "C-r")
    shot = driver.wait_for(lambda s: s.cursor_place() and s.cursor_place()[2] == "half-block",
                           "insert mode after Ctrl+R")
    driver.wait_for_model()
    seen = browser.evaluate("seen")
    browsers = [(k, p) for k, ctrl, p in seen[:len(BROWSERS_KEYS)]]
    check(browsers == [(k, False) for k, _, _, _ in BROWSERS_KEYS], "the browser's keys: %s" % browsers)
    program = [(k, p) for k, ctrl, p in seen if ctrl and k in "fr"]
    check(program == [("f", True), ("r", True)], "Ctrl+F and Ctrl+R: %s" % program)
    check(shot.bells == 0, "bells: %d" % shot.bells)


def case_switch(driver, settings):
    """The other program's button while this one waits for an answer: this
    run ends, the other starts fresh at its title, the address follows, and
    keys go to it alone."""
    browser = driver.browser
    driver.start()
    driver.answer("ann lee")
    driver.wait_for_text(*driver.program.after_name)
    other = QUORVAN if driver.program is TALMERIS else TALMERIS
    browser.click(*centre_of(browser, "#bar button[data-program='%s']" % other.kind))
    driver.program = other
    driver.keys = []
    driver.wait_for_text(other.name_prompt_row, other.name_prompt)
    check(browser.evaluate("location.hash") == "#" + other.kind, "address %s"
          % browser.evaluate("location.hash"))
    driver.answer("ann lee")
    driver.wait_for_text(*other.after_name)
    driver.wait_for_model()


def case_cursor(driver, settings):
    """The cursor blinks, with the character under it shown in the cell's
    background; with reduced motion it stands still over the whole cell."""
    browser = driver.browser
    driver.start()
    driver.type("j")
    driver.press("Left", "IC")
    driver.wait_for(lambda s: s.cursor_place() and s.cursor_place()[2] == "half-block", "insert mode")
    style = r"""(() => { const c = document.getElementById("cursor"); const g = c.firstElementChild;
        const cell = (%s)()[0].box;
        return { animation: getComputedStyle(c).animationName, glyph: g.textContent,
                 glyphColour: getComputedStyle(g).color,
                 height: c.getBoundingClientRect().height / (cell[3] - cell[1]) }; })()""" % SCREEN_CELLS

    def blinking():  # on while it moves, blinking once it stands
        shown = browser.evaluate(style)
        return shown if shown["animation"] == "blink" else None

    shown = wait_until(blinking, "the cursor blinking")
    check(shown["glyph"] == "j" and shown["glyphColour"] == "rgb(0, 0, 0)",
          "the character under the cursor: %s" % shown)
    check(abs(shown["height"] - 0.5) < 0.1, "a half block of %.2f" % shown["height"])
    browser.send("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
    shown = browser.evaluate(style)
    check(shown["animation"] == "none" and abs(shown["height"] - 1) < 0.01,
          "with reduced motion: %s" % shown)


def case_start_page(driver, settings):
    """Without a program in the address the page explains the programs and
    how to type; its start button starts this one."""
    browser = driver.browser
    browser.navigate(driver.site.url("index.html"))
    wait_until(lambda: browser.evaluate("document.readyState") == "complete", "the page")
    intro = browser.evaluate("document.getElementById('intro').innerText")
    for words in ("Biorhythms", "talmeris", "quorvan", "tap the screen"):
        check(words in intro, "the start page lacks %r: %r" % (words, intro))
    check(browser.evaluate("document.title").startswith("Biorhythm suite"), "title")
    check(browser.evaluate("!!document.querySelector('meta[name=description]').content"), "description")
    browser.click(*centre_of(browser, "#intro button[data-program='%s']" % driver.program.kind))
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    check(browser.evaluate("location.hash") == "#" + driver.program.kind, "address")
    check(browser.evaluate("getComputedStyle(document.getElementById('intro')).display") == "none",
          "the start page stays")


# The answers a reading is given ahead in the address, and the same answers
# as a user types them, for the model.
AHEAD = {
    "quorvan": ("name=JOHN%20DOE&born=1950-03-10&day=2026-12-25", "JOHN DOE\r1950\rMARCH\r10\r2026\rDECEMBER\r25\r"),
    "talmeris": ("name=JOHN%20DOE&born=1950-03-10&month=2026-12", "JOHN DOE\r1950\rMARCH\r10\r2026\rDECEMBER\r"),
}


def local_date_in(browser):
    return browser.evaluate("(() => { const d = new Date(); return [d.getFullYear(), d.getMonth() + 1,"
                            " d.getDate()]; })()")


MONTH_NAMES = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
               "OCTOBER", "NOVEMBER", "DECEMBER"]


def case_form_phone(driver, settings):
    """The start page's form on a phone (390x844): inside the viewport, with
    a date field for the birth date and today (quorvan) or this month
    (talmeris) as the period; submitting it puts the answers in the address
    and reaches the model's page for them, typed through the dialogs."""
    browser = driver.browser
    kind = driver.program.kind
    browser.emulate(*PHONE_SIZES[0], phone=True)
    browser.navigate(driver.site.url("index.html"))
    wait_until(lambda: browser.evaluate("document.readyState") == "complete", "the page")
    form = "form[data-program='%s']" % kind
    period = "day" if kind == "quorvan" else "month"
    fields = browser.evaluate("""(() => {
        const f = document.querySelector("%s");
        const r = f.getBoundingClientRect();
        return { born: f.elements.namedItem("born").type, period: f.elements.namedItem("%s").value,
                 left: r.left, right: r.right, width: innerWidth,
                 overflow: document.documentElement.scrollWidth > innerWidth };
    })()""" % (form, period))
    check(fields["born"] == "date", "the birth date field is of type %r" % fields["born"])
    check(fields["left"] >= 0 and fields["right"] <= fields["width"] and not fields["overflow"],
          "the form overflows the phone's width: %s" % fields)
    year, month, day = local_date_in(browser)
    today = "%04d-%02d-%02d" % (year, month, day)
    want = today if kind == "quorvan" else today[:7]
    check(fields["period"] == want, "the %s defaults to %r, want %r" % (period, fields["period"], want))
    browser.evaluate("""(() => {
        const f = document.querySelector("%s");
        f.elements.namedItem("name").value = "ann lee";
        f.elements.namedItem("born").value = "1987-11-05";
    })()""" % form)
    browser.tap(*centre_of(browser, form + " button[type=submit]"))
    address = "#%s?name=ann%%20lee&born=1987-11-05&%s=%s" % (kind, period, want)
    wait_until(lambda: browser.evaluate("location.hash") == address, "the address %s" % address)
    typed = "ann lee\r1987\rNOVEMBER\r5\r%d\r%s\r" % (year, MONTH_NAMES[month - 1])
    if kind == "quorvan":
        typed += "%d\r" % day
    driver.type_model(typed)
    driver.wait_for_model()


def case_address(driver, settings):
    """An address with the answers: opening it shows the reading (or chart)
    of the model for them, cell for cell, without a bell; a reload shows it
    again, so that it can be bookmarked."""
    browser = driver.browser
    query, typed = AHEAD[driver.program.kind]
    browser.navigate(driver.site.url("index.html#%s?%s" % (driver.program.kind, query)))
    driver.type_model(typed)
    for _ in range(2):
        driver.wait_for_model()
        check(driver.snapshot().bells == 0, "bells: %d" % driver.snapshot().bells)
        check(browser.evaluate("location.hash") == "#%s?%s" % (driver.program.kind, query),
              "the address became %r" % browser.evaluate("location.hash"))
        browser.evaluate("window.beforeReload = true; location.reload()")
        wait_until(lambda: browser.evaluate("window.beforeReload === undefined && "
                                            "document.readyState === 'complete'"), "the reload")


def case_address_refused(driver, settings):
    """A refused answer in the address shows on the screen as when it is
    typed, the message and the bell included, and the typing stops there:
    the user types on and reaches the model's page. An address the program
    cannot take at all says why and starts the program without answers."""
    browser = driver.browser
    kind = driver.program.kind
    if kind == "quorvan":
        query, typed, message = ("name=AL&born=1950-03-10&day=2026-02-30",
                                 "AL\r1950\rMARCH\r10\r2026\rFEBRUARY\r30\r",
                                 "   FEBRUARY DOES NOT HAVE 30 DAYS !")
        typed_on = ["28"]
    else:
        query, typed, message = ("name=AL&born=1950-04-31&month=2026-12",
                                 "AL\r1950\rAPRIL\r31\r", "  THEIR CAN BE NO MORE THAN 30 DAYS IN APRIL")
        typed_on = ["30", "2026", "DEC"]
    browser.navigate(driver.site.url("index.html#%s?%s" % (kind, query)))
    driver.type_model(typed)
    driver.wait_for_model()
    shot = driver.snapshot()
    check(any(shot.text(row).rstrip() == message for row in range(1, ROWS + 1)),
          "no %r on the screen:\n%s" % (message, shot.screen()))
    check(shot.bells == 1, "bells: %d" % shot.bells)
    check("refused" in browser.evaluate("document.getElementById('status').textContent"), "the status line")
    driver.answers(typed_on)
    driver.wait_for_model()
    check(driver.program.question in driver.snapshot().text(ROWS), "no closing question after typing on")

    browser.navigate(driver.site.url("index.html#%s?name=AL&born=1950-3-10" % kind))
    row = driver.program.name_prompt_row
    shot = driver.wait_for_text(row, driver.program.name_prompt)
    check(shot.text(row).rstrip() == driver.program.name_prompt.rstrip(), "typed: %r" % shot.text(row))
    status = browser.evaluate("document.getElementById('status').textContent")
    check('"1950-3-10" is not of the form YYYY-MM-DD' in status, "the status line: %r" % status)


def page_errors(browser):
    """The page's uncaught exceptions and unhandled rejections so far (the
    browser reports both as thrown exceptions), read from its events."""
    browser.evaluate("0")  # every event before this answer is in
    return [event["params"]["exceptionDetails"].get("exception", {}).get("description")
            or event["params"]["exceptionDetails"].get("text")
            for event in browser.events if event.get("method") == "Runtime.exceptionThrown"]


START_PAGE_SHOWN = """getComputedStyle(document.getElementById('intro')).display !== 'none'
    && !suitePage.running && document.getElementById('status').textContent === 'Choose a program.'"""


def change_address(browser, hash_part):
    """The address changed within the page, as a link or the user's edit does."""
    browser.evaluate("location.hash = %r, 0" % hash_part)


def check_start_page(driver, what):
    """The start page is shown, and a key typed now reaches no run."""
    browser = driver.browser
    wait_until(lambda: browser.evaluate(START_PAGE_SHOWN), "the start page after " + what)
    bells = browser.evaluate("suitePage.bells")
    browser.key("x", "KeyX", text="x", key_code=ord("X"))
    check(browser.evaluate("suitePage.keys.length === 0 && suitePage.held.length === 0"),
          "a key typed at the start page was kept for a run, after " + what)
    check(browser.evaluate("suitePage.bells") == bells, "a bell at the start page after " + what)


def restart_model(driver, program):
    """The keys the model gets from here are those of a fresh run of program."""
    driver.program = program
    driver.keys = []


def case_address_changes(driver, settings):
    """Each change of the address shows what it names, and the run that was
    on screen ends first, so that no key reaches it: a bare program name
    starts that program afresh (after a reading given in the address, the
    next name typed is the new person's whole name), '#' and an unknown name
    show the start page, answers start the program with them, and another
    program's name starts that one."""
    browser = driver.browser
    kind = driver.program.kind
    own = driver.program
    other = QUORVAN if own is TALMERIS else TALMERIS
    query, typed = AHEAD[kind]
    browser.navigate(driver.site.url("index.html#%s?%s" % (kind, query)))
    driver.type_model(typed)
    driver.wait_for_model()

    def fresh_run(program, what):
        restart_model(driver, program)
        driver.wait_for_text(program.name_prompt_row, program.name_prompt)
        driver.answer("JOHN DOE")
        driver.wait_for_model()
        check(driver.snapshot().bells == 0, "bells in the fresh run after %s: %d" % (what, driver.snapshot().bells))

    change_address(browser, "#" + kind)
    fresh_run(own, "#" + kind)
    for hash_part in ("#", "#nosuchprogram"):
        change_address(browser, hash_part)
        check_start_page(driver, hash_part)
        change_address(browser, "#" + kind)
        fresh_run(own, hash_part + " then #" + kind)
    change_address(browser, "#%s?%s" % (kind, query))
    restart_model(driver, own)
    driver.type_model(typed)
    driver.wait_for_model()
    check(driver.snapshot().bells == 0, "bells after the answers in the address")
    change_address(browser, "#" + other.kind)
    fresh_run(other, "#" + other.kind)
    check(page_errors(browser) == [], "the page threw: %s" % page_errors(browser))


# Names every JavaScript object has, which must name no program.
HOSTILE_NAMES = ["constructor", "__proto__", "toString", "valueOf", "hasOwnProperty"]


def case_hostile_addresses(driver, settings):
    """An address naming what every object inherits (#constructor,
    #__proto__...) shows the start page, on load and while a program runs,
    without an exception or an unhandled rejection and without asking the
    server for anything but the site's files; the program named next starts
    as usual."""
    browser = driver.browser
    asked = []

    class Recording(QuietHandler):
        def do_GET(self):
            asked.append(self.path)
            super().do_GET()

    with SiteServer(driver.served, Recording) as server:
        driver.site = server
        for name in HOSTILE_NAMES:
            driver.blank()
            browser.navigate(server.url("index.html#" + name))
            wait_until(lambda: browser.evaluate("document.readyState") == "complete", "the page")
            check_start_page(driver, "loading #" + name)
            change_address(browser, "#" + driver.program.kind)
            restart_model(driver, driver.program)
            driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
            driver.type("ann")
            change_address(browser, "#" + name)
            check_start_page(driver, "#%s while %s ran" % (name, driver.program.kind))
            change_address(browser, "#%s?name=AL&born=1950-03-10" % name)
            check_start_page(driver, "#%s with answers" % name)
            change_address(browser, "#" + driver.program.kind)
            restart_model(driver, driver.program)
            driver.answer("JOHN DOE")
            driver.wait_for_model()
            errors = page_errors(browser)
            check(errors == [], "#%s: the page threw %s" % (name, errors))
    site_files = set(os.listdir(driver.served)) | {""}
    strays = sorted({path for path in asked if path.lstrip("/").split("?")[0].split("#")[0] not in site_files})
    check(not strays, "asked the server for what the site lacks: %s" % strays)


def ax_texts(browser):
    """The texts a screen reader reads: the accessibility tree's StaticText
    nodes (their InlineTextBox children are layout's words)."""
    nodes = browser.send("Accessibility.getFullAXTree")["nodes"]
    return [node.get("name", {}).get("value", "") for node in nodes
            if node.get("role", {}).get("value") == "StaticText" and not node.get("ignored")]


def case_screen_reader(driver, settings):
    """The accessibility tree holds the screen's rows as whole lines and none
    of the 2,000 cells; once a name is taken the next prompt is announced,
    and the whole page once the reading or chart is done."""
    browser = driver.browser
    browser.send("Accessibility.enable")
    driver.start()
    prompt = driver.program.name_prompt.strip()
    names = ax_texts(browser)
    check(any(name.strip() == prompt for name in names), "no line %r among %s" % (prompt, names[:40]))
    single = [name for name in names if len(name.strip()) == 1]
    check(len(single) < 10, "%d one-character nodes" % len(single))
    driver.answer("ann lee")
    after = driver.program.after_name[1].strip()
    wait_until(lambda: after in browser.evaluate("document.getElementById('announce').textContent"),
               "the announcement of %r" % after)
    check(browser.evaluate("document.getElementById('announce').getAttribute('aria-live')") == "polite",
          "not polite")
    # The finished reading or chart: its rows and the question, at once.
    driver.answers(driver.program.to_question[1:])
    shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    said = wait_until(lambda: driver.program.question.strip() in browser.evaluate(
        "document.getElementById('announce').textContent") and browser.evaluate(
        "document.getElementById('announce').textContent"), "the announcement of the finished page")
    check(shot.text(1).strip() in said, "the page's first row %r not in %r" % (shot.text(1), said))


def ax_table_rows(browser):
    """The rows of the accessibility tree's tables, each as its cells' names."""
    nodes = browser.send("Accessibility.getFullAXTree")["nodes"]
    by_id = {node["nodeId"]: node for node in nodes}
    role = lambda node: node.get("role", {}).get("value")  # noqa: E731
    name = lambda node: node.get("name", {}).get("value", "")  # noqa: E731

    def below(node, roles):
        for child in node.get("childIds", []):
            if child in by_id:
                if role(by_id[child]) in roles:
                    yield by_id[child]
                else:
                    yield from below(by_id[child], roles)
    return [[name(cell) for cell in below(row, {"cell", "gridcell", "rowheader", "columnheader"})]
            for table in nodes if role(table) == "table" and not table.get("ignored")
            for row in below(table, {"row"})]


# The worked month's days whose levels are known: physical, emotional, intellectual.
WORKED_LEVELS = {10: (0, 0, 0), 11: (1, 1, 1), 15: (5, 5, 5), 16: (5, 6, 6), 18: (3, 6, 8), 21: (0, 3, 5),
                 31: (-2, -7, -5)}
# Its sentence, worked out from the cycles' tables for the days lived 1 to 22.
WORKED_SUMMARY = ("MARCH 1950, days 10 to 31: physical highest +5 on 15, 16, lowest -6 on 27, critical on 10, 21; "
                  "emotional highest +7 on 17, lowest -7 on 31, critical on 10, 24; intellectual highest +8 on 18, "
                  "lowest -5 on 31, critical on 10, 26.")


def chart_column(levels):
    """The cells a day's levels put in its column, {row: (mark, colour)}:
    P, E and I in their colours, in that order, a later mark over an earlier
    one, "*" where two share a row and "3" where all three do."""
    cells = {}
    for cycle, (letter, colour) in enumerate([("P", 2), ("E", 3), ("I", 5)]):
        level = levels[cycle]
        shared = levels.count(level)
        mark = letter if shared == 1 else "*" if shared == 2 else "3"
        row = 12 - level if level > 0 else 13 if level == 0 else 14 - level
        cells[row] = (mark, colour)
    return cells


def table_days(rows):
    """The days of the chart's table (after its head) with their levels."""
    days = {}
    for cells in rows[1:]:
        check(len(cells) == 4 and all((cell.split()[0] == "0") == cell.endswith(" critical") for cell in cells[1:]),
              "a day's row: %s" % cells)
        days[int(cells[0])] = tuple(int(cell.split()[0]) for cell in cells[1:])
    return days


def check_table_is_page(days, shot):
    """Each day's levels put the marks the page shows in the day's column."""
    for day, levels in days.items():
        column = 5 + 2 * day
        drawn = {row: shot.cells[row - 1][column - 1][:2] for row in CHART_ROWS
                 if shot.cells[row - 1][column - 1][0] != " "}
        check(drawn == chart_column(levels), "day %d: the page shows %s, the table says %s" % (day, drawn, levels))


def case_chart_table(driver, settings):
    """Once talmeris has drawn the worked month, a screen reader gets the
    chart as a table of the days drawn with their three levels (critical
    marked), which is the drawn page's, cell for cell, and a sentence with
    each cycle's highest, lowest and critical days, said after the header;
    the chart's rows are not read as lines. A chart stopped by Esc gives the
    days drawn; back at the title, the table goes."""
    browser = driver.browser
    browser.send("Accessibility.enable")
    driver.start()
    driver.answers(driver.program.to_question)
    shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    rows = wait_until(lambda: ax_table_rows(browser), "the chart's table")
    check(rows[0] == ["Day", "Physical", "Emotional", "Intellectual"], "the table's head: %s" % rows[0])
    days = table_days(rows)
    check(list(days) == list(range(10, 32)), "the table's days: %s" % list(days))
    for day, levels in WORKED_LEVELS.items():
        check(days[day] == levels, "day %d: %s, want %s" % (day, days[day], levels))
    check_table_is_page(days, shot)
    texts = [" ".join(text.split()) for text in ax_texts(browser)]
    check(WORKED_SUMMARY in texts, "no sentence %r among %s" % (WORKED_SUMMARY, texts))
    chart_lines = [" ".join(shot.text(row).split()) for row in range(4, 25) if shot.text(row).strip()]
    check(not set(chart_lines) & set(texts), "chart rows read as lines: %s" % (set(chart_lines) & set(texts)))
    check(" ".join(shot.text(1).split()) in texts, "the header is not read")
    said = browser.evaluate("document.getElementById('announce').textContent").split("\n")
    check(said == [shot.text(row).strip() for row in (1, 2, 3)] + [WORKED_SUMMARY, shot.text(ROWS).strip()]
          and driver.program.question.strip() in said[-1], "announced: %s" % said)
    # Another month, stopped by Esc while it is drawn slowly.
    driver.type("y")
    driver.answer("2026")
    driver.type("mar")
    driver.wait_for_model()
    browser.evaluate(SLOW_PRESENTS)
    driver.press("Enter")
    driver.wait_for(lambda s: len(marked_days(s)) >= 3, "three days of the chart drawn")
    driver.press("Escape")
    shot = driver.wait_for(lambda s: driver.program.question in s.text(ROWS), "the closing question")
    browser.evaluate(FULL_SPEED_PRESENTS)
    days = table_days(wait_until(lambda: table_days(ax_table_rows(browser)) != {} and "1950" not in browser.evaluate(
        "document.querySelector('#chart caption').textContent") and ax_table_rows(browser), "the stopped chart's table"))
    check(list(days) == marked_days(shot) and len(days) < 31, "the stopped chart's days: %s" % list(days))
    check_table_is_page(days, shot)
    driver.type("n")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    wait_until(lambda: not ax_table_rows(browser), "the table gone at the title")


# Key events sent by the page's own script, and whether the page kept each
# from the browser (its default prevented).
KEYS_KEPT_FROM_BROWSER = """%s.map((key) => {
  const event = new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true });
  document.dispatchEvent(event);
  return event.defaultPrevented;
})"""
# The same for key events given whole: key, code and modifiers.
EVENTS_KEPT_FROM_BROWSER = """%s.map((given) => {
  const event = new KeyboardEvent("keydown", { ...given, bubbles: true, cancelable: true });
  document.dispatchEvent(event);
  return event.defaultPrevented;
})"""
# Before the module has started, keys with Ctrl, Alt or Meta as the module
# takes them after: Ctrl+K (Home) and Ctrl+Left are the editor's (and do
# nothing on the empty line), the others the browser's.
MODIFIED_KEYS_BEFORE_MODULE = [
    ({"key": "k", "code": "KeyK", "ctrlKey": True}, True),
    ({"key": "ArrowLeft", "code": "ArrowLeft", "ctrlKey": True}, True),
    ({"key": "q", "code": "KeyQ", "ctrlKey": True}, False),
    ({"key": "K", "code": "KeyK", "ctrlKey": True, "shiftKey": True}, False),
    ({"key": "a", "code": "KeyA", "altKey": True}, False),
    ({"key": "ArrowLeft", "code": "ArrowLeft", "metaKey": True}, False),
]


def case_before_module(driver, settings):
    """While the program's module is still on its way (the server holds it
    back), the page shows the program's first screen, cell for cell with
    its cursor, and keeps what is typed at it, keys and inserted text, from
    the browser too; the keys that are never the program's alone (F5, Shift,
    a dead key) and those with Ctrl, Alt or Meta that the module leaves to
    the browser stay the browser's. Once the module has come, the program
    gets all it kept, in order."""
    browser = driver.browser
    module_sent = threading.Event()

    class HeldModule(QuietHandler):
        def do_GET(self):
            if self.path.endswith(".wasm"):
                module_sent.wait(60)
            super().do_GET()

    with SiteServer(driver.served, HeldModule) as server:
        try:
            browser.navigate(server.url("index.html#" + driver.program.kind))
            driver.wait_for_model()
            first_screen, _ = driver.model()
            kept = browser.evaluate(EVENTS_KEPT_FROM_BROWSER
                                    % json.dumps([given for given, _ in MODIFIED_KEYS_BEFORE_MODULE]))
            wanted = [keep for _, keep in MODIFIED_KEYS_BEFORE_MODULE]
            check(kept == wanted, "kept from the browser, of %s: %s, want %s"
                  % ([given for given, _ in MODIFIED_KEYS_BEFORE_MODULE], kept, wanted))
            kept = browser.evaluate(KEYS_KEPT_FROM_BROWSER % '["F5", "Shift", "Dead", "j"]')
            check(kept == [False, False, False, True], "kept from the browser, of F5, Shift, Dead and j: %s" % kept)
            driver.type_model("j")
            driver.type("o")
            browser.evaluate("document.getElementById('typing').focus()")
            browser.send("Input.insertText", text="hn d")
            driver.type_model("hn d")
            driver.type("oe")
            driver.press("Enter")
            shot = driver.snapshot()
            check(browser.evaluate("suitePage.module === null"), "the module came while the server held it")
            check(not shot.differences(first_screen), "the first screen changed before the module came: %s"
                  % shot.differences(first_screen)[:3])
        finally:
            module_sent.set()
        driver.wait_for_model()
        check(driver.snapshot().bells == 0, "bells: %d" % driver.snapshot().bells)


BUILD_CACHES = "caches.keys().then((names) => names.filter((name) => name.startsWith('biorhythm-suite-build-')))"


def new_worker(worker, build):
    """The service worker's text for another build."""
    check('const SITE_DIGEST = "' in worker, "the worker names no build")
    return re.sub(r'const SITE_DIGEST = "[^"]*"', 'const SITE_DIGEST = "%s"' % build, worker)


def case_offline(driver, settings):
    """After one visit a reload without the network shows the title screen;
    a new build's worker replaces what was kept on the next visit."""
    browser = driver.browser
    driver.start()
    wait_until(lambda: browser.evaluate("!!navigator.serviceWorker.controller"),
               "the service worker's control", seconds=20)
    browser.send("Network.enable")
    browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.send("Page.reload")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    # A new build: another page text and another worker.
    browser.send("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    site = driver.served
    with open(os.path.join(site, "index.html")) as f:
        page = f.read()
    with open(os.path.join(site, "index.html"), "w") as f:
        f.write(page.replace("<title>", "<title>New build: "))
    with open(os.path.join(site, "sw.js")) as f:
        worker = f.read()
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(new_worker(worker, "new"))
    kept_before = browser.evaluate(BUILD_CACHES)
    browser.send("Page.reload")
    wait_until(lambda: len(browser.evaluate(BUILD_CACHES)) == 1 and browser.evaluate(BUILD_CACHES) != kept_before,
               "the new build's cache alone", seconds=20)
    browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.send("Page.reload")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    check(browser.evaluate("document.title").startswith("New build: "), "the old page came back")


# Build B beside build A: every file named by its digest is new, and each
# program's glue and module differ in an import (the clock's, renamed in
# both), so that B's glue cannot start A's module nor A's glue B's. The page
# and the style carry marks; a custom section is a part of a WebAssembly
# module that nothing runs.
CLOCK_IMPORT = re.compile(r"([{,])([A-Za-z_$][\w$]*):\(\)=>performance\.now\(\)")
WASM_MARK = b"\x00\x07\x05buildB"


def other_name(name):
    """Another name of the same length for an import."""
    return "$" * len(name)
NAMED_FILE = re.compile(r"^([\w-]+)\.([0-9a-f]{%d})(\.\w+)$" % DIGEST_CHARACTERS)


def renamed_wasm_import(data, field, new_field):
    """The module with its import FIELD renamed to NEW_FIELD, of its length."""
    def leb(at):
        value = shift = 0
        while True:
            byte = data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return value, at
    at = 8
    while at < len(data):
        section, body = data[at], at + 1
        size, body = leb(body)
        if section == 2:
            count, at = leb(body)
            for _ in range(count):
                length, at = leb(at)
                at += length  # the import's module
                length, at = leb(at)
                if data[at:at + length] == field and len(new_field) == length:
                    return data[:at] + new_field + data[at + length:]
                at += length
                kind = data[at]
                at += 1
                if kind == 0:
                    _, at = leb(at)
                elif kind == 2:
                    flags = data[at]
                    _, at = leb(at + 1)
                    if flags & 1:
                        _, at = leb(at)
                else:
                    raise TestFailure("an import of kind %d in the fixture's module" % kind)
            break
        at = body + size
    raise TestFailure("no import %s in the module" % field.decode())


def make_build_b(site):
    """Deploys build B over build A: A's named files go, B's come under their
    own names, and the page and the worker name them. Returns B's names."""
    names = {}
    changed = {}
    programs = {}
    for name in sorted(os.listdir(site)):
        found = NAMED_FILE.match(name)
        if not found:
            continue
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        group, extension = found.group(1), found.group(3)
        if extension == ".js" and group != "suite":
            text = data.decode()
            clock = CLOCK_IMPORT.search(text)
            check(clock, "%s: no import of the clock to rename" % name)
            programs[group] = clock.group(2)
            data = CLOCK_IMPORT.sub(lambda m: m.group(1) + other_name(m.group(2)) + ":()=>performance.now()",
                                    text).encode()
        elif extension == ".js":
            data += b"\n;window.suiteBuilds = (window.suiteBuilds || 0) + 1;\n"
        elif extension == ".css":
            data += b"\n:root { --build: B; }\n"
        changed[name] = (group, extension, data)
    for name, (group, extension, data) in changed.items():
        if extension == ".wasm":
            data = renamed_wasm_import(data, programs[group].encode(), other_name(programs[group]).encode()) + WASM_MARK
        changed[name] = (group, extension, data)
    digests = {}
    for name, (group, extension, data) in changed.items():
        digests.setdefault(group, hashlib.sha256())
        digests[group].update(data)
    for name, (group, extension, data) in changed.items():
        names[name] = "%s.%s%s" % (group, digests[group].hexdigest()[:DIGEST_CHARACTERS], extension)
        os.remove(os.path.join(site, name))
        with open(os.path.join(site, names[name]), "wb") as f:
            f.write(data)
    for name, renamed in (("index.html", lambda text: text.replace("<title>", "<!-- build B --><title>")),
                          ("sw.js", lambda text: new_worker(text, "b"))):
        with open(os.path.join(site, name)) as f:
            text = renamed(f.read())
        for old, new in names.items():
            text = text.replace(old, new)
        with open(os.path.join(site, name), "w") as f:
            f.write(text)
    return sorted(names.values())


# The files of this build that the page asked for, by their names.
FILES_ASKED = """performance.getEntriesByType("resource").map((entry) => new URL(entry.name).pathname.slice(1))
    .filter((name) => /\\.[0-9a-f]{%d}\\./.test(name))""" % DIGEST_CHARACTERS


def check_one_build(driver, names, what):
    """The page, its style, script and program are all of the build whose
    files are `names`, and the program runs: it takes a name."""
    browser = driver.browser
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    driver.keys = []
    driver.answer("ann lee")
    driver.wait_for_text(*driver.program.after_name)
    asked = browser.evaluate(FILES_ASKED)
    program = [name for name in asked if name.startswith(driver.program.kind + ".")]
    check(len(program) >= 2 and set(asked) <= set(names),
          "%s: the page asked for %s, not only the files %s" % (what, sorted(set(asked)), names))
    build_b = names[0] not in driver.build_a
    ran = browser.evaluate("""[Array.from(document.childNodes).concat(Array.from(document.head.childNodes))
        .some((node) => node.nodeType === Node.COMMENT_NODE && node.data.includes("build B")),
        getComputedStyle(document.documentElement).getPropertyValue("--build").trim(), window.suiteBuilds || 0]""")
    check(ran == ([True, "B", 1] if build_b else [False, "", 0]),
          "%s: the page ran %r, not build %s's page, style and script" % (what, ran, "B" if build_b else "A"))


def site_files(site):
    return sorted(name for name in os.listdir(site) if NAMED_FILE.match(name))


def case_update(driver, settings):
    """An update never pairs the files of two builds. Build B, whose glue
    and modules differ from build A's in an import, is deployed after a
    visit to A, with its program's module sent late and then failing: the
    visit runs A whole, and B is not kept. Once B's module comes, the next
    visit runs B whole, then only B is kept, and B runs offline. The files
    are a day old, which the browser's HTTP cache takes as fresh."""
    browser = driver.browser
    site = driver.served
    module_fails = threading.Event()
    module_fails.set()

    class LateModule(QuietHandler):
        def do_GET(self):
            if self.path.endswith(".wasm") and self.path.lstrip("/") in driver.build_b and module_fails.is_set():
                driver.failed_modules += 1
                time.sleep(4)
                self.send_error(503)
                return
            super().do_GET()

    def make_day_old():
        day_ago = time.time() - 86400
        for name in os.listdir(site):
            os.utime(os.path.join(site, name), (day_ago, day_ago))

    make_day_old()
    driver.build_a = site_files(site)
    driver.build_b = []
    driver.failed_modules = 0
    with SiteServer(site, LateModule) as server:
        driver.site = server
        driver.start()
        wait_until(lambda: browser.evaluate("!!navigator.serviceWorker.controller"),
                   "the service worker's control", seconds=20)
        wait_until(lambda: len(browser.evaluate(BUILD_CACHES)) == 1, "build A's cache", seconds=20)
        build_a_cache = browser.evaluate(BUILD_CACHES)
        driver.build_b = make_build_b(site)
        make_day_old()
        browser.send("Page.reload")
        check_one_build(driver, driver.build_a, "B's module failing")
        # Every install of B begun in that visit has given up once its
        # module failed: none for a while.
        idle_since = []

        def installs_ended():
            idle = browser.evaluate("navigator.serviceWorker.getRegistration()"
                                    ".then((r) => !r.installing && !r.waiting)")
            idle_since[:] = (idle_since or [time.monotonic()]) if idle else []
            return idle and time.monotonic() - idle_since[0] > 1.5
        wait_until(installs_ended, "the end of B's installs", seconds=30)
        check(driver.failed_modules, "B's module was never asked for")
        check(browser.evaluate(BUILD_CACHES) == build_a_cache, "kept after B failed: %s"
              % browser.evaluate(BUILD_CACHES))
        module_fails.clear()
        browser.send("Page.reload")
        check_one_build(driver, driver.build_b, "the next visit")
        wait_until(lambda: len(browser.evaluate(BUILD_CACHES)) == 1
                   and browser.evaluate(BUILD_CACHES) != build_a_cache, "build B's cache alone", seconds=20)
        browser.send("Network.enable")
        browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        browser.send("Page.reload")
        check_one_build(driver, driver.build_b, "offline")


def case_open_page_keeps_build(driver, settings):
    """A page left open keeps its build: with build B deployed and visited
    in another tab, build A's page still starts its other program, from
    A's kept files the server no longer has, whole; once no page shows A,
    only B is kept."""
    browser = driver.browser
    site = driver.served
    driver.start()
    wait_until(lambda: browser.evaluate("!!navigator.serviceWorker.controller"),
               "the service worker's control", seconds=20)
    wait_until(lambda: len(browser.evaluate(BUILD_CACHES)) == 1, "build A's cache", seconds=20)
    build_a = site_files(site)
    build_b = make_build_b(site)
    other_tab = browser.send("Target.createTarget", url=driver.site.url("index.html#" + driver.program.kind),
                             browser=True)["targetId"]
    wait_until(lambda: len(browser.evaluate(BUILD_CACHES)) == 2, "build B kept beside A", seconds=20)
    other = QUORVAN if driver.program is TALMERIS else TALMERIS
    browser.click(*centre_of(browser, "#bar button[data-program='%s']" % other.kind))
    driver.program = other
    driver.build_a = build_a
    check_one_build(driver, build_a, "A's page, its other program")
    check(len(browser.evaluate(BUILD_CACHES)) == 2, "build A dropped while its page is open")
    browser.send("Target.closeTarget", targetId=other_tab, browser=True)
    browser.send("Page.reload")
    check_one_build(driver, build_b, "A's page reloaded")
    wait_until(lambda: len(browser.evaluate(BUILD_CACHES)) == 1, "build B's cache alone", seconds=20)


def ax_nodes(browser, role):
    """The accessibility tree's nodes of a role, as (name, description)."""
    nodes = browser.send("Accessibility.getFullAXTree")["nodes"]
    return [(node.get("name", {}).get("value", ""), node.get("description", {}).get("value", ""))
            for node in nodes if node.get("role", {}).get("value") == role and not node.get("ignored")]


# Spoken names of on-screen keys whose labels are signs or short forms.
SPOKEN_KEYS = ["Escape", "Insert", "Delete", "Left arrow", "Right arrow", "Up arrow", "Down arrow",
               "Control", "Control C", "Enter", "Function keys"]


def case_screen_reader_answers(driver, settings):
    """On a phone, as a screen reader finds it: the text input is named by
    the question and described by the answer typed so far; the keys are a
    toolbar named Keys, each with a spoken name; a refused answer is
    announced as "Not accepted." and the question again; the end is
    announced and nothing older stays in the live region."""
    browser = driver.browser
    browser.send("Accessibility.enable")
    browser.emulate(*PHONE_SIZES[1], phone=True)
    driver.start()
    prompt = driver.program.name_prompt.strip()
    wait_until(lambda: ax_nodes(browser, "textbox") == [(prompt, "")], "the input named %r" % prompt)
    driver.type("ann")
    wait_until(lambda: ax_nodes(browser, "textbox") == [(prompt, "ann")], "the input described by 'ann'")
    toolbars = ax_nodes(browser, "toolbar")
    check(toolbars == [("Keys", "")], "toolbars: %s" % toolbars)
    keys = [name for name, _ in ax_nodes(browser, "button")]
    check(set(SPOKEN_KEYS) <= set(keys), "keys without their spoken names: %s" % (set(SPOKEN_KEYS) - set(keys)))
    driver.press("Escape")
    driver.answers(REFUSED[driver.program.kind])
    driver.wait_for_bells(1)
    driver.wait_for_model()
    announced = "document.getElementById('announce').textContent"
    said = wait_until(lambda: browser.evaluate(announced).startswith("Not accepted.")
                      and browser.evaluate(announced), "the refusal's announcement")
    (asked, typed), = ax_nodes(browser, "textbox")
    # The tree gives names with their runs of blanks as one.
    check(asked and asked in " ".join(said.split()) and not typed, "the refusal said %r; the input is %r, %r" % (said, asked, typed))
    driver.press("C-c")
    driver.wait_for_end(0)
    said = wait_until(lambda: "has ended" in browser.evaluate(announced) and browser.evaluate(announced),
                      "the end's announcement")
    check(said == "%s has ended (exit status 0)." % driver.program.kind, "the live region holds %r" % said)


case_start_page.only_for = "quorvan"
case_start_targets.only_for = "quorvan"
case_offline.only_for = "talmeris"
case_chart_table.only_for = "talmeris"
case_update.only_for = "talmeris"
case_open_page_keeps_build.only_for = "talmeris"

CASES = {
    "phone": case_phone,
    "targets": case_targets,
    "fit": case_fit,
    "keyboard-up": case_keyboard_up,
    "focus-kept": case_focus_kept,
    "editor-taps": case_editor_taps,
    "ctrl-any-letter": case_ctrl_any_letter,
    "phone-keys-after-enter": case_phone_keys_after_enter,
    "composed-word": case_composed_word,
    "composition-preview": case_composition_preview,
    "paste": case_paste,
    "copy": case_copy,
    "browser-keys": case_browser_keys,
    "switch": case_switch,
    "cursor": case_cursor,
    "start-page": case_start_page,
    "start-targets": case_start_targets,
    "screen-reader": case_screen_reader,
    "screen-reader-answers": case_screen_reader_answers,
    "chart-table": case_chart_table,
    "before-module": case_before_module,
    "offline": case_offline,
    "update": case_update,
    "open-page-keeps-build": case_open_page_keeps_build,
    "form-phone": case_form_phone,
    "address": case_address,
    "address-refused": case_address_refused,
    "address-changes": case_address_changes,
    "hostile-addresses": case_hostile_addresses,
}


class PageDriver(Driver):
    def focus_input(self):
        """A tap on the screen, which gives the page's text input the focus
        (and so opens a phone's keyboard)."""
        self.browser.tap(*centre_of(self.browser, "#frame"))
        wait_until(lambda: self.browser.evaluate("document.activeElement.id") == "typing", "the input's focus")

    def blank(self):
        """A blank page, so that the next start is a new page rather than a
        jump within this one."""
        self.browser.navigate("about:blank")
        wait_until(lambda: self.browser.evaluate("location.href") == "about:blank", "a blank page")

    def type_model(self, text):
        """The keys of typed text for the model only (the page got them some other way)."""
        self._sent([[ord(c)] for c in text])


# How a phone gives each key of the line editor's table with taps: the
# on-screen keys by their data-key, "ctrl" for the sticky Ctrl, "more" for
# the function keys' toggle, ("text", t) for what the soft keyboard types.
EDITOR_TABLE = {
    "Enter": ["Enter"], "Escape": ["Escape"], "Tab": ["Tab"], "IC": ["Insert"], "DC": ["Delete"],
    "Home": ["Home"], "End": ["End"], "Left": ["ArrowLeft"], "Right": ["ArrowRight"],
    "Up": ["ArrowUp"], "Down": ["ArrowDown"], "C-Left": ["ctrl", "ArrowLeft"],
    "C-Right": ["ctrl", "ArrowRight"], "C-End": ["ctrl", "End"], "C-c": ["c", "c"],
    "C-backslash": ["ctrl", ("text", "\\")], "C-]": ["ctrl", ("text", "]")],
    **{"C-" + letter: ["ctrl", ("text", letter)] for letter in "bfkneru"},
    **{"F%d" % n: ["more", "F%d" % n] for n in range(1, 11)},
}


# The model's key texts; Ctrl+N, which a desktop browser keeps for itself,
# is not among the physical keys.
MODEL_KEYS = {**{name: key.model for name, key in KEYS.items()}, "C-n": [14]}


class TapDriver(PageDriver):
    """Keys as a phone gives them: taps on the on-screen keys and text from
    the soft keyboard (Input.insertText into the focused input). Backspace is
    the soft keyboard's own key, a key event; keys outside the editor's table
    (PgUp, Shift+Tab, Alt+X...) have no on-screen key and go as key events."""

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self.tapped = set()

    def commands(self, name):
        """The commands of one key as Browser.at_once takes them: a tap on the
        on-screen Enter or Esc, or a character from the soft keyboard."""
        if name in ("Enter", "Escape"):
            self._sent([MODEL_KEYS[name]])
            return self.browser.tap_commands(*centre_of(self.browser, "#keys button[data-key='%s']" % name))
        self._sent([[ord(name)]])
        return [("Input.insertText", {"text": name})]

    def start(self):
        super().start()
        self.focus_input()

    def ctrl_shown(self):
        return self.browser.evaluate("document.getElementById('ctrl').getAttribute('aria-pressed')")

    def type(self, text):
        self.browser.send("Input.insertText", text=text)
        self._sent([[ord(c)] for c in text])

    def press(self, *names):
        for name in names:
            if name not in EDITOR_TABLE:
                super().press(name)
                continue
            for tap in EDITOR_TABLE[name]:
                if isinstance(tap, tuple):
                    self.browser.send("Input.insertText", text=tap[1])
                    continue
                if tap == "more" and self.browser.evaluate("!document.getElementById('function-keys').hidden"):
                    continue
                selector = "#" + tap if tap in ("ctrl", "more") else "#keys button[data-key='%s']" % tap
                self.browser.tap(*centre_of(self.browser, selector))
                if tap == "ctrl":
                    check(self.ctrl_shown() == "true", "Ctrl does not show it is armed")
            check(self.ctrl_shown() == "false", "Ctrl still armed after %s" % name)
            self.tapped.add(name)
            self._sent([MODEL_KEYS[name]])


def run_case(site, program, headless, case, settings):
    # The offline case changes the served files: a copy of the site.
    served = tempfile.mkdtemp(prefix="suite-site-")
    try:
        shutil.copytree(site, served, dirs_exist_ok=True)
        with SiteServer(served) as server, Browser(width=1280, height=800) as browser:
            driver = PageDriver(browser, server, program, headless)
            driver.served = served
            try:
                CASES[case](driver, settings)
            except BrowserFailure as failure:
                raise TestFailure(str(failure))
    finally:
        shutil.rmtree(served, ignore_errors=True)


def main(arguments):
    return run_cases(case_runners(CASES, run_case), arguments, __doc__, count=8, prepare=prepare)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
