#!/usr/bin/env python3
"""quorvan and talmeris in a real terminal: the built program in a private
tmux server (80x25, TERM=tmux-256color unless a case says otherwise), keys in
through send-keys, the screen out through capture-pane with colours.

Screens are checked two ways: the title screens against their layout written
out below, and every other screen against the screen model's own page for
the same keys (headless_screen runs the program on the scripted terminal),
so that whatever the model holds, the terminal must show cell for cell.

Usage: programs_e2e.py TMUX PROGRAM HEADLESS_SCREEN VERSION UPDATED NOTICE CASE
       programs_e2e.py list
VERSION, UPDATED and NOTICE are the build's settings shown on the title screen.
"""

import fcntl
import os
import pty
import random
import re
import select
import socket
import signal
import struct
import subprocess
import sys
import termios
import time

from keys import KEYS
from tmux_pane import (COLUMNS, PROMPT, ROWS, WAIT_SECONDS, Answering, Page, TestFailure, TmuxPane, UsageError,
                       check, check_ended, check_idle, check_no_stderr, look_8_colours, look_16_colours, only_for,
                       page_differences, process_state, row_text, run_cases, screen_of, wait_until, window_notice)

# Longer than the programs' escape delay (25 ms) with room for a loaded machine.
ESCAPE_PAUSE_SECONDS = 0.15

# The PC key text the model gets for a key tmux sends.
MODEL_KEYS = {name: key.model for name, key in KEYS.items()}


# --- the two programs ----------------------------------------------------------


class Program:
    """What the cases need to know of one program."""

    def __init__(self, kind, name_prompt_row, name_prompt, after_name, birth_year_prompt,
                 question, to_question, to_page, page_rows):
        self.kind = kind
        self.name_prompt_row = name_prompt_row
        self.name_prompt = name_prompt
        self.answer_column = len(name_prompt) + 1
        self.after_name = after_name  # (row, text) shown once a name is taken
        self.birth_year_prompt = birth_year_prompt
        self.question = question  # on row 25
        self.to_question = to_question  # answers from the name to the question
        self.to_page = to_page  # answers to the page of the page case
        self.page_rows = page_rows  # (row, text) that page shows
        self.path = None  # the built program, given on the command line


QUORVAN = Program(
    "quorvan", 10, " ENTER FIRST & LAST NAME or (ENTER/RETURN) : ",
    (12, "                       ENTER REQUESTED BIRTH INFORMATION."),
    " WHAT YEAR WERE YOU BORN           (19xx)  : ",
    "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ? ",
    ["john doe", "1950", "mar", "10", "1990", "mar", "10"],
    ["Noel Winter", "1960", "December", "25", "2000", "dec", "25"],
    [(1, "           BIORHYTHM   For : DECEMBER  25, 2000 "),
     (10, "     HAPPY BIRTHDAY"), (11, "     MERRY CHRISTMAS")])

TALMERIS = Program(
    "talmeris", 6, "ENTER FIRST & LAST NAME or (ENTER/RETURN) .... : ",
    (7, "WHAT YEAR WERE YOU BORN....................... : "),
    "WHAT YEAR WERE YOU BORN....................... : ",
    " DO YOU WISH TO CHECK ANOTHER PERIOD ? ",
    ["john doe", "1950", "mar", "10", "1950", "mar"],
    ["Ann Lee", "1950", "JUL", "4", "1952", "feb"],
    # February of a year divisible by 4 runs to day 29: the rulers from
    # column 6 lose four characters and end in column 63.
    [(23, " " * 5 + "                   1 1 1 1 1 1 1 1 1 1 2 2 2 2 2 2 2 2 2 2 3 3"[:62 - 4]),
     (24, " " * 5 + " 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1"[:62 - 4])])

PROGRAMS = {"quorvan": QUORVAN, "talmeris": TALMERIS}


def updated_column(updated_label):
    """The updated label stands at column 60, or as far left as it needs to
    end in column 80."""
    return min(60, 81 - len(updated_label))


def title_page(program, settings):
    """The title screen as its layout describes it, the name prompt below."""
    version, updated, notice = settings
    column = updated_column(updated)
    if program is QUORVAN:
        page = Page(11, 0)  # the start-up clears in colour 11 on 0
        page.put(25, 1, notice, 0, 7)
        page.put(1, 21, "  B I O R H Y T H M    Q U O R V A N  ", 0, 7)
        page.put(2, 1, version.ljust(column - 1), 3, 0)
        page.put(2, column, updated, 3, 0)
        page.put(4, 1, "                WHY WASTE 25 CENTS IN A BIORHYTHM QUORVAN WHEN", 14, 0)
        page.put(5, 1, "                           YOU CAN GET IT HERE !!!!", 14, 0)
        page.put(7, 1, "                  ENTER NAME AND BIRTH INFORMATION FOR PERSON", 7, 0)
        page.put(8, 1, "                          WHOSE BIORHYTHM IS DESIRED.", 7, 0)
    else:
        page = Page(7, 0)
        page.put(25, 2, notice, 0, 7)
        page.put(1, 30, "  B I O R H Y T H M  ", 0, 7)
        page.put(2, 1, version.ljust(30), 3, 0)
        page.put(2, 31, "     TALMERIS      ", 15, 0)
        page.put(2, 50, " " * (column - 50), 3, 0)
        page.put(2, column, updated, 3, 0)
    page.put(program.name_prompt_row, 1, program.name_prompt, 2, 0)
    page.cursor = (program.name_prompt_row, program.answer_column, True)
    return page


# --- driving a program and its model -------------------------------------------


def run_model(headless, kind, keys, directory=None):
    """The screen model's last page for the keys (headless_screen, run in
    directory): the page, the cursor as (row, column, shape name) and how the
    program ended."""
    result = subprocess.run([headless, kind], input="".join(key + "\n" for key in keys), capture_output=True,
                            text=True, cwd=directory, timeout=30)
    check(result.returncode == 0, "headless_screen failed: %s" % result.stderr)
    lines = result.stdout.split("\n")
    page = Page(7, 0)
    for r in range(ROWS):
        colours = lines[ROWS + r]
        for c in range(COLUMNS):
            page.cells[r][c] = (lines[r][c], int(colours[2 * c], 16), int(colours[2 * c + 1], 16))
    _, row, column, shape = lines[2 * ROWS].split()
    return page, (int(row), int(column), shape), lines[2 * ROWS + 1].split(" ", 1)[1]


class ModelKeys:
    """The keys sent to a program, kept for the screen model. A wait for the
    screen (waited) puts a mark among them: in the model the keys after it are
    typed only when the program waits for a key, as they were in the run."""

    def __init__(self):
        self.keys = []
        self.waited = False

    def _sent(self, codes_list):
        if self.waited:
            self.keys.append("wait")
            self.waited = False
        self.keys.extend(" ".join(str(c) for c in codes) for codes in codes_list)


def paste_into(pane, text):
    """The text into the pane as a terminal hands on a paste."""
    with open(pane.path("paste.txt"), "w") as f:
        f.write(text)
    pane.tmux("load-buffer", pane.path("paste.txt"))
    pane.tmux("paste-buffer", "-d")


class Driver(ModelKeys, Answering):
    """Sends keys to the pane and keeps them for the screen model."""

    first_screen_seconds = WAIT_SECONDS  # how long the program may take to show its name prompt

    def __init__(self, pane, program, headless, look=look_16_colours, blank_by_background=False):
        ModelKeys.__init__(self)
        self.pane = pane
        self.program = program
        self.headless = headless
        # How the pane shows the model's colours under its TERM; on a bce
        # terminal the cells are read through a viewer (TmuxPane.view).
        self.look = look
        self.blank_by_background = blank_by_background

    def type(self, text):
        self.pane.type(text)
        self._sent([[ord(c)] for c in text])

    def press(self, *names):
        self.pane.send(*names)
        self._sent([MODEL_KEYS[name] for name in names])
        if names[-1] == "Escape":
            # A terminal tells a lone Esc from Alt and a key only by the
            # pause after it, which a hand always makes.
            time.sleep(ESCAPE_PAUSE_SECONDS)

    def paste(self, text):
        """Into the pane as a paste: one write of all the characters."""
        paste_into(self.pane, text)
        self._sent([[ord(c)] for c in text])

    def wait_for_text(self, row, text, column=1, seconds=WAIT_SECONDS):
        self.pane.wait_for_text(row, text, column, seconds)
        self.waited = True

    def wait_for_row(self, text):
        """Waits until some row starts with the text."""
        wait_for(lambda: any(self.pane.text(r).startswith(text) for r in range(1, ROWS + 1)),
                 "a row starting %r" % text, lambda: "the pane showing:\n" + self.pane.screen_text())
        self.waited = True

    def start(self):
        self.pane.start()
        self.wait_for_text(self.program.name_prompt_row, self.program.name_prompt, seconds=self.first_screen_seconds)

    def model(self):
        """The model's last page for the keys so far, and how it ended."""
        page, (row, column, shape), ending = run_model(self.headless, self.program.kind, self.keys,
                                                       self.pane.dir)
        page.cursor = (row, column, shape != "hidden")
        return page, ending

    def wait_for_model(self, rows=range(1, ROWS + 1), cursor=True):
        """Waits until the pane shows the model's page, cursor included.
        Returns the model's ending."""
        page, ending = self.model()
        last = []

        def shows_page():
            grid = self.pane.view() if self.blank_by_background else self.pane.capture()
            last[:] = [page_differences(grid, page, self.look, rows, self.blank_by_background), grid]
            if last[0] or not cursor:
                return not last[0]
            row, column, visible = self.pane.cursor()
            if visible != page.cursor[2] or (visible and (row, column) != page.cursor[:2]):
                last[0] = ["cursor at %s, want %s" % ((row, column, visible), page.cursor)]
                return False
            return True
        try:
            wait_until(shows_page, "the model's page")
        except TestFailure:
            raise TestFailure("the pane differs from the model at %d places, first: %s\n%s"
                              % (len(last[0]), last[0][:5], screen_of(last[1])))
        self.waited = True
        return ending


# --- checks shared by the cases ------------------------------------------------


def wait_for(predicate, what, now):
    """wait_until, naming on a timeout what now() finds at that moment."""
    try:
        return wait_until(predicate, what)
    except TestFailure as failure:
        raise TestFailure("%s; found %s" % (failure, now()))


def wait_for_bells(pane, count):
    wait_for(lambda: pane.bells() == count, "%d bells" % count, lambda: "%d" % pane.bells())


def check_prompt(driver, hand_off=False, shell_line=None):
    """The shell's prompt, printed after the end, stands at column 1 of the
    first row without text below the program's cursor (mostly the row right
    below it), the page scrolled up by one when the text runs down to row 25;
    after the hand-off it stands where the program left the cursor. The rest
    of the pane is the model's last page. A shell_line (the job-control
    shell's report of a signal; "" for the empty line bash gives SIGINT)
    stands in the prompt's row, the prompt below it. Returns the model's
    ending."""
    page, ending = driver.model()
    row, column, _ = page.cursor
    while not hand_off and row < ROWS and page.text(row + 1).strip():
        row += 1
    if hand_off:
        at = (row, column)
    elif row < ROWS:
        at = (row + 1, 1)
    else:
        at = (ROWS, 1)
        page.cells = page.cells[1:] + [page.cells[0]]  # the last row is the prompt's
    pane = driver.pane
    rows = [r for r in range(1, ROWS + 1) if r != at[0]]
    if shell_line is not None:
        check(at[0] < ROWS, "no room below the page for the shell's line")
        report_row, at = at[0], (at[0] + 1, 1)
        rows.remove(at[0])

    def shown():
        grid = pane.view() if driver.blank_by_background else pane.capture()
        differences = page_differences(grid, page, driver.look, rows, driver.blank_by_background)
        if shell_line is not None:
            report = pane.text(report_row)
            if shell_line not in report if shell_line else report.strip():
                differences.append("row %d: %r, want %r" % (report_row, report, shell_line))
        text = pane.text(at[0])
        if text[at[1] - 1:at[1] - 1 + len(PROMPT)] != PROMPT or text[at[1] - 1 + len(PROMPT):].strip():
            differences.append("row %d: %r, want the prompt at column %d" % (at[0], text, at[1]))
        if pane.cursor() != (at[0], at[1] + len(PROMPT), True):
            differences.append("cursor at %s" % (pane.cursor(),))
        return differences
    wait_for(lambda: not shown(), "the prompt at row %d, column %d" % at,
             lambda: "%s\n%s" % (shown()[:5], pane.screen_text()))
    return ending


def check_broken_off(pane, driver):
    """A break's end: status 0, nothing on stderr, the shell's prompt below
    the program's cursor, and the model ended the same way."""
    check_ended(pane, 0)
    check_no_stderr(pane)
    ending = check_prompt(driver)
    check(ending == "exit 0", "the model ended by %s" % ending)


def break_at_question(driver, pane, program):
    """Ctrl+C at the closing question: "*Break*" after the question, status
    0, the page kept and the shell's prompt below the program's cursor."""
    reach_question(driver, program.to_question)
    driver.wait_for_model()
    driver.press("C-c")
    check_broken_off(pane, driver)
    broken = program.question.rstrip() + " *Break*"
    check(any(pane.text(r).rstrip().endswith(broken) for r in range(1, ROWS + 1)),
          "no %r on the screen:\n%s" % (broken, pane.screen_text()))


def refusals_then_yes(driver, pane, program):
    """At the closing question: x, F1, Enter and Esc, typed one by one, ring
    a bell each and leave the question; then y, for another period or day of
    the same person."""
    reach_question(driver, program.to_question)
    driver.wait_for_model()
    driver.type("x")
    wait_for_bells(pane, 1)
    for bells, key in enumerate(["F1", "Enter", "Escape"], start=2):
        driver.press(key)
        wait_for_bells(pane, bells)
    driver.wait_for_model()
    driver.type("y")


def model_keys(names):
    """The model's keys for key names and plain characters."""
    return [MODEL_KEYS[name] if name in MODEL_KEYS else [ord(name)] for name in names]


# Keys refused at the name prompt (they mean nothing to the line editor) and
# at the closing question, each group sent in one write.
REFUSED_AT_PROMPT = ["Up", "Down", "F11", "PPage", "NPage"]
REFUSED_AT_QUESTION = ["x", "F1", "Enter", "q", "7", "Down"]


def refusals_together(driver, pane, program):
    """Keys refused in a batch, read together, ring one bell each, at the
    name prompt and at the closing question, and leave the page as the
    model has it; y then asks for another period or day."""
    driver.start()
    pane.send(*REFUSED_AT_PROMPT)
    driver._sent(model_keys(REFUSED_AT_PROMPT))
    wait_for_bells(pane, len(REFUSED_AT_PROMPT))
    driver.wait_for_model()
    driver.answers(program.to_question)
    wait_for_question(driver)
    driver.wait_for_model()
    pane.send(*REFUSED_AT_QUESTION)
    driver._sent(model_keys(REFUSED_AT_QUESTION))
    bells = len(REFUSED_AT_PROMPT) + len(REFUSED_AT_QUESTION)
    wait_for_bells(pane, bells)
    driver.wait_for_model()
    driver.type("y")
    driver.wait_for_text(*((7, "                        BIRTH DATE = MARCH 10, 1950") if program is QUORVAN
                           else (4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")))
    driver.wait_for_model()
    check(pane.bells() == bells, "bells: %d, want %d" % (pane.bells(), bells))


def type_up_to_chart(driver, program):
    """From the start, the answers up to the month to chart, its Enter not
    yet pressed: a key pressed with that Enter is typed ahead of the chart."""
    driver.start()
    driver.answers(program.to_question[:-1])
    driver.type(program.to_question[-1])


def wait_for_title(pane, program, settings, look, blank_by_background=False):
    """Waits until the pane shows the title screen with the cursor at the
    name prompt. On a bce terminal the cells are read through a viewer."""
    page = title_page(program, settings)
    last = []

    def shows_title():
        grid = pane.view() if blank_by_background else pane.capture()
        differences = page_differences(grid, page, look, blank_by_background=blank_by_background)
        cursor = pane.cursor()
        if cursor != page.cursor:
            differences.append("cursor at %s, want %s" % (cursor, page.cursor))
        last[:] = [differences, grid]
        return not differences
    wait_for(shows_title, "the title screen",
             lambda: "%d differences, first: %s\n%s" % (len(last[0]), last[0][:5], screen_of(last[1])))


def wait_for_question(driver):
    question = driver.program.question
    wait_for(lambda: question in driver.pane.text(ROWS), "the closing question",
             lambda: "the pane showing:\n" + driver.pane.screen_text())
    driver.waited = True


def reach_question(driver, answers):
    driver.start()
    driver.answers(answers)
    wait_for_question(driver)


def reach_wait(driver, where):
    """The program waiting where a case acts: at the name prompt with "JO"
    typed, or at the closing question; the pane shows the model's page."""
    if where == "prompt":
        driver.start()
        driver.type("JO")
    else:
        reach_question(driver, driver.program.to_question)
    driver.wait_for_model()


def finish_wait(driver, where, rest_of_name):
    """The program carries on where it waited: the name finished at the
    prompt, or N at the closing question; the pane shows the model's page."""
    program = driver.program
    if where == "prompt":
        driver.answer(rest_of_name)
        driver.wait_for_text(*program.after_name)
    else:
        driver.type("n")
        driver.wait_for_text(program.name_prompt_row, program.name_prompt)
    driver.wait_for_model()


# --- cases -----------------------------------------------------------------------


def title_case(term, look, blank_by_background=False):
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, name="%s-title" % program.kind) as pane:
            driver = Driver(pane, program, headless)
            driver.start()
            wait_for_title(pane, program, settings, look, blank_by_background)
            check(pane.bells() == 0, "bells: %d" % pane.bells())
    return case


def case_page(tmux, program, headless, settings):
    """A whole page, cell for cell, against the model; talmeris then charts
    another month, whole again."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-page" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        reach_question(driver, program.to_page)
        driver.wait_for_model()
        for row, text in program.page_rows:
            check(pane.text(row).rstrip() == text.rstrip(), "row %d: %r, want %r"
                  % (row, pane.text(row), text))
        if program is TALMERIS:
            driver.type("y")
            driver.wait_for_text(4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")
            driver.answer("1952")
            driver.type("mar")
            driver.press("Enter")
            wait_for_question(driver)
            driver.wait_for_model()
        check(pane.bells() == 0, "bells: %d" % pane.bells())


# Keys as a terminal sends them at the name prompt: (keys, line, editing
# position, cursor shape sent) after each step. Movement ends insert mode;
# Backspace, Del and Tab keep it; F1 inserts its empty text; Right at the end
# enters a blank. Insert mode shows a block cursor, overwrite an underline.
EDITOR_STEPS = [
    ([("type", "DOE")], "DOE", 3, None),
    (["Home"], "DOE", 0, None),
    (["IC", ("type", "JOHN ")], "JOHN DOE", 5, "block"),
    (["End"], "JOHN DOE", 8, "underline"),
    (["C-Left"], "JOHN DOE", 5, None),
    (["C-Left"], "JOHN DOE", 0, None),
    (["C-Right"], "JOHN DOE", 5, None),
    (["DC"], "JOHN OE", 5, None),
    (["IC", ("type", "D")], "JOHN DOE", 6, "block"),
    (["Left"], "JOHN DOE", 5, "underline"),
    (["C-End"], "JOHN ", 5, None),
    (["BSpace"], "JOHN", 4, None),
    (["Tab"], "JOHN    ", 8, None),
    ([("type", "X")], "JOHN    X", 9, None),
    (["Home", ("type", "Y")], "YOHN    X", 1, None),
    (["Escape"], "", 0, None),
    (["F1"], "", 0, None),
    (["Right"], " ", 1, None),
    (["BSpace"], "", 0, None),
    (["Up"], "", 0, None),
    (["Down"], "", 0, None),
    ([("type", "ann lee")], "ann lee", 7, None),
]
EDITOR_BELLS = 2  # Up and Down are the only keys above without a meaning


def terminfo_string(term, capability, *parameters):
    result = subprocess.run(["tput", "-T", term, capability] + [str(p) for p in parameters],
                            capture_output=True)
    return result.stdout if result.returncode == 0 else None


# The cursor styles (DECSCUSR's numbers) of the two shapes, and the user's
# configured shape, which the end gives back.
CURSOR_STYLES = {"block": 1, "underline": 3, "configured": 0}


def cursor_shape_sequence(term, shape, styled=True):
    """What the program sends for the shape: the cursor style (DECSCUSR) on
    a terminal that takes it, otherwise the very visible or the normal
    cursor of the entry."""
    if styled:
        return b"\x1b[%d q" % CURSOR_STYLES[shape]
    return terminfo_string(term, "cvvis" if shape == "block" else "cnorm")


def case_editor_keys(tmux, program, headless, settings):
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-keys" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        row, first = program.name_prompt_row, program.answer_column
        for keys, line, position, shape in EDITOR_STEPS:
            written_before = len(pane.read("output.bin"))
            for key in keys:
                if isinstance(key, tuple):
                    driver.type(key[1])
                else:
                    driver.press(key)

            def step_shown():
                return pane.text(row)[first - 1:].rstrip(), pane.cursor()
            wait_for(lambda: step_shown() == (line.rstrip(), (row, first + position, True)),
                     "%r with the cursor at %d after %s" % (line, position, keys),
                     lambda: "%r and the cursor at %s" % step_shown())
            if shape:
                sequence = cursor_shape_sequence("tmux-256color", shape)
                wait_for(lambda: sequence in pane.read("output.bin")[written_before:],
                         "the cursor shape %s after %s" % (shape, keys),
                         lambda: "%r" % pane.read("output.bin")[written_before:])
            driver.waited = True
        driver.wait_for_model()
        wait_for_bells(pane, EDITOR_BELLS)
        driver.press("Enter")
        driver.wait_for_text(*program.after_name)
        driver.wait_for_model()
        check(pane.bells() == EDITOR_BELLS, "bells: %d" % pane.bells())


# Any cursor style a terminal is told (DECSCUSR, as Ss and Se send it).
CURSOR_STYLE_SEQUENCE = re.compile(rb"\x1b\[[0-9]* q")


def cursor_shapes_case(term, styled, end="Enter"):
    """The editing cursor's two shapes as sent for Ins and for a movement
    that ends insert mode. On a terminal that takes cursor styles (from
    its entry's Ss and Se, or known to take them by its name): an underline
    for overwrite, a block for insert, and the user's configured shape
    (ESC [ 0 SP q, not Se's steady block) after the last of them at the
    end, the quiet one (Enter on the empty name) or Ctrl+C's (end="C-c").
    Elsewhere the normal and the very visible cursor, and no cursor style
    at all."""
    def case(tmux, program, headless, settings):
        # Run from xterm itself, the program would give back xterm's steady
        # block instead; an emulator of its own names itself beside it.
        for name in ("XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION"):
            os.environ.pop(name, None)
        with TmuxPane(tmux, program.path, term, name="%s-shapes" % program.kind) as pane:
            driver = Driver(pane, program, headless)
            written_before = 0
            for keys, shape in [([], "underline"), (["IC"], "block"), (["Left"], "underline"),
                                (["IC"], "block"), (["Escape"], "underline")]:
                if keys:
                    driver.press(*keys)
                else:
                    driver.start()
                sequence = cursor_shape_sequence(term, shape, styled)
                wait_for(lambda: sequence in pane.read("output.bin")[written_before:],
                         "%r for the %s cursor after %s" % (sequence, shape, keys or "the start"),
                         lambda: "%r" % pane.read("output.bin")[written_before:])
                written_before = len(pane.read("output.bin"))
            driver.press(end)  # Enter on the empty name: the quiet end
            check_ended(pane, 0)
            output = pane.read("output.bin")
            styles = CURSOR_STYLE_SEQUENCE.findall(output)
            if styled:
                reset = cursor_shape_sequence(term, "configured")
                check(styles and styles[-1] == reset, "the styles sent end in %r, not %r" % (styles[-1:], reset))
            else:
                check(not styles, "cursor styles sent to %s, which has none: %r" % (term, styles))
            check(pane.bells() == 0, "bells: %d" % pane.bells())
    return case


# Keys beyond the PC's table as a terminal sends them (tmux send-keys
# arguments), at the name prompt after "ab" in a UTF-8 locale, and the line
# and editing position each leaves with one bell: a character outside
# 32..126, Alt and a key and an escape sequence the programs do not know are
# one key without a meaning each, never Esc (which would erase the line) and
# characters.
FOREIGN_KEYS = [
    ("e acute", ["-H", "c3", "a9"], "ab", 2),
    ("euro sign", ["-H", "e2", "82", "ac"], "ab", 2),
    ("an emoji", ["-H", "f0", "9f", "98", "80"], "ab", 2),
    ("Alt+B", ["M-b"], "ab", 2),
    ("Alt+e acute", ["-H", "1b", "c3", "a9"], "ab", 2),
    ("an unknown CSI sequence", ["-H", "1b", "5b", "39", "39", "7e"], "ab", 2),
    ("CSI with parameters", ["-H", "1b", "5b", "35", "37", "3b", "32", "75"], "ab", 2),
    ("a bracketed-paste marker", ["-H", "1b", "5b", "32", "30", "30", "7e"], "ab", 2),
    ("SS3 with a parameter", ["-H", "1b", "4f", "32", "50"], "ab", 2),
    ("a stray byte", ["-H", "ff"], "ab", 2),
    ("e acute among letters", ["-H", "78", "c3", "a9", "79"], "abxy", 4),
]
UTF8_ENVIRONMENT = {"LC_ALL": "", "LC_CTYPE": "C.UTF-8"}


def foreign_keys_case(term):
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, name="%s-foreign" % program.kind,
                      environment=UTF8_ENVIRONMENT) as pane:
            driver = Driver(pane, program, headless)
            driver.start()
            row, first = program.name_prompt_row, program.answer_column
            bells = 0

            def shown():
                return pane.text(row)[first - 1:].rstrip(), pane.cursor()[1] - first, pane.bells()
            for what, keys, line, position in FOREIGN_KEYS:
                pane.send("-l", "ab")
                pane.send(*keys)
                bells += 1
                wait_for(lambda: shown() == (line, position, bells),
                         "%r, the editing position %d and %d bells after %s" % (line, position, bells, what),
                         lambda: "%r, position %d and %d bells" % shown())
                pane.send("C-u")  # erases the line
                wait_for(lambda: shown()[:2] == ("", 0), "an empty line", lambda: "%r" % (shown(),))
            pane.send("-l", "ab")
            pane.send("Enter")
            driver.wait_for_row(program.after_name[1])
            check(pane.bells() == bells, "bells: %d, want %d" % (pane.bells(), bells))
    return case


def command_line_case(term):
    """--help and --version answer on stdout with status 0, whatever comes
    with them; a bad argument gets one line on stderr, the hint to --help and
    status 2; in a terminal none of them touches it: its modes stay and
    nothing but the text is written."""
    def case(tmux, program, headless, settings):
        name = program.kind
        period = "DAY" if name == "quorvan" else "MONTH"
        usage = "usage: %s [--help | --version]\n       %s --print [--color=WHEN] NAME BORN [%s]\n" % (
            name, name, period)
        hint = "Try '%s --help' for more information.\n" % name
        version = settings[0][len("Version "):]
        for arguments, status, out, err in [
                (["--help"], 0, None, ""),
                (["-h"], 0, None, ""),
                (["--version"], 0, "%s %s\n" % (name, version), ""),
                (["--help", "--version"], 0, None, ""),
                (["--print", "AL", "--version"], 0, "%s %s\n" % (name, version), ""),
                (["--bad"], 2, "", '%s: unknown option "--bad"\n%s' % (name, hint)),
                (["x"], 2, "", '%s: unexpected argument "x"\n%s' % (name, hint))]:
            result = subprocess.run([program.path] + arguments, capture_output=True, text=True, timeout=10,
                                    stdin=subprocess.DEVNULL)
            check(result.returncode == status, "%s: status %d, want %d" % (arguments, result.returncode, status))
            check(result.stderr == err, "%s: stderr %r, want %r" % (arguments, result.stderr, err))
            if out is not None:
                check(result.stdout == out, "%s: stdout %r, want %r" % (arguments, result.stdout, out))
            else:
                check(result.stdout.startswith(usage) and "man %s" % name in result.stdout,
                      "%s: stdout %r" % (arguments, result.stdout))
                # The page it names in the build tree is there to be read.
                local = re.search(r"man -l (\S+)", result.stdout)
                build_root = os.path.dirname(os.path.dirname(program.path))
                check(local and os.path.isfile(os.path.join(build_root, local.group(1))),
                      "%s: no manual page in the build tree as %r says" % (arguments, result.stdout))
            with TmuxPane(tmux, program.path, term, name="%s-arguments" % name, arguments=arguments) as pane:
                pane.start()
                check_ended(pane, status)
                written = pane.read("output.bin") if os.path.exists(pane.path("output.bin")) else b""
                check(b"\x1b" not in written, "%s: escape sequences written to the terminal: %r"
                      % (arguments, written[:80]))
                check(pane.read("stderr.txt").decode() == err, "%s in %s: stderr %r" % (arguments, term,
                                                                                       pane.read("stderr.txt")))
    return case


def case_question(tmux, program, headless, settings):
    """Other keys beep and leave the question; y asks for another period or
    day of the same person; N goes back to the title screen."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-question" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        refusals_then_yes(driver, pane, program)
        if program is QUORVAN:
            driver.wait_for_text(7, "                        BIRTH DATE = MARCH 10, 1950")
            driver.wait_for_model()
            driver.answers(["2026", "jul", "4"])
            driver.wait_for_text(10, "     INDEPENDENCE DAY")
        else:
            driver.wait_for_text(4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")
            driver.wait_for_model()
            driver.answers(["2026", "jul"])
        wait_for_question(driver)
        driver.wait_for_model()
        driver.type("N")
        driver.wait_for_text(program.name_prompt_row, program.name_prompt)
        driver.wait_for_model()
        driver.press("Enter")
        check_ended(pane, 0)
        check(pane.bells() == 4, "bells: %d" % pane.bells())


def case_bells_together(tmux, program, headless, settings):
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-bells" % program.kind) as pane:
        refusals_together(Driver(pane, program, headless), pane, program)


case_bells_together.__doc__ = refusals_together.__doc__


def case_break(tmux, program, headless, settings):
    """Ctrl+C prints "*Break*" at the editing position and ends with status 0;
    the screen stays."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-break" % program.kind, prompt=True) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        driver.answer("ann lee")
        driver.wait_for_text(*program.after_name)
        driver.type("19505")
        driver.press("Left", "Left")
        driver.press("C-c")
        check_broken_off(pane, driver)
        prompt = program.birth_year_prompt
        row = [r for r in range(1, ROWS + 1) if pane.text(r).startswith(prompt)]
        check(row and pane.text(row[-1])[len(prompt):].rstrip() == "195*Break*",
              "no \"195*Break*\" after the prompt:\n" + pane.screen_text())


def break_at_question_case(term, look, blank_by_background=False):
    """Ctrl+C at the closing question ends the program as in the line editor:
    "*Break*" after the question, status 0, the page kept, and the shell's
    prompt on the row below the program's cursor."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, name="%s-break-question" % program.kind, prompt=True) as pane:
            driver = Driver(pane, program, headless, look, blank_by_background)
            break_at_question(driver, pane, program)
    return case


@only_for("talmeris")
def case_break_chart(tmux, program, headless, settings):
    """Ctrl+C typed while the month is charted ends talmeris as in the line
    editor: "*Break*" where the drawing stands, status 0, the chart kept and
    the shell's prompt below the program's cursor."""
    check(program is TALMERIS, "only talmeris draws a chart")
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-break-chart" % program.kind,
                  prompt=True) as pane:
        driver = Driver(pane, program, headless)
        type_up_to_chart(driver, program)
        driver.press("Enter", "C-c")  # Ctrl+C typed ahead: the chart's first look at the keys finds it
        check_broken_off(pane, driver)
        rows = "".join(pane.text(r).ljust(COLUMNS) for r in range(1, ROWS + 1))  # *Break* may wrap
        check("*Break*" in rows, "no \"*Break*\" on the screen:\n" + pane.screen_text())
        check(program.question.strip() not in pane.screen_text(), "the closing question was asked")


def case_error_report(tmux, program, headless, settings):
    """A year typed as 40000% is a type mismatch, code 13: quorvan reports it
    and waits for a key, talmeris shows the code and the line at once; both
    end with status 0 and leave the report on the screen."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-error" % program.kind, prompt=True) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        driver.answer("ann lee")
        driver.answer("40000%")
        if program is QUORVAN:
            driver.wait_for_text(2, "ERROR # 13 has occured in LINE # 2000 .")
            driver.wait_for_model()
            state = process_state(pane.program_pid())
            check(not pane.has("status") and state is not None and not state.startswith("Z"),
                  "ended without waiting for a key")
            driver.type("q")
        check_broken_off(pane, driver)
        if program is TALMERIS:
            check(pane.text(1).rstrip() == " 13" + " " * 11 + " 300", "row 1: %r" % pane.text(1))


# The menu program: notes its process id and the terminal's modes, then waits
# until the test lets it end.
ZEK_SCRIPT = """#!/bin/sh
stty -g > stty-zek
ps -o args= -p $$ > zek-command
echo $$ > zek-pid
i=0
while [ ! -f release ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i + 1)); done
exit 0
"""


def case_hand_off(tmux, program, headless, settings):
    """With ZEK.EXE here an empty name starts it in the program's place:
    same process, terminal modes restored first, "LOADING MENU.... " stays."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-handoff" % program.kind, prompt=True) as pane:
        with open(pane.path("ZEK.EXE"), "w") as f:
            f.write(ZEK_SCRIPT)
        os.chmod(pane.path("ZEK.EXE"), 0o755)
        driver = Driver(pane, program, headless)
        driver.start()
        pid = pane.program_pid()
        driver.press("Enter")
        menu_pid = int(wait_until(lambda: pane.has("zek-pid"), "ZEK.EXE to start"))
        check(menu_pid == pid, "ZEK.EXE runs as process %d, the program was %d" % (menu_pid, pid))
        command = pane.read("zek-command").decode()
        check("ZEK.EXE" in command and program.kind not in command, "process %d runs %r" % (pid, command))
        check(pane.read("stty-zek") == pane.read("stty-before"), "modes not restored before the hand-off")
        ending = driver.wait_for_model(cursor=False)
        check(ending == "replace ./ZEK.EXE", "the model ended by %s" % ending)
        check(pane.text(1).rstrip() == "LOADING MENU....", "row 1: %r" % pane.text(1))
        open(pane.path("release"), "w").close()
        check_ended(pane, 0)
        check_no_stderr(pane)
        check_prompt(driver, hand_off=True)


def case_quiet_end(tmux, program, headless, settings):
    """Without ZEK.EXE an empty name ends with status 0 and a blank screen in
    colour 7 on 0."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-quiet" % program.kind, prompt=True) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        driver.type("   ")
        driver.press("Enter")
        check_ended(pane, 0)
        check_no_stderr(pane)
        blank = [r for r in range(1, ROWS + 1) if r != 2]  # the shell's prompt is on row 2
        wait_for(lambda: not page_differences(pane.capture(), Page(7, 0), look_16_colours, blank),
                 "a blank screen in 7 on 0",
                 lambda: "%s\n%s" % (page_differences(pane.capture(), Page(7, 0), look_16_colours, blank)[:5],
                                     pane.screen_text()))
        ending = check_prompt(driver)
        check(ending == "exit 0", "the model ended by %s" % ending)


# How the shell reports a process its signal ended.
SIGNAL_WORDS = {signal.SIGTERM: b"Terminated", signal.SIGHUP: b"Hangup", signal.SIGQUIT: b"Quit",
                signal.SIGINT: b"Interrupt"}


def signal_case(signal_number, where, term="tmux-256color", look=look_16_colours,
                blank_by_background=False):
    """An ending signal while the program waits at a prompt or at the closing
    question: the process ends by it, the modes are restored, the screen stays."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term,
                      name="%s-sig%d" % (program.kind, signal_number), prompt=True) as pane:
            driver = Driver(pane, program, headless, look, blank_by_background)
            reach_wait(driver, where)
            pane.signal_program(signal_number)
            check_ended(pane, 128 + signal_number)
            # Nothing of the program's own; the wrapper's shell may name the signal.
            message = pane.read("stderr.txt")
            check(message == b"" or (message.count(b"\n") == 1 and SIGNAL_WORDS[signal_number] in message),
                  "stderr: %r" % message)
            check_prompt(driver)
    return case


# Enough that the program, at a few microseconds a key, is still reading
# them when the signal comes.
PENDING_KEY_COUNT = 1000000
# Keys still queued when the signal comes: (where they are typed, the keys).
# Refused keys at the question; refused keys, N and an empty name, which
# would start ZEK.EXE; a full name line, refused keys and Ctrl+C, which
# would end with status 0.
PENDING_KEYS = {
    "refused": ("question", "x" * PENDING_KEY_COUNT),
    "empty-name": ("question", "x" * PENDING_KEY_COUNT + "N\r"),
    "ctrl-c": ("prompt", "a" * PENDING_KEY_COUNT + "\x03"),
}
SIGNAL_DEADLINE_SECONDS = 1.0
# A flooded program must be gone this soon after the signal (it ends some
# 20 ms after it). Its status shows through the pane's wrapper shell only
# once tmux has written in the rest of the paste, which the line discipline,
# in the shell's modes again, rings a bell for (the line is full): on a
# loaded machine that once took more than 30 s, so the status is given as
# long as that takes, within reason. That the queued keys were not waited
# for is shown by the bells rung before the program was gone, which count
# the keys it read.
PENDING_SIGNAL_DEADLINE_SECONDS = 2.0
PENDING_STATUS_SECONDS = 90.0  # within the case's 120 s


def late_end(pane, pid, sent, bells_then):
    """What a program too late to end by its signal was doing: whether it
    was still there and still reading keys, and when its end came."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]  # R, S, D, Z...
        with open("/proc/%d/wchan" % pid) as f:
            alive = "in state %s, waiting in %r" % (state, f.read())
    except OSError:
        alive = "gone"
    bells = pane.bells()
    try:
        wait_until(lambda: pane.has("status"), "the status", seconds=30)
        ended = "its status came %.1f s after the signal" % (time.monotonic() - sent)
    except TestFailure:
        ended = "no status 30 s later"
    return "the program was %s, %d bells at the signal and %d at the deadline; %s" % (
        alive, bells_then, bells, ended)


def pending_case(kind, signal_number):
    """An ending signal while a long paste is still being read: the process
    ends by the signal at once, without reading the rest, modes restored,
    and what the queued keys would have done (the hand-off, the end by
    Ctrl+C) never happens."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, "tmux-256color",
                      name="%s-pending%d" % (program.kind, signal_number)) as pane:
            with open(pane.path("ZEK.EXE"), "w") as f:
                f.write(ZEK_SCRIPT)
            os.chmod(pane.path("ZEK.EXE"), 0o755)
            driver = Driver(pane, program, headless)
            where, keys = PENDING_KEYS[kind]
            if where == "prompt":
                driver.start()
            else:
                reach_question(driver, program.to_question)
                driver.wait_for_model()
            # Straight into the pane: the model is not asked after the signal,
            # and keeping millions of keys for it would hold the test up.
            paste_into(pane, keys)
            wait_for(lambda: pane.bells() >= 1000, "the paste to be read", lambda: "%d bells" % pane.bells())
            check(not pane.has("status"), "the program ended before the signal")
            pid = pane.program_pid()
            os.kill(pid, signal_number)
            sent = time.monotonic()
            bells_then = pane.bells()
            try:
                wait_until(lambda: process_state(pid) is None, "the end by the signal",
                           seconds=PENDING_SIGNAL_DEADLINE_SECONDS)
            except TestFailure as failure:
                raise TestFailure("%s; %s" % (failure, late_end(pane, pid, sent, bells_then)))
            took = time.monotonic() - sent
            keys_read = pane.bells()
            wait_until(lambda: pane.has("status"), "the status", seconds=PENDING_STATUS_SECONDS)
            check_ended(pane, 128 + signal_number)
            check(keys_read < PENDING_KEY_COUNT - 255,
                  "every queued key was read before the end: %d bells" % keys_read)
            check(not os.path.exists(pane.path("zek-pid")), "ZEK.EXE ran after the signal")
            print("ended %.3f s after the signal, %d keys read" % (took, keys_read))
    # A million keys pasted and a second to end in: two such floods at once
    # starve each other's tmux server of the time it needs to take them in,
    # so they take turns.
    case.resource_lock = "paste_flood"
    return case


def output_stalled_case(signal_number):
    """An ending signal while the terminal has stopped reading the output (a
    pseudo-terminal whose other side reads nothing more): the process ends by
    the signal within a second all the same, and the modes come back without
    waiting for the output to drain."""
    def case(tmux, program, headless, settings):
        controller, terminal = pty.openpty()
        try:
            fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            modes = termios.tcgetattr(terminal)
            process = subprocess.Popen([program.path], stdin=terminal, stdout=terminal,
                                       stderr=subprocess.DEVNULL, start_new_session=True,
                                       env=dict(os.environ, TERM="tmux-256color"))
            try:
                os.set_blocking(controller, False)
                shown = b""
                deadline = time.monotonic() + WAIT_SECONDS
                while program.name_prompt.strip().encode() not in shown:
                    check(time.monotonic() < deadline, "no name prompt in %r" % shown[-200:])
                    select.select([controller], [], [], 0.1)
                    try:
                        shown += os.read(controller, 65536)
                    except BlockingIOError:
                        pass
                # From here on nothing is read: keys go in until the program,
                # stuck on its output, takes no more of them.
                last_taken = time.monotonic()
                while time.monotonic() - last_taken < 0.5:
                    check(time.monotonic() < deadline + WAIT_SECONDS, "the output never stalled")
                    try:
                        os.write(controller, b"a" * 64)
                        last_taken = time.monotonic()
                    except BlockingIOError:
                        time.sleep(0.01)
                check(process.poll() is None, "the program ended before the signal")
                process.send_signal(signal_number)
                sent = time.monotonic()
                try:
                    status = process.wait(timeout=SIGNAL_DEADLINE_SECONDS)
                except subprocess.TimeoutExpired:
                    raise TestFailure("still running %.1f s after the signal" % SIGNAL_DEADLINE_SECONDS)
                check(status == -signal_number, "ended with %d, want by signal %d" % (status, signal_number))
                check(termios.tcgetattr(terminal) == modes, "the terminal's modes were not restored")
                print("ended %.3f s after the signal" % (time.monotonic() - sent))
            finally:
                if process.poll() is None:
                    process.kill()
                    process.wait()
        finally:
            os.close(controller)
            os.close(terminal)
    return case


def stop_case(how, where, term="tmux-256color", look=look_16_colours, blank_by_background=False):
    """Job control in a shell that has it: the program stopped by SIGTSTP, by
    Ctrl+Z, or by SIGSTOP (which it cannot catch), then continued by fg. Keys
    typed ahead of the stop are kept; after the continue the page is the
    model's again, cell for cell, and an answer completes (so the program's
    modes are back, whatever the shell left). Under TERM=linux curses reads
    Ctrl+Z as the entry's suspend key, which stops the program all the same."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, name="%s-stop" % program.kind,
                      jobs=True) as pane:
            driver = Driver(pane, program, headless, look, blank_by_background)
            if where == "prompt":
                driver.start()
            else:
                reach_question(driver, program.to_question)
                driver.wait_for_model()
            pid = pane.program_pid()
            if where == "prompt" and how == "ctrl-z":
                pane.send("J", "O", "C-z", "H")  # H is still queued when Ctrl+Z is read
                driver._sent([[ord("J")], [ord("O")], [ord("H")]])
            elif where == "prompt":
                driver.type("JOH")
            if how == "ctrl-z" and where == "question":
                pane.send("C-z")
            elif how == "sigtstp":
                os.kill(pid, signal.SIGTSTP)
            elif how == "sigstop":
                if where == "prompt":
                    driver.wait_for_model()
                os.kill(pid, signal.SIGSTOP)
            wait_until(lambda: "T" in (process_state(pid) or ""), "the program to stop")
            pane.wait_for_screen("Stopped")
            if how != "sigstop":  # a stop it can catch leaves the terminal as at the end
                check(pane.cursor()[2], "the cursor is hidden while the program is stopped")
            if how == "sigstop":
                pane.send("-l", "stty sane; fg")  # the modes the program set are gone
            else:
                pane.send("-l", "fg")
            pane.send("Enter")
            driver.waited = True
            driver.wait_for_model()
            finish_wait(driver, where, "N")
    return case


# How a program ends after a stop at the name prompt and fg: the keys or the
# signal that end it, and what the shell then shows.
STOP_ENDS = ["quiet", "break", "report", "hand-off", "sigterm", "sighup", "sigint", "sigquit",
             "signal-while-stopped"]
MENU_EXIT_SCRIPT = "#!/bin/sh\nexit 0\n"


def stop_then_end_case(end, term, look=look_16_colours, blank_by_background=False):
    """Stopped by Ctrl+Z at the name prompt and continued by fg, the program
    ends as it would without the stop: on the normal screen, the last page
    kept, the shell's prompt below it, the modes restored. Killed while
    stopped, it ends by the signal and leaves the screen to the shell."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, name="%s-stop-end" % program.kind, jobs=True) as pane:
            if end == "hand-off":
                write_file(pane.path("ZEK.EXE"), MENU_EXIT_SCRIPT, 0o755)
            driver = Driver(pane, program, headless, look, blank_by_background)
            driver.start()
            driver.type("JO")
            driver.wait_for_model()
            pid = pane.program_pid()
            pane.send("C-z")
            wait_until(lambda: "T" in (process_state(pid) or ""), "the program to stop")
            pane.wait_for_screen("Stopped")
            if end == "signal-while-stopped":
                page, _ = driver.model()
                end_row = page.cursor[0]
                os.kill(pid, signal.SIGTERM)
                os.kill(pid, signal.SIGCONT)
                wait_until(lambda: process_state(pid) is None, "the end by the signal")
                pane.send("Enter")  # the shell reports the job at its next prompt
                pane.wait_for_screen("Terminated")
                check(not pane.alternate_screen(), "the end left the alternate screen on")
                check_page_rows(driver, page, range(1, end_row + 1))
                pane.send("-l", "stty -g > stty-after")
                pane.send("Enter")
                wait_until(lambda: pane.has("stty-after") and pane.stty_restored(), "the modes as before")
                return
            pane.send("-l", "fg")
            pane.send("Enter")
            driver.waited = True
            driver.wait_for_model()
            check(not pane.alternate_screen(), "the continue entered the alternate screen")
            status, shell_line = end_after_stop(driver, end)
            check_ended(pane, status)
            check(not pane.alternate_screen(), "the end left the alternate screen on")
            check_prompt(driver, hand_off=end == "hand-off", shell_line=shell_line)
    return case


def stop_at_notice_case(tmux, program, headless, settings):
    """Stopped by Ctrl+Z while the too-small window's notice shows, and
    continued by fg: the notice again; at 80x25 the title screen, and
    Ctrl+C then ends the program on the normal screen, the prompt below."""
    with TmuxPane(tmux, program.path, "tmux-256color", width=80, height=24,
                  name="%s-stop-notice" % program.kind, jobs=True) as pane:
        driver = Driver(pane, program, headless)
        pane.start()
        pane.wait_for_notice(80, 24)
        pid = pane.program_pid()
        pane.send("C-z")
        wait_until(lambda: "T" in (process_state(pid) or ""), "the program to stop")
        pane.wait_for_screen("Stopped")
        pane.send("-l", "fg")
        pane.send("Enter")
        pane.wait_for_notice(80, 24)
        pane.resize(COLUMNS, ROWS)
        wait_for_title(pane, program, settings, look_16_colours)
        driver.waited = True
        driver.press("C-c")
        check_ended(pane, 0)
        check(not pane.alternate_screen(), "the end left the alternate screen on")
        check_prompt(driver)


@only_for("talmeris")
def case_stop_during_chart(tmux, program, headless, settings):
    """Ctrl+Z typed while the month is charted stops talmeris between two
    days; after fg the chart is finished as if no stop had come, and the end
    leaves it on the normal screen, the prompt below."""
    check(program is TALMERIS, "only talmeris draws a chart")
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-stop-chart" % program.kind,
                  jobs=True) as pane:
        driver = Driver(pane, program, headless)
        type_up_to_chart(driver, program)
        # Ctrl+Z typed ahead: the chart's first look at the keys finds it. It
        # stops the program and is no key, so the model gets the Enter alone.
        pane.send("Enter", "C-z")
        driver._sent([MODEL_KEYS["Enter"]])
        pane.wait_for_screen("Stopped")
        pane.send("-l", "fg")
        pane.send("Enter")
        wait_for_question(driver)
        driver.wait_for_model()
        driver.press("C-c")
        check_ended(pane, 0)
        check(not pane.alternate_screen(), "the end left the alternate screen on")
        check_prompt(driver)


# Right arrows split in two, and the time between them: long enough for the
# chart to take each on its own, short enough for all to come while it draws.
SPLIT_KEYS = 6
SPLIT_KEY_SPACING_SECONDS = 0.06


@only_for("talmeris")
def case_split_key_during_chart(tmux, program, headless, settings):
    """A key whose bytes come apart while the month is charted, as on a slow
    line: with each write of talmeris slowed by 10 ms the chart takes about
    1.5 s, and Esc, then "[C" 10 ms later, typed again and again while it
    draws, is a Right arrow each time, which the chart passes over. The chart is
    drawn whole, as with no key, and no bell rings. (Taken as a lone Esc, the
    first would stop the drawing, and its "[C" ring two bells at the
    question.)"""
    check(program is TALMERIS, "only talmeris draws a chart")
    shim = os.environ.get("SUITE_SLOW_WRITES", "")
    check(os.path.exists(shim), "no slow_writes library (SUITE_SLOW_WRITES): %r" % shim)
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-split-key" % program.kind,
                  environment={"LD_PRELOAD": shim}) as pane:
        driver = Driver(pane, program, headless)
        type_up_to_chart(driver, program)
        driver.press("Enter")
        chart_rows = [r for r in range(4, 23) if r not in (12, 14)]  # not the dash lines

        def first_day_drawn():
            return ("BIORHYTHM" in pane.text(1)
                    and any(pane.text(r)[4:65:2].strip() for r in chart_rows))  # the days' columns
        wait_for(first_day_drawn, "the chart's first day", lambda: pane.screen_text())
        # A poll of the chart falls between the two halves now and then.
        sent = 0
        while sent < SPLIT_KEYS and program.question.strip() not in pane.text(ROWS):
            pane.tmux("send-keys", "-H", "1b")
            time.sleep(0.01)
            pane.tmux("send-keys", "-H", "5b", "43")
            sent += 1
            time.sleep(SPLIT_KEY_SPACING_SECONDS)
        wait_for_question(driver)
        driver.wait_for_model()
        check(pane.bells() == 0, "bells: %d" % pane.bells())
        check(sent >= SPLIT_KEYS // 2, "only %d split keys came while the chart was drawn" % sent)


# The chart's rows that hold marks (not the dash lines); day d's marks stand
# in column 5 + 2d.
CHART_ROWS = [r for r in range(4, 23) if r not in (12, 14)]


def days_marked(pane):
    """The days of the chart on the pane that hold a mark; none before the chart."""
    if "BIORHYTHM" not in pane.text(1):
        return []
    rows = [pane.text(r).ljust(COLUMNS) for r in CHART_ROWS]
    return [day for day in range(1, 32) if any(row[5 + 2 * day - 1].strip() for row in rows)]


def keys_ahead_of_chart_case(keys, marked):
    """Keys sent in one write with the month's Enter, as a quick hand types
    them: the chart's first poll meets them. Esc leaves the frame without a
    mark; letters are taken one a day and dropped, and the chart is whole.
    No key is left for the closing question, so no bell rings."""
    @only_for("talmeris")
    def case(tmux, program, headless, settings):
        check(program is TALMERIS, "only talmeris draws a chart")
        with TmuxPane(tmux, program.path, "tmux-256color", name="%s-ahead" % program.kind) as pane:
            driver = Driver(pane, program, headless)
            type_up_to_chart(driver, program)
            pane.send("Enter", *keys)
            driver._sent(model_keys(["Enter"] + keys))
            wait_for_question(driver)
            driver.wait_for_model()
            days = days_marked(pane)
            # The person's birth month: the chart runs from the birth day 10 to the 31st.
            check(days == (list(range(10, 32)) if marked else []), "days with marks: %s" % days)
            check(pane.bells() == 0, "bells: %d" % pane.bells())
    return case


@only_for("talmeris")
def case_escape_during_chart(tmux, program, headless, settings):
    """Esc pressed by hand while a slow chart is drawn (each write of talmeris
    slowed by 10 ms) stops it at the next day or so: what is drawn stays,
    the closing question comes at once, and no bell rings."""
    check(program is TALMERIS, "only talmeris draws a chart")
    shim = os.environ.get("SUITE_SLOW_WRITES", "")
    check(os.path.exists(shim), "no slow_writes library (SUITE_SLOW_WRITES): %r" % shim)
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-escape-chart" % program.kind,
                  environment={"LD_PRELOAD": shim}) as pane:
        driver = Driver(pane, program, headless)
        type_up_to_chart(driver, program)
        driver.press("Enter")
        wait_for(lambda: len(days_marked(pane)) >= 3, "the chart's third day", pane.screen_text)
        before = len(days_marked(pane))
        pane.send("Escape")
        wait_for_question(driver)
        days = days_marked(pane)
        check(days == list(range(10, 10 + len(days))),
              "days with marks: %s\n%s" % (days, pane.screen_text()))
        # A day takes about 50 ms to draw, the Esc's delay 25 ms.
        check(before <= len(days) <= min(before + 4, 21),
              "%d days drawn when Esc was pressed, %d at the question\n%s"
              % (before, len(days), pane.screen_text()))
        check(pane.bells() == 0, "bells: %d" % pane.bells())


def end_after_stop(driver, end):
    """Ends the program waiting at the name prompt with "JO" typed; the
    status it ends with and the line the shell reports it by, if any."""
    pane = driver.pane
    if end in ("quiet", "hand-off"):
        driver.press("Escape")
        driver.press("Enter")
        return 0, None
    if end == "break":
        driver.press("C-c")
        return 0, None
    if end == "report":
        driver.answer("HN")
        driver.answer("40000%")
        if driver.program is QUORVAN:
            driver.wait_for_text(2, "ERROR # 13 has occured in LINE # 2000 .")
            driver.type("q")
        return 0, None
    number = {"sigterm": signal.SIGTERM, "sighup": signal.SIGHUP, "sigint": signal.SIGINT,
              "sigquit": signal.SIGQUIT}[end]
    pane.signal_program(number)
    words = {signal.SIGTERM: "Terminated", signal.SIGHUP: "Hangup", signal.SIGQUIT: "Quit",
             signal.SIGINT: ""}
    return 128 + number, words[number]


def check_page_rows(driver, page, rows):
    """The pane shows the page's rows, cell for cell."""
    def differences():
        grid = driver.pane.view() if driver.blank_by_background else driver.pane.capture()
        return page_differences(grid, page, driver.look, rows, driver.blank_by_background)
    wait_for(lambda: not differences(), "the page's rows %s" % list(rows),
             lambda: "%s\n%s" % (differences()[:5], driver.pane.screen_text()))


# Sizes a terminal may report, set on the pane's terminal directly (tmux
# itself stops at 10000): each must leave the program running, in a few MB.
HUGE_SIZES = [(32768, 80), (65535, 65535), (1, 65535), (0, 0), (32768, 32768)]
GROWTH_LIMIT_KB = 4096


def case_huge_window(tmux, program, headless, settings):
    """Huge and empty window sizes at a prompt: no crash, little memory, keys
    keep working (the bell for a key at the notice); back at 80x25 the page
    is exact, an answer completes, and the modes are restored at the end."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-huge" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        driver.type("JO")
        driver.wait_for_model()
        pid = pane.program_pid()
        memory_before = resident_kb(pid)
        most = 0
        with open(pane.value("#{pane_tty}"), "wb", buffering=0) as tty:
            known = (ROWS, COLUMNS)
            for height, width in HUGE_SIZES:
                fcntl.ioctl(tty, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))
                known = (height or known[0], width or known[1])  # 0 keeps the size known
                # The resize taken first: a key typed before it would wait for the page.
                if known[0] >= ROWS and known[1] >= COLUMNS:
                    pane.wait_for_text(program.name_prompt_row, program.name_prompt)
                else:
                    pane.wait_for_text(1, window_notice(known[1], known[0])[0])
                bells = pane.bells()
                pane.send("F12")  # a key without a meaning: one bell, page or notice
                wait_for_bells(pane, bells + 1)
                check(process_state(pid) is not None, "the program ended at %dx%d" % (width, height))
                grown = resident_kb(pid) - memory_before
                most = max(most, grown)
                check(grown < GROWTH_LIMIT_KB, "%d KB more at %dx%d" % (grown, width, height))
            fcntl.ioctl(tty, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        print("resident memory %d KB, at most %d KB more at the sizes tried" % (memory_before, most))
        driver.wait_for_model()
        driver.answer("HN")
        driver.wait_for_text(*program.after_name)
        driver.wait_for_model()
        pane.send("C-c")
        check_ended(pane, 0)


def resident_kb(pid):
    result = subprocess.run(["ps", "-o", "rss=", "-p", str(pid)], capture_output=True, text=True)
    return int(result.stdout.strip() or 0)


def make_socket(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as listener:
        listener.bind(path)


# The menu file's shapes: how to make ZEK.EXE, and how the program ends on
# an empty name: the exit status of the hand-off with what it says on
# stderr, or "report" (the model's error report) or "quiet" (a blank end).
MENU_FILES = {
    "script": (lambda path: write_file(path, "#!/bin/sh\nexit 5\n", 0o755), (5, "")),
    "not-executable": (lambda path: write_file(path, "#!/bin/sh\nexit 5\n", 0o644),
                       (126, "cannot start ./ZEK.EXE: Permission denied")),
    "empty": (lambda path: write_file(path, "", 0o755), (126, "cannot start ./ZEK.EXE: Exec format error")),
    "directory": (os.mkdir, "report"),
    "socket": (make_socket, "report"),
    "fifo": (os.mkfifo, "report"),
    "dangling-symlink": (lambda path: os.symlink("NOWHERE.EXE", path), "quiet"),
    "symlink-loop": (lambda path: os.symlink("ZEK.EXE", path), "report"),
}


def write_file(path, text, mode):
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, mode)


def menu_file_case(shape):
    """An empty name with ZEK.EXE in one of its shapes: never a hang; only a
    regular file is started, a failed start says why and ends with 126."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, "tmux-256color", name="%s-menu" % program.kind) as pane:
            make, end = MENU_FILES[shape]
            make(pane.path("ZEK.EXE"))
            driver = Driver(pane, program, headless)
            driver.start()
            driver.press("Enter")
            if isinstance(end, tuple):
                status, message = end
                check_ended(pane, status)
                stderr = pane.read("stderr.txt").decode()
                check(stderr == ("%s: %s\n" % (program.kind, message) if message else ""), "stderr: %r" % stderr)
                ending = driver.wait_for_model(cursor=False)
                check(ending == "replace ./ZEK.EXE", "the model ended by %s" % ending)
                return
            ending = driver.wait_for_model(cursor=False)
            if program is QUORVAN and end == "report":
                driver.type("q")  # the report waits for a key
                ending = driver.model()[1]
            check_ended(pane, 0)
            check_no_stderr(pane)
            check(ending == "exit 0", "the model ended by %s" % ending)
            first_row = pane.text(2 if program is QUORVAN else 1)
            check((" 75 " in first_row) == (end == "report"), "the end shows %r" % first_row)
    return case


def case_idle_cpu(tmux, program, headless, settings):
    """No processor time while the program waits: at a prompt and at the
    closing question, which behaves as if it polled."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-idle" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        check_idle(pane, "at the name prompt")
        driver.answers(program.to_question)
        wait_for_question(driver)
        check_idle(pane, "at the closing question")


def starts_80x24_case(term, look, blank_by_background=False):
    """Started in the usual 80x24 window: the notice; an Enter typed at it
    sounds the bell and is dropped, so the name prompt still waits once the
    window is 80x25; Ctrl+C at the notice then ends with status 0."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, width=80, height=24,
                      name="%s-80x24" % program.kind) as pane:
            pane.start()
            pane.wait_for_notice(80, 24)
            pane.send("Enter")
            wait_for_bells(pane, 1)
            pane.resize(COLUMNS, ROWS)
            driver = Driver(pane, program, headless)
            driver.wait_for_text(program.name_prompt_row, program.name_prompt)
            wait_for_title(pane, program, settings, look, blank_by_background)
            check(not pane.has("status"), "the program ended")
            pane.resize(80, 24)
            pane.wait_for_notice(80, 24)
            pane.send("C-c")
            check_ended(pane, 0)
            check_no_stderr(pane)
    return case


def resize_case(where):
    """Shrunk to 60x20 the window shows only the notice; grown back to 80x25
    it shows exactly what it showed before, and the program carries on."""
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, "tmux-256color", name="%s-resize" % program.kind) as pane:
            driver = Driver(pane, program, headless)
            reach_wait(driver, where)
            before = (pane.capture(), pane.cursor())
            pane.resize(60, 20)
            pane.wait_for_notice(60, 20)
            pane.resize(COLUMNS, ROWS)

            def as_before():
                return same_cells(pane.capture(), before[0]) and pane.cursor() == before[1]
            wait_for(as_before, "the screen as before the resize",
                     lambda: "cursor %s and:\n%s" % (pane.cursor(), pane.screen_text()))
            finish_wait(driver, where, "HN")
            check(pane.bells() == 0, "bells: %d" % pane.bells())
    return case


def same_cells(grid, other):
    return all(a.character == b.character and a.look() == b.look()
               for row, other_row in zip(grid, other) for a, b in zip(row, other_row))


def run_without_terminal(path, stdin):
    result = subprocess.run([path], stdin=stdin, capture_output=True, timeout=10)
    check(result.returncode == 1, "exit status %d, want 1" % result.returncode)
    check(result.stdout == b"", "stdout: %r" % result.stdout[:80])
    message = result.stderr.decode()
    check(message.count("\n") == 1 and message.endswith("\n") and "\x1b" not in message,
          "stderr: %r" % message)


def case_no_terminal(tmux, program, headless, settings):
    """stdin from /dev/null and stdout a pipe: one message, status 1, no
    escape codes; the same with stdin a terminal, whose modes stay."""
    run_without_terminal(program.path, subprocess.DEVNULL)
    controller, terminal = pty.openpty()
    try:
        modes = termios.tcgetattr(terminal)
        run_without_terminal(program.path, terminal)
        check(termios.tcgetattr(terminal) == modes, "the terminal's modes changed")
    finally:
        os.close(controller)
        os.close(terminal)


# Keys beyond the editor's table as tmux sends them, and what each must do
# after "ab" is typed at the name prompt: the editing position it leaves, a
# character it enters, or a bell for a key without a meaning. Shifted cursor
# keys are the plain keys and Ctrl counts before Shift (Ctrl+Shift+Left is
# Ctrl+Left), as on the PC; the keypad in application mode is the
# PC keypad with NumLock off, its Enter the ENTER key. None may arrive as Esc
# (which would erase the line) followed by the rest of its sequence.
ODD_KEYS = [
    ("S-Left", "ab", 1), ("S-Home", "ab", 0), ("S-End", "ab", 2), ("S-Right", "ab ", 3),
    ("S-Up", "bell"), ("S-Down", "bell"), ("C-Up", "bell"), ("C-Down", "bell"), ("M-Up", "bell"),
    ("M-Left", "bell"), ("C-S-Left", "ab", 0), ("C-Home", "bell"), ("C-PPage", "bell"),
    ("S-PPage", "bell"), ("C-IC", "bell"), ("C-DC", "bell"), ("M-End", "bell"),
    ("S-F1", "bell"), ("C-F1", "bell"), ("M-F4", "bell"), ("S-F5", "bell"), ("C-F12", "bell"),
    ("KP7", "ab", 0), ("KP4", "ab", 1), ("KP1", "ab", 2), ("KP6", "ab ", 3), ("KP8", "bell"),
    ("KP2", "bell"), ("KP9", "bell"), ("KP3", "bell"), ("KP5", "bell"),
    ("KP*", "ab*", 3), ("KP+", "ab+", 3), ("KP-", "ab-", 3), ("KP/", "ab/", 3),
]


def odd_keys_case(term):
    def case(tmux, program, headless, settings):
        with TmuxPane(tmux, program.path, term, name="%s-odd" % program.kind) as pane:
            driver = Driver(pane, program, headless)
            driver.start()
            row, first = program.name_prompt_row, program.answer_column
            bells = 0
            for key, *effect in ODD_KEYS:
                pane.send("-l", "ab")
                pane.send(key)
                if effect == ["bell"]:
                    bells += 1
                    line, position = "ab", 2
                else:
                    line, position = effect

                def shown():
                    return pane.text(row)[first - 1:].rstrip(), pane.cursor()[1] - first, pane.bells()
                wait_for(lambda: shown() == (line.rstrip(), position, bells),
                         "%r, the editing position %d and %d bells after %s" % (line, position, bells, key),
                         lambda: "%r, position %d and %d bells" % shown())
                pane.send("C-u")  # erases the line
                wait_for(lambda: shown()[:2] == ("", 0), "an empty line", lambda: "%r" % (shown(),))
            pane.send("-l", "ab")
            pane.send("KPEnter")
            wait_for(lambda: any(pane.text(r).startswith(program.after_name[1]) for r in range(1, ROWS + 1)),
                     "the name taken by the keypad's Enter", lambda: "the pane showing:\n" + pane.screen_text())
    return case


PASTE_LENGTH = 10000
LINE_LIMIT = 255


def case_paste(tmux, program, headless, settings):
    """A paste of 10,000 characters into the name prompt: the line holds 255,
    every character beyond beeps, and the program carries on."""
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-paste" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        text = "".join(chr(32 + i % 95) for i in range(PASTE_LENGTH))
        driver.paste(text)
        wait_for_bells(pane, PASTE_LENGTH - LINE_LIMIT)
        driver.wait_for_model()
        first_row = program.name_prompt_row
        shown = pane.text(first_row)[program.answer_column - 1:]
        for r in range(first_row + 1, ROWS):
            shown += pane.text(r)
        check(shown.rstrip() == text[:LINE_LIMIT].rstrip() and shown[LINE_LIMIT:].strip() == "",
              "the line shows %r" % shown.rstrip())
        driver.press("Escape")
        driver.answer("ann lee")
        driver.wait_for_row(program.after_name[1])
        driver.wait_for_model()
        check(pane.bells() == PASTE_LENGTH - LINE_LIMIT, "bells: %d" % pane.bells())


RANDOM_SEED = 20261220
RANDOM_BATCHES = 60
RANDOM_ANSWERS = ["ann lee", "1950", "mar", "10", "1990", "jul", "4", "y", "n", "Y", "x", "29", "feb",
                  "1951", "2087", "dec", "25", "40", "1878", "2200", "sep", "31"]


def send_random_batch(driver, generator, editing_keys, escape_share=0.15, answer_share=0.45):
    """One batch of seeded random input through a driver of the pane or of the
    browser: a lone Escape, a whole answer, or up to 12 editing keys and
    printable characters, perhaps ended by Enter."""
    roll = generator.random()
    if roll < escape_share:
        driver.press("Escape")  # alone, so that it cannot join the keys after it
    elif roll < escape_share + answer_share:
        driver.answer(generator.choice(RANDOM_ANSWERS))
    else:
        for _ in range(generator.randint(1, 12)):
            if generator.random() < 0.5:
                driver.press(generator.choice(editing_keys))
            else:
                driver.type(chr(generator.randint(33, 126)))
        if generator.random() < 0.5:
            driver.press("Enter")


def case_random_keys(tmux, program, headless, settings):
    """Seeded random answers and editing keys, a batch at a time: after each
    batch the pane must show the model's page for the same keys."""
    generator = random.Random(RANDOM_SEED)
    editing_keys = ["BSpace", "C-End", "C-Left", "C-Right", "DC", "Down", "End", "F1", "Home", "IC", "Left",
                    "Right", "Tab", "Up"]
    with TmuxPane(tmux, program.path, "tmux-256color", name="%s-random" % program.kind) as pane:
        driver = Driver(pane, program, headless)
        driver.start()
        for _ in range(RANDOM_BATCHES):
            send_random_batch(driver, generator, editing_keys)
            _, ending = driver.model()
            if ending != "none":  # the keys led to an end, the same here
                check_ended(pane, 0)
                driver.wait_for_model(cursor=False)
                return
            driver.wait_for_model()


CASES = {
    "title-tmux": title_case("tmux-256color", look_16_colours),
    "title-xterm": title_case("xterm-256color", look_16_colours, blank_by_background=True),
    "title-screen": title_case("screen", look_8_colours),
    "page": case_page,
    "editor-keys": case_editor_keys,
    "question": case_question,
    "bells-together": case_bells_together,
    "break": case_break,
    "break-question-tmux": break_at_question_case("tmux-256color", look_16_colours),
    "break-question-xterm": break_at_question_case("xterm-256color", look_16_colours, blank_by_background=True),
    "break-question-screen": break_at_question_case("screen", look_8_colours),
    "break-chart": case_break_chart,
    "error-report": case_error_report,
    "hand-off": case_hand_off,
    "quiet-end": case_quiet_end,
    "sigterm-prompt": signal_case(signal.SIGTERM, "prompt"),
    "sighup-prompt": signal_case(signal.SIGHUP, "prompt"),
    "sigquit-prompt": signal_case(signal.SIGQUIT, "prompt"),
    "sigint-prompt": signal_case(signal.SIGINT, "prompt"),
    "sigterm-question": signal_case(signal.SIGTERM, "question"),
    # The end on row 25 under the other two terminal types: the line feed
    # scrolls there too, and nothing the program drew is lost.
    "sigterm-question-xterm": signal_case(signal.SIGTERM, "question", "xterm-256color", look_16_colours,
                                          blank_by_background=True),
    "sigterm-question-screen": signal_case(signal.SIGTERM, "question", "screen", look_8_colours),
    "sighup-question": signal_case(signal.SIGHUP, "question"),
    "sigquit-question": signal_case(signal.SIGQUIT, "question"),
    "sigint-question": signal_case(signal.SIGINT, "question"),
    "pending-refused-sigterm": pending_case("refused", signal.SIGTERM),
    "pending-refused-sighup": pending_case("refused", signal.SIGHUP),
    "pending-empty-name-sigterm": pending_case("empty-name", signal.SIGTERM),
    "pending-empty-name-sighup": pending_case("empty-name", signal.SIGHUP),
    "pending-ctrl-c-sigterm": pending_case("ctrl-c", signal.SIGTERM),
    "pending-ctrl-c-sighup": pending_case("ctrl-c", signal.SIGHUP),
    "pending-output-sigterm": output_stalled_case(signal.SIGTERM),
    "pending-output-sighup": output_stalled_case(signal.SIGHUP),
    "stop-sigtstp-prompt": stop_case("sigtstp", "prompt"),
    "stop-sigtstp-question": stop_case("sigtstp", "question"),
    "stop-sigstop-prompt": stop_case("sigstop", "prompt"),
    "stop-sigstop-question": stop_case("sigstop", "question"),
    "stop-ctrl-z-prompt": stop_case("ctrl-z", "prompt"),
    "stop-ctrl-z-question": stop_case("ctrl-z", "question"),
    "stop-at-notice": stop_at_notice_case,
    "stop-during-chart": case_stop_during_chart,
    "split-key-during-chart": case_split_key_during_chart,
    "escape-ahead-of-chart": keys_ahead_of_chart_case(["Escape"], marked=False),
    "letters-ahead-of-chart": keys_ahead_of_chart_case(["x", "x", "x"], marked=True),
    "escape-during-chart": case_escape_during_chart,
    "stop-ctrl-z-prompt-linux": stop_case("ctrl-z", "prompt", "linux", look_8_colours, True),
    "stop-ctrl-z-question-linux": stop_case("ctrl-z", "question", "linux", look_8_colours, True),
    **{"stop-then-%s-%s" % (end, name): stop_then_end_case(end, term, look, by_background)
       for end in STOP_ENDS
       for name, term, look, by_background in [("tmux", "tmux-256color", look_16_colours, False),
                                                ("xterm", "xterm-256color", look_16_colours, True),
                                                ("screen", "screen", look_8_colours, False)]},
    "menu-file-script": menu_file_case("script"),
    "menu-file-not-executable": menu_file_case("not-executable"),
    "menu-file-empty": menu_file_case("empty"),
    "menu-file-directory": menu_file_case("directory"),
    "menu-file-socket": menu_file_case("socket"),
    "menu-file-fifo": menu_file_case("fifo"),
    "menu-file-dangling-symlink": menu_file_case("dangling-symlink"),
    "menu-file-symlink-loop": menu_file_case("symlink-loop"),
    "huge-window": case_huge_window,
    "starts-80x24-tmux": starts_80x24_case("tmux-256color", look_16_colours),
    "starts-80x24-xterm": starts_80x24_case("xterm-256color", look_16_colours, blank_by_background=True),
    "starts-80x24-screen": starts_80x24_case("screen", look_8_colours),
    "idle-cpu": case_idle_cpu,
    "resize-prompt": resize_case("prompt"),
    "resize-page": resize_case("page"),
    "no-terminal": case_no_terminal,
    "paste": case_paste,
    "odd-keys-tmux": odd_keys_case("tmux-256color"),
    "odd-keys-xterm": odd_keys_case("xterm-256color"),
    "odd-keys-screen": odd_keys_case("screen"),
    "random-keys": case_random_keys,
    "cursor-shapes-tmux": cursor_shapes_case("tmux-256color", styled=True),
    "cursor-shapes-xterm": cursor_shapes_case("xterm-256color", styled=True),
    # No Ss in kitty's entry: taken by its name.
    "cursor-shapes-kitty": cursor_shapes_case("xterm-kitty", styled=True),
    "cursor-shapes-kitty-break": cursor_shapes_case("xterm-kitty", styled=True, end="C-c"),
    "cursor-shapes-screen": cursor_shapes_case("screen", styled=False),
    "foreign-keys-tmux": foreign_keys_case("tmux-256color"),
    "foreign-keys-xterm": foreign_keys_case("xterm-256color"),
    "foreign-keys-screen": foreign_keys_case("screen"),
    "command-line-tmux": command_line_case("tmux-256color"),
    "command-line-xterm": command_line_case("xterm-256color"),
    "command-line-screen": command_line_case("screen"),
}


def case_arguments(arguments):
    """TMUX PROGRAM HEADLESS_SCREEN VERSION UPDATED NOTICE CASE: the case
    reported by program and name, called with tmux, the program, the model
    and the title screen's settings."""
    path = os.path.abspath(arguments[2])
    kind = os.path.basename(path)
    if kind not in PROGRAMS:
        raise UsageError("not quorvan or talmeris: %s" % path)
    program = PROGRAMS[kind]
    program.path = path
    settings = ("Version " + arguments[4], "Last Updated  " + arguments[5], arguments[6])
    return ("%s %s" % (kind, arguments[7]),
            (arguments[1], program, os.path.abspath(arguments[3]), settings))


def main(arguments):
    return run_cases(CASES, arguments, __doc__, count=8, prepare=case_arguments)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
