#!/usr/bin/env python3
"""--print from a shell: the built program without a terminal (stdin from
/dev/null, no TERM), its stdout, stderr and exit status; the page compared
with the golden page of the worked example, its text and its colours; colour
by --color and NO_COLOR, stdout a pipe or a pseudo-terminal.

Usage: print_e2e.py PROGRAM CASE   (CASE "list" prints the case names)
"""

import datetime
import os
import pty
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from tmux_pane import TestFailure, check, load_page, only_for, run_cases  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
# The worked examples' answers, and the pages they give (row 25, the
# closing question, is no part of a printed page).
WORKED = {
    "quorvan": (["JOHN DOE", "1950-03-10", "1990-03-10"], "tests/singleday/worked_example.page"),
    "talmeris": (["JOHN DOE", "1950-03-10", "1950-03"], "tests/monthchart/worked_example.page"),
}
SGR = re.compile(r"\x1b\[([0-9;]*)m")
PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
MONTHS = ["JANUARY", "FEBRUARY", "MARCH", "APRIL", "MAY", "JUNE", "JULY", "AUGUST", "SEPTEMBER",
          "OCTOBER", "NOVEMBER", "DECEMBER"]


def kind(program):
    return os.path.basename(program).split(".")[0]


def environment(**changes):
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "NO_COLOR")}
    env.update(changes)
    return env


def run(program, arguments, env=None):
    """The program with stdout and stderr to pipes: (status, stdout, stderr)."""
    done = subprocess.run([program] + arguments, stdin=subprocess.DEVNULL, capture_output=True,
                          env=env or environment(), timeout=30)
    return done.returncode, done.stdout.decode("latin-1"), done.stderr.decode("latin-1")


def run_on_pty(program, arguments, env):
    """The program with stdout on a pseudo-terminal: (status, what it wrote)."""
    controller, terminal = pty.openpty()
    with open(os.devnull, "rb") as nothing:
        process = subprocess.Popen([program] + arguments, stdin=nothing, stdout=terminal,
                                   stderr=subprocess.DEVNULL, env=env)
    os.close(terminal)
    output = b""
    while True:
        try:
            chunk = os.read(controller, 65536)
        except OSError:  # the terminal's other end closed: the program is done
            break
        if not chunk:
            break
        output += chunk
    os.close(controller)
    return process.wait(timeout=30), output.decode("latin-1").replace("\r\n", "\n")


def worked_example(program):
    answers, page_file = WORKED[kind(program)]
    return ["--print"] + answers, load_page(os.path.join(ROOT, page_file))


def cells_of(output):
    """The printed lines as a terminal shows them: rows of (character, fg, bg)."""
    rows = []
    for line in output.split("\n")[:-1]:
        row, fg, bg, at = [], None, None, 0
        for match in SGR.finditer(line):
            row += [(c, fg, bg) for c in line[at:match.start()]]
            for code in (int(n) for n in match.group(1).split(";")):
                if code == 0:
                    fg = bg = None
                elif 30 <= code <= 37:
                    fg = PC_OF_ANSI[code - 30]
                elif 90 <= code <= 97:
                    fg = PC_OF_ANSI[code - 90] + 8
                elif 40 <= code <= 47:
                    bg = PC_OF_ANSI[code - 40]
                else:
                    raise TestFailure("SGR code %d in %r" % (code, line))
            at = match.end()
        row += [(c, fg, bg) for c in line[at:]]
        rows.append(row)
    return rows


def check_text_page(output, page):
    lines = output.split("\n")
    check(lines[-1] == "", "the output does not end in a newline")
    lines = lines[:-1]
    check(len(lines) <= 24, "%d rows printed, row 25 among them" % len(lines))
    check(lines and lines[-1] != "", "an empty row at the end")
    for row in range(1, 25):
        line = lines[row - 1] if row <= len(lines) else ""
        check(line == page.text(row).rstrip(), "row %d: %r, want %r" % (row, line, page.text(row).rstrip()))


def check_colour_page(output, page):
    rows = cells_of(output)
    check(len(rows) <= 24, "%d rows printed" % len(rows))
    for r in range(24):
        for c in range(80):
            want = page.cells[r][c]
            got = rows[r][c] if r < len(rows) and c < len(rows[r]) else None
            if got is None:
                check(want[0] == " " and want[2] == 0, "row %d column %d left out: %r" % (r + 1, c + 1, want))
            else:
                check(got == want, "row %d column %d: %r, want %r" % (r + 1, c + 1, got, want))


def case_page(program):
    """The worked example's page without a terminal: status 0, nothing on
    stderr, the golden page's rows 1 to 24 as text, no colour to a pipe."""
    arguments, page = worked_example(program)
    status, out, err = run(program, arguments)
    check(status == 0, "exit status %d, stderr %r" % (status, err))
    check(err == "", "stderr: %r" % err)
    check("\x1b" not in out, "colours in a pipe: %r" % out[:200])
    check_text_page(out, page)


def case_colour_always(program):
    """--color=always colours a pipe too, each cell as the golden page has
    it; --color=never and NO_COLOR leave colour out."""
    arguments, page = worked_example(program)
    status, out, err = run(program, arguments + ["--color=always"], environment(NO_COLOR="1"))
    check(status == 0, "exit status %d, stderr %r" % (status, err))
    check_colour_page(out, page)
    status, out, err = run(program, ["--color=never"] + arguments)
    check(status == 0 and "\x1b" not in out, "--color=never: status %d, %r" % (status, out[:200]))


def case_colour_auto(program):
    """auto colours a terminal unless NO_COLOR is set and not empty."""
    arguments, page = worked_example(program)
    for no_colour, coloured in ((None, True), ("", True), ("1", False)):
        env = environment(TERM="xterm") if no_colour is None else environment(TERM="xterm", NO_COLOR=no_colour)
        status, out = run_on_pty(program, arguments + ["--color=auto"], env)
        check(status == 0, "exit status %d (NO_COLOR %r)" % (status, no_colour))
        check(("\x1b[" in out) == coloured, "NO_COLOR %r: coloured %s, want %s" % (no_colour, not coloured, coloured))
        if coloured:
            check_colour_page(out, page)
        else:
            check_text_page(out, page)


@only_for("quorvan")
def case_refused_day(program):
    """A day February lacks: the dialog's message on stderr, nothing on
    stdout, status 2."""
    status, out, err = run(program, ["--print", "JOHN DOE", "1950-03-10", "2026-02-30"])
    check((status, out, err) == (2, "", "quorvan: FEBRUARY DOES NOT HAVE 30 DAYS !\n"),
          "status %d, stdout %r, stderr %r" % (status, out, err))


@only_for("talmeris")
def case_refused_birth_day(program):
    """A birth day April lacks: the dialog's message, status 2."""
    status, out, err = run(program, ["--print", "JOHN DOE", "1950-04-31", "2026-12"])
    check((status, out, err) == (2, "", "talmeris: THEIR CAN BE NO MORE THAN 30 DAYS IN APRIL\n"),
          "status %d, stdout %r, stderr %r" % (status, out, err))


def case_refused_forms(program):
    """A malformed date, a month 13, a year the dialog does not take, a name
    longer than it takes, one longer than any line and a missing argument:
    one line on stderr that says what was refused and why (the hint to --help
    after it for the last), nothing on stdout, status 2."""
    name = kind(program)
    day = name == "quorvan"
    period = "2026-12-25" if day else "2026-12"
    longest = 35 if day else 33
    huge = "A" * 100000
    cases = [
        (["AL", "10.03.1950"], 'the birth date "10.03.1950" is not of the form YYYY-MM-DD\n'),
        (["AL", "1950-03-10", "2026-13-01" if day else "2026-13"],
         'the %s "%s" names month 13; months are 01 to 12\n' % (("day", "2026-13-01") if day else ("month", "2026-13"))),
        (["AL", "1877-03-10", period],
         "the birth year must be %sfrom 1878 to 2200: 1877\n" % ("" if day else "a whole number ")),
        (["A" * (longest + 1), "1950-03-10", period],
         "the name has %d characters, at most %d are taken: %s\n" % (longest + 1, longest, "A" * (longest + 1))),
        ([huge, "1950-03-10", period], "the name has 100000 characters; an answer takes at most 255\n"),
        (["AL", "1950-03-10", "2088-01-01" if day else "2088-01"],
         "the year to %s must be %sfrom 1950 to 2087 (the birth year to 137 years on): 2088\n"
         % (("read", "") if day else ("chart", "a whole number "))),
        (["AL"], "--print takes NAME BORN [%s]\nTry '%s --help' for more information.\n"
         % ("DAY" if day else "MONTH", name)),
    ]
    for arguments, want in cases:
        status, out, err = run(program, ["--print"] + arguments)
        shown = [a[:20] for a in arguments]
        check(status == 2 and out == "", "%r: status %d, stdout %r" % (shown, status, out))
        check(err == name + ": " + want, "%r: stderr %r, want %r" % (shown, err[:300], name + ": " + want))


@only_for("quorvan")
def case_refused_before_birth(program):
    """A day before the birth date, said as a rule with the birth date."""
    status, out, err = run(program, ["--print", "JOHN DOE", "1950-03-10", "1950-03-09"])
    want = "quorvan: the day to read must not be before the birth date, 1950-03-10: 1950-03-09\n"
    check((status, out, err) == (2, "", want), "status %d, stdout %r, stderr %r" % (status, out, err))


@only_for("talmeris")
def case_refused_start_over(program):
    """A month before the birth month, and the 29 February of a common year
    without what the screen tells the keyboard to do."""
    for arguments, want in [
            (["1950-03-10", "1950-02"], "the month to chart must not be before the birth month, 1950-03: 1950-02"),
            (["1951-02-29", "2026-12"], "IN THE YEAR  1951  FEBRUARY DID NOT HAVE  29  DAYS.")]:
        status, out, err = run(program, ["--print", "JOHN DOE"] + arguments)
        check((status, out, err) == (2, "", "talmeris: %s\n" % want),
              "%r: status %d, stdout %r, stderr %r" % (arguments, status, out, err))


def case_write_errors(program):
    """A full disk or a closed stdout: the reason on stderr and status 1,
    for --print, --help and --version alike."""
    name = kind(program)
    reading = worked_example(program)[0]
    for arguments, what in [(reading, "the reading"), (["--help"], "the help"), (["--version"], "the version")]:
        for redirect, reason in [(">/dev/full", "No space left on device"), (">&-", "Bad file descriptor")]:
            done = subprocess.run(["sh", "-c", '"$0" "$@" ' + redirect, program] + arguments,
                                  stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment(), timeout=30)
            want = "%s: cannot write %s: %s\n" % (name, what, reason)
            check((done.returncode, done.stderr.decode()) == (1, want),
                  "%r %s: status %d, stderr %r, want %r" % (arguments[:1], redirect, done.returncode, done.stderr, want))


def case_closed_reader(program):
    """A reader that closed its end before the page came: SIGPIPE ends the
    program as it ends any other; with SIGPIPE ignored, status 1. Neither
    says a word."""
    import signal
    for ignored, want in [(False, -signal.SIGPIPE), (True, 1)]:
        reader, writer = os.pipe()
        os.close(reader)
        preexec = (lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)) if ignored else None
        done = subprocess.run([program] + worked_example(program)[0], stdin=subprocess.DEVNULL, stdout=writer,
                              stderr=subprocess.PIPE, env=environment(), timeout=30, preexec_fn=preexec)
        os.close(writer)
        check((done.returncode, done.stderr) == (want, b""),
              "SIGPIPE %s: status %d, stderr %r" % ("ignored" if ignored else "default", done.returncode, done.stderr))


def case_today(program):
    """Without the period, today or this month: the page's header names it."""
    def header_for(day):
        month = MONTHS[day.month - 1]
        return "%s  %d, %d" % (month, day.day, day.year) if kind(program) == "quorvan" else "%s   %d" % (month, day.year)

    before = datetime.date.today()
    status, out, err = run(program, ["--print", "AL", "1950-03-10"])
    after = datetime.date.today()  # midnight may come in between
    check(status == 0, "status %d, stderr %r" % (status, err))
    header = out.split("\n")[0]
    check(header_for(before) in header or header_for(after) in header,
          "header %r, want %r in it" % (header, header_for(before)))


CASES = {
    "page": case_page,
    "colour-always": case_colour_always,
    "colour-auto": case_colour_auto,
    "refused-day": case_refused_day,
    "refused-birth-day": case_refused_birth_day,
    "refused-forms": case_refused_forms,
    "refused-before-birth": case_refused_before_birth,
    "refused-start-over": case_refused_start_over,
    "write-errors": case_write_errors,
    "closed-reader": case_closed_reader,
    "today": case_today,
}


def prepare(arguments):
    return "%s %s" % (kind(arguments[1]), arguments[-1]), (os.path.abspath(arguments[1]),)


if __name__ == "__main__":
    sys.exit(run_cases(CASES, sys.argv, __doc__, count=3, prepare=prepare))
