#!/usr/bin/env python3
"""Measures the web edition: the bytes each program transfers before its
title screen (its .wasm and .js and the page's three files, plain and
gzipped; the icon, the manifest and the service worker's copies of the site
come after), the time from page load
to the title screen in headless Chromium, and the time from a key event to
the changed cells. Prints a table; asserts nothing.

usage: tools/web/measure.py [SITE]   (default build-web/site)

Times come from the page's own records in performance.now() time, whose
origin is the start of the navigation: "title" is when the program first
waits for a key with the title screen presented, "frame" the animation frame
after it; "echo" is from the keydown event's time stamp to the drawn cells,
and to the frame after that.
"""

import gzip
import os
import statistics
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))

from browser import Browser, SiteServer, wait_until  # noqa: E402

PAGE_FILES = ["index.html", "suite.css", "suite.js"]
LOADS = 10
KEYS = 60


def sizes(site, program):
    files = [program + ".wasm", program + ".js"] + PAGE_FILES
    plain = packed = 0
    rows = []
    for name in files:
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        zipped = len(gzip.compress(data, compresslevel=9))
        rows.append((name, len(data), zipped))
        plain += len(data)
        packed += zipped
    return rows, plain, packed


def load_times(browser, server, program):
    """(title, frame) in ms for each of LOADS navigations; the first is a cold start."""
    times = []
    for _ in range(LOADS):
        browser.navigate(server.url("index.html?load=%d#%s" % (len(times), program)))
        timing = wait_until(lambda: browser.evaluate(
            "window.suitePage && suitePage.timing.firstFrame !== null && suitePage.timing"), "the title screen")
        times.append((timing["firstWait"], timing["firstFrame"]))
    return times


def echo_times(browser):
    """(cells, frame) in ms from each key event at the name prompt."""
    times = []
    for i in range(KEYS):
        character = "abcdefghij"[i % 10] if i % 20 < 19 else None
        if character:
            browser.key(character, "Key" + character.upper(), text=character, key_code=ord(character.upper()))
        else:
            browser.key("Escape", "Escape", key_code=27)  # keeps the line short
        timing = wait_until(lambda: browser.evaluate(
            "suitePage.timing.echoFrame !== null && suitePage.timing"), "the echo")
        times.append((timing["echoed"] - timing["keyDown"], timing["echoFrame"] - timing["keyDown"]))
    return times


PASTED = 20000
PASTE_SCRIPT = r"""new Promise((done) => {
  document.getElementById("sound").checked = false;
  const gaps = [];
  let last = performance.now();
  const started = last;
  let finished = false;
  (function frame(now) {
    gaps.push(now - last); last = now;
    if (!finished) requestAnimationFrame(frame);
  })(last);
  const text = new DataTransfer();
  text.setData("text/plain", "a".repeat(%d) + "\n");
  document.dispatchEvent(new ClipboardEvent("paste", { clipboardData: text, bubbles: true }));
  const handler = performance.now() - started;
  (function check() {
    if (suitePage.pasted.length || suitePage.keys.length) { setTimeout(check, 10); return; }
    finished = true;
    done([handler, performance.now() - started, Math.max(...gaps.slice(1))]);
  })();
})""" % PASTED


def summary(values):
    return "median %6.1f  max %6.1f" % (statistics.median(values), max(values))


def spread(values, goal):
    """The 90th percentile and how many values are over the goal."""
    ninetieth = sorted(values)[int(0.9 * (len(values) - 1))]
    return "  90%% %5.1f  over %g ms: %d of %d" % (ninetieth, goal, sum(v > goal for v in values), len(values))


def main(arguments):
    site = os.path.abspath(arguments[1] if len(arguments) > 1 else "build-web/site")
    for program in ("talmeris", "quorvan"):
        rows, plain, packed = sizes(site, program)
        print("== %s" % program)
        for name, size, zipped in rows:
            print("  %-14s %8d bytes  %7d gzipped" % (name, size, zipped))
        print("  %-14s %8d bytes  %7d gzipped (%.1f KB)" % ("total", plain, packed, packed / 1024))
        with SiteServer(site) as server, Browser() as browser:
            loads = load_times(browser, server, program)
            print("  load to title, first (cold) load: %.1f ms, frame %.1f ms"
                  % (loads[0][0], loads[0][1]))
            print("  load to title, %d reloads:  %s ms" % (LOADS - 1, summary([t for t, _ in loads[1:]])))
            print("  load to title frame, reloads: %s ms" % summary([f for _, f in loads[1:]]))
            echoes = echo_times(browser)
            cells = [c for c, _ in echoes]
            print("  key to changed cells, %d keys: %s ms%s" % (KEYS, summary(cells), spread(cells, 4)))
            print("  key to the frame after, %d keys: %s ms" % (KEYS, summary([f for _, f in echoes])))
            handler, taken, gap = browser.evaluate(PASTE_SCRIPT)
            print("  paste of %d characters: handler %.1f ms, all keys taken after %.0f ms, "
                  "longest gap between frames %.1f ms" % (PASTED, handler, taken, gap))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
