#!/usr/bin/env python3
"""Measures the web edition beside a floor page, on a desktop page and under
Lighthouse's mobile profile (CPU 4x slower, 150 ms round trips, 1.6 Mbit/s
down, 750 kbit/s up, an 844x390 page at 3 device pixels to a CSS pixel).
Prints a table; asserts nothing.

usage: tools/web/measure.py [--bytes] [SITE]   (default build-web/site;
       --bytes: the byte table alone, without a browser)

The floor page is built here, with emcc and the programs' size options: a
one-line program whose main writes the title text into the page, and a
keydown handler that writes each key there. The site and the floor are served
from one local server that gzips what it sends, as a web host does.

- bytes: page, style, script, glue and module, plain and gzipped (level 9),
  as the site sends them (minified);
- title: navigation start to the title text in the page (a MutationObserver),
  each load in a fresh browser context (nothing cached, no service worker),
  the pages taking turns; to the end of the first frame that shows it
  (painted); when the program first waits for a key (from then on keys reach
  it at once; those typed earlier are kept for it); and when the module's
  fetch started;
- chart: talmeris, the Enter after the month of a 31-day chart to the end of
  the first frame that shows the closing question, and to the program's
  wait for a key there (its own time: the chart drawn); on the phone also
  with the page's text input focused, as a soft keyboard has it;
- keys: a key event (its time stamp) to the end of the first frame that shows
  the change it made, at the name prompt;
- paste (desktop): a long paste's handler, the time until all its keys are
  taken, and the longest gap between frames meanwhile.
"""

import functools
import gzip
import http.server
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "web"))

from browser import Browser, QuietHandler, SiteServer, wait_until  # noqa: E402

PAGE_FILES = ["index.html", "suite.css", "suite.js"]
PARTS = ["page", "style", "script", "glue", "module"]
PROGRAMS = ("quorvan", "talmeris")
LOADS = 7
CHARTS = 5
KEYS = 60
TITLE_TEXT = "B I O R H Y T H M"
QUESTION = "DO YOU WISH TO CHECK ANOTHER PERIOD"
CHART_ANSWERS = ["john doe", "1950", "mar", "10", "2026"]  # then "mar": all 31 days
NAME_PROMPTS = {"quorvan": "ENTER FIRST & LAST NAME", "talmeris": "ENTER FIRST & LAST NAME",
                "floor": TITLE_TEXT}

PROFILES = {
    "desktop": {"width": 1280, "height": 800, "phone": False, "cpu": 1, "network": None},
    "mobile": {"width": 844, "height": 390, "phone": True, "cpu": 4,
               "network": {"latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 750e3 / 8}},
}

# The floor: the programs' own size options (cmake/web.cmake), without what
# only a program that waits for keys needs.
FLOOR_OPTIONS = ["-Oz", "-sFILESYSTEM=0", "-sMALLOC=emmalloc", "-sMODULARIZE=1", "-sEXPORT_NAME=createFloor",
                 "-sENVIRONMENT=web", "-sDYNAMIC_EXECUTION=0", "-sINCOMING_MODULE_JS_API=onRuntimeInitialized"]
FLOOR_SOURCE = r"""#include <emscripten.h>
int main(void) { EM_ASM(document.getElementById('lines').textContent = '  %s  '); return 0; }
""" % TITLE_TEXT
FLOOR_PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>floor</title></head>
<body><div id="lines"></div>
<script>addEventListener("keydown", (event) => { document.getElementById("lines").textContent += event.key; });</script>
<script src="floor.js"></script><script>createFloor();</script>
</body></html>
"""
FLOOR_FILES = ["floor.html", "floor.js", "floor.wasm"]
FIRST_WAIT_MARK = "the program waits for a key"  # suite.js's mark

# Installed before any of the page's scripts: when the title text first
# shows and the end of the first frame that shows it, and after a key the
# end of the first frame that shows a change (or the text in
# `measured.target`): a message posted from an animation frame runs once
# that frame is painted.
HOOKS = r"""(() => {
  const m = window.measured = { title: null, titlePainted: null, keyDown: null, painted: null, target: null };
  const TITLE = %r;
  const text = () => { const lines = document.getElementById("lines"); return lines ? lines.textContent : ""; };
  let changed = false;
  new MutationObserver(() => {
    changed = true;
    if (m.title === null && text().includes(TITLE)) {
      m.title = performance.now();
      requestAnimationFrame(() => titleChannel.port2.postMessage(0));
    }
  }).observe(document, { subtree: true, childList: true, characterData: true });
  const titleChannel = new MessageChannel();
  titleChannel.port1.onmessage = () => { m.titlePainted = performance.now(); };
  const channel = new MessageChannel();
  let watching = false;
  const afterFrame = () => channel.port2.postMessage(0);
  channel.port1.onmessage = () => {
    if (m.target === null ? changed : text().includes(m.target)) {
      m.painted = performance.now();
      watching = false;
    } else {
      requestAnimationFrame(afterFrame);
    }
  };
  addEventListener("keydown", (event) => {
    m.keyDown = event.timeStamp;
    m.painted = null;
    changed = false;
    if (!watching) { watching = true; requestAnimationFrame(afterFrame); }
  }, true);
})()""" % TITLE_TEXT


class GzipHandler(QuietHandler):
    """Sends each file gzipped to a browser that accepts it."""
    packed = {}

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        try:
            with open(path, "rb") as f:
                data = f.read()
        except OSError:
            self.send_error(404)
            return
        zipped = "gzip" in self.headers.get("Accept-Encoding", "")
        if zipped:
            key = (path, len(data), hash(data))
            data = GzipHandler.packed.setdefault(key, gzip.compress(data, compresslevel=9))
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if zipped:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def build_floor(folder):
    source = os.path.join(folder, "floor.c")
    with open(source, "w") as f:
        f.write(FLOOR_SOURCE)
    with open(os.path.join(folder, "floor.html"), "w") as f:
        f.write(FLOOR_PAGE)
    environment = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    subprocess.run(["emcc", *FLOOR_OPTIONS, source, "-o", os.path.join(folder, "floor.js")],
                   check=True, env=environment)


def size_of(folder, name):
    """The file's bytes, plain and gzipped."""
    with open(os.path.join(folder, name), "rb") as f:
        data = f.read()
    return len(data), len(gzip.compress(data, compresslevel=9))


def site_names(folder):
    """The site's name of each file named in the source (suite.js), from the
    page's table: a build names them by their digests (tools/web/name_site.py);
    one before that has none."""
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        found = re.search(r"window\.suiteFiles\s*=\s*(\{[^}]*\})", f.read())
    return json.loads(found.group(1)) if found else {}


def files_of(folder, page):
    if page == "floor":
        return FLOOR_FILES
    names = site_names(folder)
    return [names.get(name, name) for name in PAGE_FILES + [page + ".js", page + ".wasm"]]


def parts_of(folder, page):
    """Each part a first visit downloads, by kind: the floor has no style or script."""
    if page == "floor":
        return {"page": "floor.html", "glue": "floor.js", "module": "floor.wasm"}
    return dict(zip(PARTS, files_of(folder, page)))


def byte_table(folder, pages):
    print("== bytes, plain / gzipped (level 9)")
    row = "  %-7s" + "  %-30s" * len(pages)
    print((row % ("", *pages)).rstrip())
    totals = {page: [0, 0] for page in pages}
    for part in PARTS:
        figures = []
        for page in pages:
            name = parts_of(folder, page).get(part)
            if name is None:
                figures.append("-")
                continue
            plain, zipped = size_of(folder, name)
            totals[page][0] += plain
            totals[page][1] += zipped
            figures.append("%s %d / %d" % (name, plain, zipped))
        print((row % (part, *figures)).rstrip())
    print((row % ("total", *["%d / %d (%.1f KB)" % (t[0], t[1], t[1] / 1024) for t in totals.values()])).rstrip())


def address_of(page):
    return "floor.html" if page == "floor" else "index.html#" + page


def open_page(browser, server, page, profile):
    """A fresh context under the profile, the page loaded to its title."""
    settings = PROFILES[profile]
    browser.fresh_context()
    browser.emulate(settings["width"], settings["height"], phone=settings["phone"])
    browser.send("Emulation.setCPUThrottlingRate", rate=settings["cpu"])
    browser.send("Network.enable")
    browser.send("Network.setCacheDisabled", cacheDisabled=True)
    if settings["network"]:
        browser.send("Network.emulateNetworkConditions", offline=False, **settings["network"])
    browser.send("Page.addScriptToEvaluateOnNewDocument", source=HOOKS)
    browser.navigate(server.url(address_of(page)))
    return wait_until(lambda: browser.evaluate(
        """(() => {
          // A resource's entry comes once it has all come, which may be after the title.
          const module = performance.getEntriesByType("resource").find((e) => e.name.endsWith(".wasm"));
          return window.measured && measured.titlePainted !== null && module
            && [measured.title, measured.titlePainted, module.startTime];
        })()"""),
        "the title text", seconds=60)


def wait_idle(browser):
    wait_until(lambda: browser.evaluate("suitePage.keyWaiter !== null && suitePage.keys.length === 0"),
               "the program waiting for a key", seconds=30)


def type_text(browser, text):
    for c in text:
        code = ("Key" + c.upper()) if c.isalpha() else ("Digit" + c) if c.isdigit() else ""
        browser.key(c, code, text=c, key_code=ord(c.upper()) if c.isalnum() else 0)


def press_enter(browser):
    browser.key("Enter", "Enter", text="\r", key_code=13)


# The program's own time: when it first waits for a key after the Enter
# (at the closing question, the chart drawn).
ASKED_HOOK = """(() => {
  window.measuredAsked = null;
  const wait = suitePage.keyQueued;
  suitePage.keyQueued = function (...args) {
    if (measuredAsked === null) measuredAsked = performance.now();
    return wait.apply(this, args);
  };
  return 0;
})()"""


def chart_time(browser, server, profile, focused=False):
    """The Enter after the month to the painted closing question, and to the
    program's wait at that question, in ms; focused: with the page's text
    input focused, as a tap on a phone's screen leaves it for its keyboard."""
    open_page(browser, server, "talmeris", profile)
    wait_until(lambda: browser.evaluate("window.suitePage && suitePage.module !== null"), "the module")
    if focused:
        browser.evaluate("document.getElementById('typing').focus(), 0")
    for answer in CHART_ANSWERS:
        wait_idle(browser)
        type_text(browser, answer)
        press_enter(browser)
    wait_idle(browser)
    type_text(browser, "mar")
    wait_idle(browser)
    browser.evaluate("measured.target = %r" % QUESTION)
    browser.evaluate(ASKED_HOOK)
    press_enter(browser)
    painted = wait_until(lambda: browser.evaluate(
        "measured.painted !== null && measured.painted - measured.keyDown"), "the closing question", seconds=60)
    return painted, browser.evaluate("measuredAsked - measured.keyDown")


def key_times(browser, server, page, profile):
    """Key event to the painted change, for each of KEYS keys at the name prompt."""
    open_page(browser, server, page, profile)
    if page != "floor":
        wait_until(lambda: browser.evaluate("window.suitePage && suitePage.module !== null"), "the module")
        wait_idle(browser)
    times = []
    for i in range(KEYS):
        if i % 20 < 19 or page == "floor":
            type_text(browser, "abcdefghij"[i % 10])
        else:
            browser.key("Escape", "Escape", key_code=27)  # keeps the line short
        times.append(wait_until(lambda: browser.evaluate(
            "measured.painted !== null && measured.painted - measured.keyDown"), "the painted key"))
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


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(share * (len(ordered) - 1))))]


def line(label, figures):
    print("  %-44s %s" % (label, "  ".join("%-22s" % f for f in figures)))


def main(arguments):
    bytes_only = "--bytes" in arguments[1:]
    folders = [a for a in arguments[1:] if a != "--bytes"]
    site = os.path.abspath(folders[0] if folders else "build-web/site")
    pages = ["floor", *PROGRAMS]
    served = tempfile.mkdtemp(prefix="suite-measure-")
    try:
        shutil.copytree(site, served, dirs_exist_ok=True)
        build_floor(served)
        byte_table(served, pages)
        if bytes_only:
            return
        with SiteServer(served, GzipHandler) as server, Browser() as browser:
            for profile in PROFILES:
                print("== %s" % profile)
                line("", pages)
                titles = {page: [] for page in pages}
                painted = {page: [] for page in pages}
                waiting = {page: [] for page in PROGRAMS}
                fetches = {page: [] for page in pages}
                for _ in range(LOADS):
                    for page in pages:
                        title, title_painted, fetch = open_page(browser, server, page, profile)
                        titles[page].append(title)
                        painted[page].append(title_painted)
                        fetches[page].append(fetch or 0.0)
                        if page in waiting:
                            wait_until(lambda: browser.evaluate("window.suitePage && suitePage.waited"),
                                       "the program's first wait for a key")
                            waiting[page].append(browser.evaluate(
                                "(performance.getEntriesByName(%r)[0] || {}).startTime" % FIRST_WAIT_MARK))
                for label, times in (("title", titles), ("title painted", painted)):
                    floor = statistics.median(times["floor"])
                    line("%s, median of %d (x floor)" % (label, LOADS),
                         ["%.0f ms (%.2fx)" % (statistics.median(times[p]), statistics.median(times[p]) / floor)
                          for p in pages])
                    line("%s, fastest and slowest" % label,
                         ["%.0f-%.0f ms" % (min(times[p]), max(times[p])) for p in pages])
                # A build before the mark has none.
                line("program waits for a key, median",
                     ["-"] + ["%.0f ms" % statistics.median(waiting[p]) if None not in waiting[p] else "-"
                              for p in PROGRAMS])
                line("module fetch starts, median", ["%.0f ms" % statistics.median(fetches[p]) for p in pages])
                charts, asked = zip(*[chart_time(browser, server, profile) for _ in range(CHARTS)])
                line("chart, Enter to painted question (%d runs)" % CHARTS,
                     ["", "", "median %.0f ms, max %.0f" % (statistics.median(charts), max(charts))])
                line("chart, Enter to the program asking", ["", "", "median %.1f ms, max %.1f"
                                                             % (statistics.median(asked), max(asked))])
                if PROFILES[profile]["phone"]:
                    charts, asked = zip(*[chart_time(browser, server, profile, focused=True)
                                          for _ in range(CHARTS)])
                    line("the same, text input focused: painted", ["", "", "median %.0f ms, max %.0f"
                                                                   % (statistics.median(charts), max(charts))])
                    line("the same, text input focused: asking", ["", "", "median %.1f ms, max %.1f"
                                                                  % (statistics.median(asked), max(asked))])
                keys = {page: key_times(browser, server, page, profile) for page in ("floor", "quorvan")}
                line("key to painted frame, %d keys, median" % KEYS,
                     ["%.1f ms" % statistics.median(keys[p]) for p in ("floor", "quorvan")])
                line("key to painted frame, 95th percentile",
                     ["%.1f ms" % percentile(keys[p], 0.95) for p in ("floor", "quorvan")])
                if profile == "desktop":
                    open_page(browser, server, "quorvan", profile)
                    wait_until(lambda: browser.evaluate("window.suitePage && suitePage.module !== null"),
                               "the module")
                    wait_idle(browser)
                    handler, taken, gap = browser.evaluate(PASTE_SCRIPT)
                    print("  paste of %d characters: handler %.1f ms, all keys taken after %.0f ms, "
                          "longest gap between frames %.1f ms" % (PASTED, handler, taken, gap))
    finally:
        shutil.rmtree(served, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
