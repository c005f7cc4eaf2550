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
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from browser import Browser, BrowserFailure, QuietHandler, SiteServer, wait_until  # noqa: E402
from keys import CTRL, KEYS  # noqa: E402
from programs_e2e import QUORVAN, TALMERIS  # noqa: E402
from tmux_pane import COLUMNS, ROWS, TestFailure, check, run_cases  # noqa: E402
from web_e2e import (REFUSED, SCREEN_CELLS, Driver, case_break, case_editor_keys,  # noqa: E402
                     case_runners, prepare)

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


# The on-screen keys that keep the line: (data-key, the model's key text).
IN_LINE_TAPS = [("Escape", [27]), ("Tab", [9]), ("Insert", [0, 82]), ("Delete", [0, 83]),
                ("Home", [0, 71]), ("End", [0, 79]), ("ArrowLeft", [0, 75]), ("ArrowRight", [0, 77])]
COMPOSED = "ann"

# Every key number the page hands to the program, in order.
LOG_KEYS = """window.handedOver = [];
  const queue = suitePage.queueKey.bind(suitePage);
  suitePage.queueKey = (number) => { handedOver.push(number); queue(number); }; 0"""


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
        f.write(worker.replace('"biorhythm-suite-', '"biorhythm-suite-new-'))
    browser.send("Page.reload")
    wait_until(lambda: browser.evaluate("caches.keys()") == [browser.evaluate("caches.keys()")[0]]
               and "new" in browser.evaluate("caches.keys()")[0], "the new build's cache alone", seconds=20)
    browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.send("Page.reload")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    check(browser.evaluate("document.title").startswith("New build: "), "the old page came back")


# Build B: the page, its style and script, the icon, the programs' scripts
# and modules changed, and all still working. A custom section is a part of
# a WebAssembly module that nothing runs.
WASM_MARK = b"\x00\x07\x05buildB"
TEXT_MARKS = {".html": "<!-- build B -->\n", ".css": "\n:root { --build: B; }\n",
              ".js": "\n;window.suiteBuilds = (window.suiteBuilds || 0) + 1;\n",
              ".webmanifest": None, ".svg": "\n<!-- build B -->\n"}


def make_build_b(site):
    """Changes every file of the served site as a new build would."""
    for name in os.listdir(site):
        path = os.path.join(site, name)
        extension = os.path.splitext(name)[1]
        if name == "sw.js":
            with open(path) as f:
                worker = f.read()
            with open(path, "w") as f:
                f.write(worker.replace('"biorhythm-suite-', '"biorhythm-suite-b-'))
        elif extension == ".wasm":
            with open(path, "ab") as f:
                f.write(WASM_MARK)
        elif TEXT_MARKS.get(extension):
            with open(path, "a") as f:
                f.write(TEXT_MARKS[extension])


# The digest of each file as the page gets it (through the service worker).
PAGE_DIGESTS = r"""Promise.all(%s.map((file) => fetch(file).then((response) => response.arrayBuffer())
    .then((bytes) => crypto.subtle.digest("SHA-256", bytes))
    .then((digest) => [file, Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("")])))"""


def check_all_from(browser, site, files, what):
    with_digests = dict(browser.evaluate(PAGE_DIGESTS % list(files)))
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            expected = hashlib.sha256(f.read()).hexdigest()
        check(with_digests[name] == expected, "%s: %s is not build B's" % (what, name))
    # What the page itself ran: B's page, style, script and program.
    ran = browser.evaluate("""[Array.from(document.childNodes).some((node) => node.nodeType === Node.COMMENT_NODE
                                                                 && node.data.includes("build B")),
        getComputedStyle(document.documentElement).getPropertyValue("--build").trim(),
        window.suiteBuilds]""")
    check(ran == [True, "B", 2], "%s: the page ran %r, not build B's page, style, script and program" % (what, ran))


def case_update(driver, settings):
    """A new build is never mixed with the one before, even when the
    browser's HTTP cache holds the old files as fresh: after two reloads
    every file comes from the new build, online and then offline, and the
    program runs."""
    browser = driver.browser
    site = driver.served
    # Files a day old: the HTTP cache takes them as fresh for hours.
    day_ago = time.time() - 86400
    for name in os.listdir(site):
        os.utime(os.path.join(site, name), (day_ago, day_ago))
    driver.start()
    wait_until(lambda: browser.evaluate("!!navigator.serviceWorker.controller"),
               "the service worker's control", seconds=20)
    make_build_b(site)
    files = [name for name in sorted(os.listdir(site)) if name != "sw.js"]
    for _ in range(2):
        browser.send("Page.reload")
        driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    wait_until(lambda: browser.evaluate("caches.keys()") == [browser.evaluate("caches.keys()")[0]]
               and "-b-" in browser.evaluate("caches.keys()")[0], "build B's cache alone", seconds=20)
    check_all_from(browser, site, files, "online")
    browser.send("Network.enable")
    browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.send("Page.reload")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    check_all_from(browser, site, files, "offline")
    driver.answer("ann lee")
    driver.wait_for_text(*driver.program.after_name)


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
case_offline.only_for = "talmeris"
case_update.only_for = "talmeris"

CASES = {
    "phone": case_phone,
    "targets": case_targets,
    "fit": case_fit,
    "focus-kept": case_focus_kept,
    "editor-taps": case_editor_taps,
    "composed-word": case_composed_word,
    "paste": case_paste,
    "copy": case_copy,
    "browser-keys": case_browser_keys,
    "switch": case_switch,
    "cursor": case_cursor,
    "start-page": case_start_page,
    "screen-reader": case_screen_reader,
    "screen-reader-answers": case_screen_reader_answers,
    "before-module": case_before_module,
    "offline": case_offline,
    "update": case_update,
    "form-phone": case_form_phone,
    "address": case_address,
    "address-refused": case_address_refused,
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
