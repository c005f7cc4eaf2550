#!/usr/bin/env python3
"""quorvan and talmeris in real terminal emulators (xterm, st, kitty, mlterm,
rxvt-unicode) under Xvfb, each with the TERM it sets itself, driven by real
X key events (xdotool), which each emulator encodes as its users' keyboards
do. The program runs inside `script`, whose recording of everything the
program wrote is replayed through a VT parser (pyte) to give the screen;
every screen is compared with the native build's screen model for the same
keys, as the tmux cases do (programs_e2e.py), and the recording's cursor
bytes are checked: the two shapes, the user's configured shape at the end,
and rxvt-unicode's cursor colour.

Each run: the worked example's name typed with typos and fixed with Ctrl+Left,
Ctrl+End, Del, Home and Ins; a refused birth year; the page or the chart;
talmeris then charts another month with an Esc typed while it draws; N, an
empty name and the end, with the shell's prompt below the page.

Usage: emulators_e2e.py BUILD [EMULATOR[:PROGRAM]...]
BUILD is a native build directory (its talmeris, quorvan, headless_screen
and slow_writes); without EMULATORs every emulator runs both programs. An
emulator that cannot start is a failure. Needs Xvfb, xdotool, script and
python3-pyte.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyte

from programs_e2e import PROGRAMS, TALMERIS, Driver, check_prompt, wait_for, wait_for_bells
from tmux_pane import (COLUMNS, PROMPT, ROWS, WAIT_SECONDS, Cell, TestFailure, check, check_ended,
                       check_no_stderr, look_8_colours, look_16_colours, row_text,
                       screen_of, wait_until)

HERE = os.path.dirname(os.path.abspath(__file__))
START_SECONDS = 20.0  # an emulator's window and its shell; kitty takes about half a second here


# --- the emulators -------------------------------------------------------------


class Emulator:
    """How to start one emulator at 80x25 with a window class of our own, the
    TERM it sets, how the model's colours look under that TERM, and the
    cursor bytes it gets: DECSCUSR everywhere here (from Ss or by name),
    the style that gives the user's shape back at the end (0, or a steady
    block where 0 is a blinking block), and the cursor colour (OSC 12) where
    the emulator would draw the cursor in its default black on the page's
    black."""

    def __init__(self, name, command, search, term, look, given_back=b"\x1b[0 q", cursor_colour=None):
        """given_back None: no cursor styles at all, the shapes by visibility."""
        self.name = name
        self.command = command  # (class, argv to run) -> the emulator's command line
        self.search = search  # xdotool's option that finds the window by our class
        self.term = term
        self.look = look
        self.given_back = given_back
        self.cursor_colour = cursor_colour  # (OSC 12 while running, OSC 12 at the end)


EMULATORS = {
    # TERM=xterm has 8 colours: the bright ones are bold. xterm sets
    # XTERM_VERSION, and takes DECSCUSR 0 for a blinking block.
    "xterm": Emulator("xterm", lambda c, argv: ["xterm", "-class", c, "-geometry", "80x25+0+0", "-e"] + argv,
                      "--class", "xterm", look_8_colours, given_back=b"\x1b[2 q"),
    "st": Emulator("st", lambda c, argv: ["st", "-c", c, "-g", "80x25+0+0", "-e"] + argv,
                   "--class", "st-256color", look_16_colours),
    # No Ss in xterm-kitty: the shapes come from the table of known terminals.
    "kitty": Emulator("kitty", lambda c, argv: ["kitty", "--class", c, "-o", "initial_window_width=80c",
                                                "-o", "initial_window_height=25c", "-o", "remember_window_size=no",
                                                "-o", "placement_strategy=top-left"] + argv,
                      "--class", "xterm-kitty", look_16_colours),
    # TERM=mlterm has 8 colours. Its underline cursor would be black on the
    # page's black: no cursor styles, cnorm and cvvis (a block both).
    "mlterm": Emulator("mlterm", lambda c, argv: ["mlterm", "-T", c, "--geometry", "80x25+0+0", "-e"] + argv,
                       "--name", "mlterm", look_8_colours, given_back=None),
    # Black on white by default, and a cursor drawn in that black.
    "urxvt": Emulator("urxvt", lambda c, argv: ["urxvt", "-name", c, "-geometry", "80x25+0+0", "-e"] + argv,
                      "--classname", "rxvt-unicode-256color", look_16_colours, given_back=b"\x1b[2 q",
                      cursor_colour=(b"\x1b]12;15\x1b\\", b"\x1b]12;0\x1b\\")),
}

# tmux's key names, which the drivers use, as X key names for xdotool.
X_KEYS = {
    "Enter": "Return", "Escape": "Escape", "BSpace": "BackSpace", "Tab": "Tab", "Home": "Home", "End": "End",
    "Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down", "IC": "Insert", "DC": "Delete",
    "C-Left": "ctrl+Left", "C-Right": "ctrl+Right", "C-End": "ctrl+End", "C-c": "ctrl+c", "F1": "F1",
}
KEY_DELAY_MS = "20"  # between two X key events of one xdotool call


# --- the screen from the recording ---------------------------------------------

# pyte's colour names in terminal (ANSI) order.
ANSI_NAMES = ["black", "red", "green", "brown", "blue", "magenta", "cyan", "white"]


class RecordedScreen(pyte.Screen):
    """pyte's screen, with SGR 90-97 and 100-107 as the bright colours they
    are (pyte makes them bold) and REP (CSI n b), which ncurses may send."""

    def __init__(self):
        pyte.Screen.__init__(self, COLUMNS, ROWS)
        self.last_drawn = None

    def draw(self, data):
        pyte.Screen.draw(self, data)
        if data:
            self.last_drawn = data[-1]

    def repeat_character(self, count=1, *rest, **options):
        if self.last_drawn is not None:
            pyte.Screen.draw(self, self.last_drawn * max(1, count))

    def select_graphic_rendition(self, *attributes, **options):
        attributes = list(attributes) or [0]
        while attributes:
            value = attributes.pop(0)
            if 90 <= value <= 97:
                self.cursor.attrs = self.cursor.attrs._replace(fg="bright" + ANSI_NAMES[value - 90])
            elif 100 <= value <= 107:
                self.cursor.attrs = self.cursor.attrs._replace(bg="bright" + ANSI_NAMES[value - 100])
            elif value in (38, 48) and attributes[:1] == [5] and len(attributes) >= 2:
                pyte.Screen.select_graphic_rendition(self, value, attributes.pop(0), attributes.pop(0))
            else:
                pyte.Screen.select_graphic_rendition(self, value)


class RecordedStream(pyte.ByteStream):
    csi = dict(pyte.ByteStream.csi, b="repeat_character")


# 256-colour values pyte keeps as hex, back to their numbers.
_HEX_COLOURS = {}
for _number, _hex in enumerate(pyte.graphics.FG_BG_256):
    _HEX_COLOURS.setdefault(_hex, _number)


def colour_number(name):
    """A pyte colour as a terminal colour number, None for the default."""
    if name == "default":
        return None
    bright = name.startswith("bright")
    base = name[len("bright"):] if bright else name
    if base in ANSI_NAMES:
        return ANSI_NAMES.index(base) + (8 if bright else 0)
    return _HEX_COLOURS.get(name, name)


def replay(output):
    """The screen the bytes give an 80x25 terminal: the grid of tmux_pane
    Cells, the cursor (row, column, visible)."""
    screen = RecordedScreen()
    RecordedStream(screen).feed(output)
    grid = []
    for y in range(ROWS):
        line = screen.buffer[y]
        grid.append([Cell(line[x].data or " ", colour_number(line[x].fg), colour_number(line[x].bg),
                          line[x].bold, line[x].reverse) for x in range(COLUMNS)])
    column = min(screen.cursor.x, COLUMNS - 1) + 1
    return grid, (screen.cursor.y + 1, column, not screen.cursor.hidden)


# Strings a terminal takes that may end in BEL: not a bell.
OSC = re.compile(rb"\x1b\][^\x07\x1b]*(\x07|\x1b\\)")
CURSOR_STYLE = re.compile(rb"\x1b\[[0-9]* q")
CURSOR_COLOUR = re.compile(rb"\x1b\]12;[^\x07\x1b]*(?:\x07|\x1b\\)")


# --- a program in an emulator --------------------------------------------------

# Inside the emulator: the TERM and size it gives, then, once the case says
# go, the program inside script, which records its output; the program's
# status and the modes, as the tmux cases' wrapper keeps them; the prompt.
_WRAPPER = """\
cd "$1"
echo "$TERM" > term
stty size > size
while [ ! -f go ]; do sleep 0.02; done
exec script -q -f -c 'sh run.sh' output.bin
"""
_RUN = """\
stty -g > stty-before
{exports}{program} 2> stderr.txt
echo $? > status
stty -g > stty-after
printf '%s' '{prompt}'
exec sleep 600
"""


class EmulatorPane:
    """One emulator window running the program, with the methods of
    tmux_pane.TmuxPane that the drivers and checks use."""

    _count = 0

    def __init__(self, emulator, program, environment=None):
        EmulatorPane._count += 1
        self.emulator = emulator
        self.program = os.path.abspath(program)
        self.environment = dict(environment or {})
        self.window_class = "suite-e2e-%d-%d" % (os.getpid(), EmulatorPane._count)
        self.dir = tempfile.mkdtemp(prefix="emulator-%s-" % emulator.name)
        self.process = None
        self.window = None
        self._shown = (-1, None)

    def __enter__(self):
        with open(self.path("wrapper.sh"), "w") as f:
            f.write(_WRAPPER)
        exports = "".join("%s=%s " % (name, shlex.quote(value)) for name, value in sorted(self.environment.items()))
        with open(self.path("run.sh"), "w") as f:
            f.write(_RUN.format(exports=exports, program=shlex.quote(self.program), prompt=PROMPT))
        try:
            self._start()
        except BaseException:
            self.__exit__(*sys.exc_info())
            raise
        return self

    def _start(self):
        command = self.emulator.command(self.window_class, ["sh", self.path("wrapper.sh"), self.dir])
        # What an emulator that runs these tests would hand on, and the
        # program would take for this one's.
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION", "COLORFGBG")}
        try:
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=open(self.path("emulator.err"), "wb"), start_new_session=True,
                                            env=environment)
        except OSError as error:
            raise TestFailure("%s cannot start: %s" % (self.emulator.name, error))
        self._wait_for_start()

    def _wait_for_start(self):
        def started():
            if self.process.poll() is not None:
                raise TestFailure("it ended at once (status %s)" % self.process.returncode)
            found = subprocess.run(["xdotool", "search", self.emulator.search, self.window_class],
                                   capture_output=True, text=True).stdout.split()
            return found[0] if found and self.has("size") else None
        try:
            self.window = wait_until(started, "the %s window" % self.emulator.name, START_SECONDS)
        except TestFailure as failure:
            raise TestFailure("%s cannot start: %s; its stderr: %r" % (self.emulator.name, failure,
                                                                     self.read("emulator.err")[-500:]))
        self._xdotool("windowfocus", "--sync", self.window)
        term = self.has("term").decode().strip()
        check(term == self.emulator.term, "%s sets TERM=%s, want %s" % (self.emulator.name, term, self.emulator.term))
        size = self.has("size").decode().split()
        check(size == [str(ROWS), str(COLUMNS)], "%s opened at %s rows and columns" % (self.emulator.name, size))

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        if exc[0] is not None:
            kept = self.dir + "-failed"
            shutil.rmtree(kept, ignore_errors=True)
            shutil.move(self.dir, kept)
            print("the emulator's files: %s" % kept, file=sys.stderr)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)
        return False

    # files
    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        try:
            with open(self.path(name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return b""

    def has(self, name):
        """The file's contents once a whole line is written to it."""
        contents = self.read(name)
        return contents if contents.endswith(b"\n") else None

    def output(self):
        return self.read("output.bin")

    # the program
    def start(self):
        open(self.path("go"), "w").close()

    def wait_for_status(self):
        text = wait_until(lambda: self.has("status"), "the program to end")
        wait_until(lambda: self.has("stty-after"), "the wrapper's stty")
        return int(text.strip())

    def stty_restored(self):
        return self.read("stty-before") == self.read("stty-after")

    # the screen
    def _screen(self):
        output = self.output()
        if len(output) != self._shown[0]:
            self._shown = (len(output), replay(output))
        return self._shown[1]

    def capture(self):
        return self._screen()[0]

    view = capture  # the recording holds every cell as written

    def cursor(self):
        return self._screen()[1]

    def text(self, row):
        return row_text(self.capture(), row)

    def screen_text(self):
        return screen_of(self.capture())

    def wait_for_text(self, row, text, column=1, seconds=WAIT_SECONDS):
        wait_until(lambda: self.text(row)[column - 1:column - 1 + len(text)] == text,
                   "%r at row %d, column %d; the screen shows:\n%s" % (text, row, column, self.screen_text()),
                   seconds)

    def bells(self):
        return OSC.sub(b"", self.output()).count(b"\a")

    # keys
    def send(self, *names):
        self._xdotool("key", "--delay", KEY_DELAY_MS, *[X_KEYS[name] for name in names])

    def type(self, text):
        self._xdotool("type", "--delay", KEY_DELAY_MS, "--", text)

    def _xdotool(self, *arguments):
        result = subprocess.run(["xdotool"] + list(arguments), capture_output=True, text=True, timeout=WAIT_SECONDS)
        check(result.returncode == 0, "xdotool %s: %s" % (" ".join(arguments), result.stderr))


# --- the run -------------------------------------------------------------------

# The name typed with typos, and the keys that fix it: (keys, line after them).
# A key is a key name, or ("type", text).
NAME_FIXES = [
    ([("type", "jon ddoe xx")], "jon ddoe xx"),
    (["C-Left", "C-End"], "jon ddoe "),  # the last word cut off
    (["C-Left", "DC"], "jon doe "),  # a letter too many
    (["Home", "Right", "Right", "IC", ("type", "h")], "john doe "),  # a letter inserted
]
REFUSED_YEAR = "18"  # two digits: not a year the dialog takes
# After the name: the refused year's own answers, then the worked example's.
REST_OF_ANSWERS = {
    "quorvan": ["1950", "mar", "10", "1990", "MARCH", "10"],
    "talmeris": ["1950", "MAR", "10", "1950", "MAR"],
}


class EmulatorDriver(Driver):
    """programs_e2e's driver, reading the screen as the recording gives it
    (blank cells by their background: the emulators erase with bce)."""

    def __init__(self, pane, program, headless):
        Driver.__init__(self, pane, program, headless, look=pane.emulator.look, blank_by_background=True)

    def enter_keys(self, keys):
        for key in keys:
            if isinstance(key, tuple):
                self.type(key[1])
            else:
                self.press(key)


def wait_for_style(pane, style, since, what):
    wait_for(lambda: style in pane.output()[since:], "the cursor style %r %s" % (style, what),
             lambda: "%r" % CURSOR_STYLE.findall(pane.output()[since:]))


def fix_the_name(driver):
    """The name at its prompt, typos fixed; the cursor's shapes on the way:
    an underline while overwriting, a block once Ins is pressed."""
    pane, program = driver.pane, driver.program
    row, first = program.name_prompt_row, program.answer_column
    styled = pane.emulator.given_back is not None
    if styled:
        wait_for_style(pane, b"\x1b[3 q", 0, "at the name prompt")
    for keys, line in NAME_FIXES:
        before = len(pane.output())
        driver.enter_keys(keys)
        wait_for(lambda: pane.text(row)[first - 1:].rstrip() == line.rstrip(),
                 "%r after %s" % (line, keys), lambda: repr(pane.text(row)))
        if "IC" in keys and styled:
            wait_for_style(pane, b"\x1b[1 q", before, "after Ins")
        driver.waited = True
    driver.wait_for_model()
    driver.press("Enter")
    driver.wait_for_text(*program.after_name)


def refuse_a_year(driver):
    driver.answer(REFUSED_YEAR)
    wait_for_bells(driver.pane, 1)
    driver.wait_for_model()


def wait_for_page_and_question(driver):
    question = driver.program.question
    wait_for(lambda: question in driver.pane.text(ROWS), "the closing question",
             lambda: driver.pane.screen_text())
    driver.waited = True
    driver.wait_for_model()


def chart_stopped_by_esc(driver):
    """Y, another month, and an Esc typed as its own key a moment after the
    month's Enter, while the chart draws (its writes are slowed to 10 ms
    each, so the drawing takes about a second and a half): the drawing
    stops between two days. Each day's column shows either the whole chart's
    or the empty frame's cells, the drawn days first; every other cell is
    the model's; the question is asked at once, and no bell rings unless
    the Esc came after the last day."""
    pane = driver.pane
    driver.type("y")
    driver.wait_for_text(4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")
    driver.answer("1952")
    driver.type("feb")
    bells = pane.bells()
    before = len(pane.output())
    driver.press("Enter")
    typed = list(driver.keys)
    pane.send("Escape")
    # Row 25 keeps the question asked last; it is written again once the
    # chart has stopped or ended.
    question = driver.program.question.strip().encode()
    wait_for(lambda: question in pane.output()[before:], "the closing question after the chart",
             lambda: pane.screen_text())
    whole, _ = driver.model()  # the chart drawn to its end
    driver.keys = typed + ["27"]  # the Esc met by the first day's poll: the frame alone
    frame, _ = driver.model()
    grid = pane.view()
    # A day drawn puts its marks in its column: characters where the frame has blanks.
    differing = sorted({c for r in range(ROWS) for c in range(COLUMNS)
                        if whole.cells[r][c][0] != frame.cells[r][c][0]})
    check(differing, "the whole chart and the empty frame look alike")
    drawn = []
    for column in differing:
        shows = [page for page in (whole, frame) if not column_differences(grid, page, driver.look, column)]
        check(shows, "column %d is neither the chart's nor the frame's:\n%s" % (column + 1, screen_of(grid)))
        drawn.append(shows[0] is whole)
    days_drawn = drawn.count(True)
    check(drawn == sorted(drawn, reverse=True), "the drawn columns are not the first ones: %s" % drawn)
    rest = [column_differences(grid, whole, driver.look, c) for c in range(COLUMNS) if c not in differing]
    check(not any(rest), "cells outside the days differ: %s" % [d for d in rest if d][:3])
    all_drawn = days_drawn == len(differing)
    check(pane.bells() == bells + (1 if all_drawn else 0), "bells: %d after %d" % (pane.bells(), bells))
    # The model goes on as the run did: a stopped chart is the frame's
    # page for what follows; a whole one took the Esc at the question.
    driver.keys = typed + (["wait", "27"] if all_drawn else ["27"])
    driver.waited = True
    return days_drawn, len(differing)


def column_differences(grid, page, look, column):
    """Cells of one column (0-based) where the grid differs from the page,
    blank cells by their background, as page_differences compares."""
    differences = []
    for row in range(ROWS):
        cell = grid[row][column]
        character, fg, bg = page.cells[row][column]
        want = look(fg, bg)
        if character == " " and cell.character == " ":
            same = cell.bg == want[1] and not cell.reverse
        else:
            same = cell.character == character and cell.look() == want
        if not same:
            differences.append("row %d column %d: %r, want %r %s" % (row + 1, column + 1, cell, character, want))
    return differences


def end_the_program(driver):
    """N, then an empty name: the quiet end, the page kept, the prompt below it."""
    pane = driver.pane
    driver.type("n")
    driver.wait_for_text(driver.program.name_prompt_row, driver.program.name_prompt)
    driver.wait_for_model()
    driver.press("Enter")
    check_ended(pane, 0)
    check_no_stderr(pane)
    ending = check_prompt(driver)
    check(ending == "exit 0", "the model ended by %s" % ending)


def check_cursor_bytes(pane):
    """Every cursor style is one of the two shapes or the user's own, and the
    user's own is the last; the cursor colour is set and given back where
    the emulator draws the cursor in its default black, and nowhere else."""
    output = pane.output()
    styles = CURSOR_STYLE.findall(output)
    given_back = pane.emulator.given_back
    if given_back is None:
        check(not styles, "cursor styles sent to %s: %r" % (pane.emulator.name, sorted(set(styles))))
        check(not CURSOR_COLOUR.findall(output), "a cursor colour sent to %s" % pane.emulator.name)
        return
    check(set(styles) <= {b"\x1b[3 q", b"\x1b[1 q", given_back}, "cursor styles sent: %r" % sorted(set(styles)))
    check(styles and styles[-1] == given_back, "the last cursor style is %r, not %r" % (styles[-1:], given_back))
    colours = CURSOR_COLOUR.findall(output)
    if pane.emulator.cursor_colour:
        set_colour, reset = pane.emulator.cursor_colour
        check(colours[:1] == [set_colour] and colours[-1:] == [reset], "cursor colours sent: %r" % colours)
        check(output.rindex(reset) > output.rindex(given_back), "the cursor colour is given back before the shape")
    else:
        check(not colours, "cursor colours sent to %s: %r" % (pane.emulator.name, colours))


def run(build, emulator, program):
    """One program's walk through the emulator; a line on what was seen."""
    path = os.path.join(build, "monthchart" if program is TALMERIS else "singleday", program.kind)
    headless = os.path.join(build, "tests", "robustness", "headless_screen")
    environment = {}
    if program is TALMERIS:
        environment["LD_PRELOAD"] = os.path.join(build, "tests", "e2e", "libslow_writes.so")
        check(os.path.exists(environment["LD_PRELOAD"]), "no %s" % environment["LD_PRELOAD"])
    with EmulatorPane(emulator, path, environment) as pane:
        driver = EmulatorDriver(pane, program, headless)
        driver.start()
        fix_the_name(driver)
        refuse_a_year(driver)
        driver.answers(REST_OF_ANSWERS[program.kind])
        wait_for_page_and_question(driver)
        seen = ""
        if program is TALMERIS:
            days, of = chart_stopped_by_esc(driver)
            seen = ", the Esc stopped the chart after %d of %d columns" % (days, of)
        end_the_program(driver)
        check_cursor_bytes(pane)
        return "%d bytes%s" % (len(pane.output()), seen)


def main(arguments):
    if len(arguments) < 2 or not os.path.isdir(arguments[1]):
        print(__doc__, file=sys.stderr)
        return 2
    build = os.path.abspath(arguments[1])
    runs = []
    for wanted in arguments[2:] or list(EMULATORS):
        name, _, kind = wanted.partition(":")
        if name not in EMULATORS or (kind and kind not in PROGRAMS):
            print("unknown emulator or program: %s\n%s" % (wanted, __doc__), file=sys.stderr)
            return 2
        runs += [(EMULATORS[name], PROGRAMS[k]) for k in ([kind] if kind else ["quorvan", "talmeris"])]
    for s in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, lambda number, frame: sys.exit(128 + number))
    failed = 0
    for emulator, program in runs:
        started = time.monotonic()
        try:
            seen = run(build, emulator, program)
            print("PASS %s %s (%.1f s): %s" % (emulator.name, program.kind, time.monotonic() - started, seen))
        except (TestFailure, subprocess.SubprocessError, OSError) as failure:
            failed += 1
            print("FAIL %s %s (%.1f s): %s" % (emulator.name, program.kind, time.monotonic() - started, failure))
        sys.stdout.flush()
    print("%d of %d runs passed" % (len(runs) - failed, len(runs)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
