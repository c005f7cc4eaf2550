#!/usr/bin/env python3
"""The Windows edition of quorvan and talmeris in a console under wine: wine
runs the .exe in a pane of a private tmux server (80x25, TERM=xterm-256color),
whose terminal wine makes the program's console. Keys go in through
send-keys, the screen comes out through capture-pane, and every screen is
compared with the golden pages or with the native build's screen model for
the same keys, as in programs_e2e.py.

wine writes colour 7 and background 0 as the terminal's default colours, so
the pages are compared with those two as defaults (look_console). It reads
Home and End only as ESC [ H and ESC [ F (keys.py), and it leaves the
terminal's signal keys on: Ctrl+C reaches the program as the console's
Ctrl+C event, and as SIGINT the wrapper beside it, which lives on.

Usage: windows_e2e.py TMUX WINE PROGRAM HEADLESS_SCREEN MENU_STAND_IN VERSION UPDATED NOTICE CASE
       windows_e2e.py list [quorvan|talmeris]
PROGRAM is talmeris.exe or quorvan.exe; MENU_STAND_IN the program the
hand-off case starts as ZEK.EXE; VERSION, UPDATED and NOTICE the build's
settings shown on the title screen.
"""

import os
import shutil
import subprocess
import sys
import time

from keys import KEYS
from programs_e2e import (EDITOR_BELLS, EDITOR_STEPS, PROGRAMS, QUORVAN, Driver, break_at_question,
                          check_broken_off, check_prompt, refusals_then_yes, refusals_together, title_page,
                          wait_for, wait_for_bells, wait_for_question)
from tmux_pane import (PC_TO_ANSI, ROWS, Page, TmuxPane, UsageError, check, check_ended, check_no_stderr,
                       load_page, page_differences, run_cases, wait_until)

HERE = os.path.dirname(os.path.abspath(__file__))
TERM = "xterm-256color"
WORKED_EXAMPLES = {
    "talmeris": os.path.join(HERE, "..", "monthchart", "worked_example.page"),
    "quorvan": os.path.join(HERE, "..", "singleday", "worked_example.page"),
}
# The worked examples' answers, and the closing question's row 25 there.
WORKED_ANSWERS = {
    "talmeris": ["John Doe", "1950", "MAR", "10", "1950", "MAR"],
    "quorvan": ["john doe", "1950", "mar", "10", "1990", "MARCH", "10"],
}
# The console modes a cooked console has, which the program must leave as it found them.
COOKED_INPUT = 0x1 | 0x2 | 0x4  # ENABLE_PROCESSED_INPUT, ENABLE_LINE_INPUT, ENABLE_ECHO_INPUT
MENU_STATUS = 7  # menu_stand_in's exit status


def look_console(fg, bg):
    """tmux's (fg, bg, bold, reverse) of a PC colour pair as wine writes it,
    in 16 colours, once ConsolePane has taken foreground 7 and background 0
    for the defaults."""
    return (None if fg == 7 else PC_TO_ANSI[fg & 7] + (fg & 8), None if bg == 0 else PC_TO_ANSI[bg],
            False, False)


class ConsolePane(TmuxPane):
    """A pane whose cells are read with foreground 7 and background 0 as the
    terminal's defaults: wine sends them as the defaults mostly, but not
    always (background 0 after a cell on 7, for one)."""

    def capture(self):
        grid = TmuxPane.capture(self)
        for row in grid:
            for cell in row:
                if cell.fg == PC_TO_ANSI[7]:
                    cell.fg = None
                if cell.bg == PC_TO_ANSI[0]:
                    cell.bg = None
        return grid


class Windows:
    """The build under test: wine, the program's .exe, the model."""

    def __init__(self, tmux, wine, exe, headless, menu, program, settings):
        self.tmux = tmux
        self.wine = wine
        self.exe = exe
        self.headless = headless
        self.menu = menu
        self.program = program
        self.settings = settings

    def pane(self, name, width=80, height=ROWS, prompt=False):
        return ConsolePane(self.tmux, self.wine, TERM, width, height, name="win-%s-%s" % (self.program.kind, name),
                        arguments=[self.exe], environment={"WINEDEBUG": "-all"}, prompt=prompt,
                        outlives_interrupt=True)

    def driver(self, pane):
        return ConsoleDriver(pane, self.program, self.headless)


# wine's console now and then loses a key typed within moments of the first
# screen (about 1 in 12 starts here, on a key typed as the prompt shows): the
# cases give it this long first, as a user's reaction takes anyway.
FIRST_KEY_DELAY_SECONDS = 0.3


class ConsoleDriver(Driver):
    """The programs_e2e driver, sending each key in the form wine reads."""

    # A start of wine beside a dozen others (CI runs the cases side by side)
    # once took more than the usual 10 s to show the first screen.
    first_screen_seconds = 30.0

    def __init__(self, pane, program, headless):
        Driver.__init__(self, pane, program, headless, look=look_console)

    def start(self):
        Driver.start(self)
        time.sleep(FIRST_KEY_DELAY_SECONDS)

    def press(self, *names):
        for name in names:
            wine_bytes = KEYS[name].wine_bytes
            if wine_bytes:
                self.pane.send("-H", *wine_bytes.split())
                self._sent([KEYS[name].model])
            else:
                Driver.press(self, name)


def wait_for_page(pane, page, what):
    last = []

    def shows():
        last[:] = [page_differences(pane.capture(), page, look_console)]
        return not last[0]
    wait_for(shows, what, lambda: "%d differences, first: %s\n%s"
             % (len(last[0]), last[0][:5], pane.screen_text()))


# --- cases -----------------------------------------------------------------------


def case_title(build):
    """The title screen with the cursor at the name prompt, no bell."""
    with build.pane("title") as pane:
        driver = build.driver(pane)
        driver.start()
        page = title_page(build.program, build.settings)
        wait_for_page(pane, page, "the title screen")
        check(pane.cursor() == page.cursor, "cursor at %s, want %s" % (pane.cursor(), page.cursor))
        check(pane.bells() == 0, "bells: %d" % pane.bells())


def case_worked_example(build):
    """The worked example cell for cell, the cursor hidden at the closing
    question, one bell for a key it refuses; N back to the title screen, and
    an empty name then ends quietly on a blank screen with status 0."""
    kind = build.program.kind
    with build.pane("worked", prompt=True) as pane:
        driver = build.driver(pane)
        driver.start()
        driver.answers(WORKED_ANSWERS[kind])
        wait_for_question(driver)
        golden = load_page(WORKED_EXAMPLES[kind])
        wait_for_page(pane, golden, "the worked example")
        check(pane.cursor()[2] is False, "the cursor shows at the closing question")
        check(pane.bells() == 0, "bells before the question: %d" % pane.bells())
        driver.type("x")
        wait_for_bells(pane, 1)
        wait_for_page(pane, golden, "the worked example after the refused key")
        driver.type("n")
        driver.wait_for_text(build.program.name_prompt_row, build.program.name_prompt)
        driver.wait_for_model()
        driver.press("Enter")
        check_ended(pane, 0)
        check_no_stderr(pane)
        blank = [r for r in range(1, ROWS + 1) if r != 2]  # the shell's prompt is on row 2
        wait_for(lambda: not page_differences(pane.capture(), Page(7, 0), look_console, blank),
                 "a blank screen in 7 on 0", pane.screen_text)
        ending = check_prompt(driver)
        check(ending == "exit 0", "the model ended by %s" % ending)
        check(pane.bells() == 1, "bells: %d" % pane.bells())


def case_editor_keys(build):
    """The line editor's keys at the name prompt, Home and End among them,
    against the model; Up and Down, which mean nothing there, one bell each."""
    with build.pane("editor") as pane:
        driver = build.driver(pane)
        driver.start()
        for keys, line, _, _ in EDITOR_STEPS:
            for key in keys:
                if isinstance(key, tuple):
                    driver.type(key[1])
                else:
                    driver.press(key)
            row = build.program.name_prompt_row
            driver.wait_for_text(row, (build.program.name_prompt + line).ljust(80)[:80])
        driver.wait_for_model()
        wait_for_bells(pane, EDITOR_BELLS)


def case_question(build):
    """The closing question refuses other keys with one bell each; y asks
    again for the same person, N goes back to the title screen, an empty
    name ends with status 0."""
    program = build.program
    with build.pane("question") as pane:
        driver = build.driver(pane)
        refusals_then_yes(driver, pane, program)
        if program is QUORVAN:
            driver.wait_for_text(7, "                        BIRTH DATE = MARCH 10, 1950")
            driver.answers(["2026", "jul", "4"])
        else:
            driver.wait_for_text(4, "WHAT YEAR DO YOU WANT BIORHYTHM FOR")
            driver.answers(["2026", "jul"])
        wait_for_question(driver)
        driver.wait_for_model()
        driver.type("N")
        driver.wait_for_text(program.name_prompt_row, program.name_prompt)
        driver.press("Enter")
        check_ended(pane, 0)
        check_no_stderr(pane)
        check(pane.bells() == 4, "bells: %d" % pane.bells())


def case_bells_together(build):
    with build.pane("bells") as pane:
        refusals_together(build.driver(pane), pane, build.program)


case_bells_together.__doc__ = refusals_together.__doc__


def case_break(build):
    """Ctrl+C in the line editor: "*Break*" at the editing position, status
    0, the console's cursor on the row below for the shell."""
    program = build.program
    with build.pane("break", prompt=True) as pane:
        driver = build.driver(pane)
        driver.start()
        driver.answer("ann lee")
        driver.wait_for_text(*program.after_name)
        driver.type("19505")
        driver.press("Left", "Left")
        driver.wait_for_model()
        driver.press("C-c")
        check_broken_off(pane, driver)
        prompt = program.birth_year_prompt
        rows = [r for r in range(1, ROWS + 1) if pane.text(r).startswith(prompt)]
        check(rows and pane.text(rows[-1])[len(prompt):].rstrip() == "195*Break*",
              "no \"195*Break*\" after the prompt:\n" + pane.screen_text())


def case_break_question(build):
    """Ctrl+C at the closing question: "*Break*" after it, status 0, the
    page kept and the shell's prompt below the program's cursor."""
    program = build.program
    with build.pane("break-question", prompt=True) as pane:
        driver = build.driver(pane)
        break_at_question(driver, pane, program)


def case_hand_off(build):
    """With ZEK.EXE here an empty name starts it: "LOADING MENU.... " stays,
    the console's modes are restored before it starts, the program waits for
    it and ends with its status."""
    with build.pane("hand-off", prompt=True) as pane:
        shutil.copy(build.menu, pane.path("ZEK.EXE"))
        driver = build.driver(pane)
        driver.start()
        driver.press("Enter")
        wait_until(lambda: pane.has("zek-pid"), "ZEK.EXE to start")
        command = pane.read("zek-command").decode()
        check("ZEK.EXE" in command.upper() and build.program.kind not in command,
              "ZEK.EXE started as %r" % command)
        mode = int(pane.read("zek-mode"))
        check(mode & COOKED_INPUT == COOKED_INPUT, "console input mode %#x at the hand-off" % mode)
        ending = driver.wait_for_model(cursor=False)
        check(ending == "replace ./ZEK.EXE", "the model ended by %s" % ending)
        check(pane.text(1).rstrip() == "LOADING MENU....", "row 1: %r" % pane.text(1))
        check(not pane.has("status"), "ended before ZEK.EXE did")
        open(pane.path("release"), "w").close()
        check_ended(pane, MENU_STATUS)
        check_no_stderr(pane)


def case_hand_off_refused(build):
    """A ZEK.EXE that is no program: one line on stderr naming it, status
    126, the console restored."""
    with build.pane("hand-off-refused") as pane:
        with open(pane.path("ZEK.EXE"), "w") as f:
            f.write("#!/bin/sh\nexit 5\n")
        driver = build.driver(pane)
        driver.start()
        driver.press("Enter")
        check_ended(pane, 126)
        message = pane.read("stderr.txt").decode()
        prefix = "%s: cannot start ZEK.EXE: " % build.program.kind
        check(message.startswith(prefix) and message.count("\n") == 1 and len(message) > len(prefix) + 1,
              "stderr: %r" % message)


def case_quiet_end(build):
    """Without ZEK.EXE an empty name ends with status 0 and a blank screen
    in colour 7 on 0, the shell's prompt on row 2."""
    with build.pane("quiet", prompt=True) as pane:
        driver = build.driver(pane)
        driver.start()
        driver.type("   ")
        driver.press("Enter")
        check_broken_off(pane, driver)


def case_small_window(build):
    """A console of 60x20 shows the notice instead of the page; a key typed
    at it sounds the bell and is dropped, Ctrl+C ends with status 0."""
    with build.pane("small", width=60, height=20) as pane:
        pane.start()
        pane.wait_for_notice(60, 20)
        time.sleep(FIRST_KEY_DELAY_SECONDS)
        pane.send("x")
        wait_for_bells(pane, 1)
        pane.wait_for_notice(60, 20)
        pane.send("C-c")
        check_ended(pane, 0)
        check_no_stderr(pane)


def case_command_line(build):
    """--version and --help answer on stdout with status 0; an argument the
    program does not take gets a usage line on stderr and status 2."""
    environment = dict(os.environ, WINEDEBUG="-all")
    environment.pop("DISPLAY", None)

    def run(*arguments):
        return subprocess.run([build.wine, build.exe] + list(arguments), capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, env=environment, timeout=60)
    version = run("--version")
    check(version.returncode == 0 and build.settings[0].split()[-1] in version.stdout,
          "--version: %d %r %r" % (version.returncode, version.stdout, version.stderr))
    shown = run("--help")
    check(shown.returncode == 0 and build.program.kind in shown.stdout and "README.txt" in shown.stdout
          and "man " not in shown.stdout, "--help: %d %r" % (shown.returncode, shown.stdout))
    long_lines = [line for line in shown.stdout.splitlines() if len(line) >= 80]
    check(not long_lines, "--help: lines that wrap in an 80-column console: %r" % long_lines)
    asked = run("/?")
    check(asked.returncode == 0 and asked.stdout == shown.stdout,
          "/?: %d %r, want the help" % (asked.returncode, asked.stdout))
    refused = run("--colour")
    check(refused.returncode == 2 and refused.stdout == "" and "--colour" in refused.stderr,
          "--colour: %d %r %r" % (refused.returncode, refused.stdout, refused.stderr))


def case_print(build):
    """--print needs no console: the worked example's page on stdout, as
    text and in colour, and a refused answer's message on stderr, status 2."""
    import print_e2e
    environment = dict(os.environ, WINEDEBUG="-all")
    environment.pop("DISPLAY", None)

    def run(*arguments):
        return subprocess.run([build.wine, build.exe] + list(arguments), capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, env=environment, timeout=60)
    arguments, page = print_e2e.worked_example(build.program.kind)
    printed = run(*arguments)
    check(printed.returncode == 0 and printed.stderr == "",
          "--print: %d %r" % (printed.returncode, printed.stderr))
    print_e2e.check_text_page(printed.stdout, page)
    coloured = run("--color=always", *arguments)
    check(coloured.returncode == 0, "--color=always: %d %r" % (coloured.returncode, coloured.stderr))
    print_e2e.check_colour_page(coloured.stdout, page)
    name = build.program.kind
    refusal = (["2026-02-30"], "FEBRUARY DOES NOT HAVE 30 DAYS !") if name == "quorvan" else \
        (["2026-13"], 'the month "2026-13" names month 13; months are 01 to 12')
    refused = run("--print", "JOHN DOE", "1950-03-10", *refusal[0])
    check((refused.returncode, refused.stdout, refused.stderr) == (2, "", "%s: %s\n" % (name, refusal[1])),
          "refused: %d %r %r" % (refused.returncode, refused.stdout, refused.stderr))


def case_no_console(build):
    """stdin and stdout that are no console: one message, status 1."""
    environment = dict(os.environ, WINEDEBUG="-all")
    environment.pop("DISPLAY", None)
    result = subprocess.run([build.wine, build.exe], capture_output=True, text=True, stdin=subprocess.DEVNULL,
                            env=environment, timeout=60)
    check(result.returncode == 1, "status %d" % result.returncode)
    check(result.stderr.startswith(build.program.kind + ": needs a console") and result.stderr.count("\n") == 1,
          "stderr: %r" % result.stderr)


CASES = {
    "title": case_title,
    "worked-example": case_worked_example,
    "editor-keys": case_editor_keys,
    "question": case_question,
    "bells-together": case_bells_together,
    "break": case_break,
    "break-question": case_break_question,
    "hand-off": case_hand_off,
    "hand-off-refused": case_hand_off_refused,
    "quiet-end": case_quiet_end,
    "small-window": case_small_window,
    "command-line": case_command_line,
    "print": case_print,
    "no-console": case_no_console,
}


def case_arguments(arguments):
    """TMUX WINE PROGRAM HEADLESS_SCREEN MENU_STAND_IN VERSION UPDATED NOTICE
    CASE: the case reported by program and name, called with the build."""
    exe = os.path.abspath(arguments[3])
    kind = os.path.splitext(os.path.basename(exe))[0]
    if kind not in PROGRAMS:
        raise UsageError("not quorvan.exe or talmeris.exe: %s" % exe)
    settings = ("Version " + arguments[6], "Last Updated  " + arguments[7], arguments[8])
    build = Windows(arguments[1], arguments[2], exe, os.path.abspath(arguments[4]), os.path.abspath(arguments[5]),
                    PROGRAMS[kind], settings)
    return "windows %s %s" % (kind, arguments[9]), (build,)


def main(arguments):
    return run_cases(CASES, arguments, __doc__, count=10, prepare=case_arguments)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
