#!/usr/bin/env python3
"""What talmeris and quorvan cost in a real terminal: bytes sent, start-up
time and peak memory, and the core's benchmark figures.

Each program runs under a pseudo-terminal of 80x25 (TERM=tmux-256color unless
told otherwise), in an empty directory, fed keys one at a time. Every byte the
program writes is recorded with the time it arrived; a small terminal model
replays them, so the finished page can be counted and every refresh checked
for the cells it writes. A refresh is cut off from the next by the sequence
curses ends each screen update with (orig_pair then sgr0 of the terminal).

Start-up: the time from the fork that execs the program to the last byte of
its first screen (the program then blocks for the first key), and its peak
resident memory (VmHWM at that moment; also at the end of the whole session
above, before the empty name ends it), each beside
the minimal curses program tools/measure/baseline.cpp, measured the same way,
runs interleaved.

Python 3 standard library only; Linux (pty, /proc).

Usage: measure.py BUILD_DIR [--runs N] [--term TERM] [--baseline PATH] [--json FILE]
"""

import argparse
import fcntl
import json
import os
import pty
import re
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ROWS = 25
COLUMNS = 80
SETTLE_SECONDS = 0.25   # no output for this long: the program waits for a key
GIVE_UP_SECONDS = 10.0

NAME = "JOHN DOE"
BIRTH = ("1950", "MAR", "10")
CHARTS = (("1950", "MAR"), ("2026", "DEC"))   # the worked example, and a whole month
READING = ("2026", "DEC", "25")
NAME_PROMPT = "ENTER FIRST & LAST NAME"


# --- a terminal model, just enough for what curses sends to an xterm-like terminal

_CSI = re.compile(rb"\x1b\[([?>=]?)([0-9;]*)([ -/]*)([@-~])")


class Screen:
    """Characters only (no colours), with the cursor, the scrolling region,
    autowrap with the last-column pending wrap, and the cells each write hit."""

    def __init__(self):
        self.grid = [[" "] * COLUMNS for _ in range(ROWS)]
        self.row = 0
        self.column = 0
        self.pending_wrap = False
        self.top = 0
        self.bottom = ROWS - 1
        self.saved = (0, 0)
        self.written = set()   # (row, column), 1-based, since the last reset
        self.last_printed = " "  # what REP repeats

    def text(self, row):
        return "".join(self.grid[row - 1])

    def non_blank_cells(self):
        return sum(1 for row in self.grid for c in row if c != " ")

    def _clamp(self):
        self.row = max(0, min(ROWS - 1, self.row))
        self.column = max(0, min(COLUMNS - 1, self.column))
        self.pending_wrap = False

    def _scroll_up(self, count=1):
        for _ in range(count):
            del self.grid[self.top]
            self.grid.insert(self.bottom, [" "] * COLUMNS)

    def _scroll_down(self, count=1):
        for _ in range(count):
            del self.grid[self.bottom]
            self.grid.insert(self.top, [" "] * COLUMNS)

    def _line_feed(self):
        if self.row == self.bottom:
            self._scroll_up()
        elif self.row < ROWS - 1:
            self.row += 1
        self.pending_wrap = False

    def _put(self, character):
        if self.pending_wrap:
            self.column = 0
            self._line_feed()
        self.grid[self.row][self.column] = character
        self.last_printed = character
        self.written.add((self.row + 1, self.column + 1))
        if self.column == COLUMNS - 1:
            self.pending_wrap = True
        else:
            self.column += 1

    def feed(self, data):
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1b:
                match = _CSI.match(data, i)
                if match:
                    self._csi(match.group(1), match.group(2), match.group(4))
                    i = match.end()
                    continue
                i = self._escape(data, i)
                continue
            if b == 0x0d:
                self.column = 0
                self.pending_wrap = False
            elif b == 0x0a:
                self._line_feed()
            elif b == 0x08:
                if self.pending_wrap:
                    self.pending_wrap = False
                self.column = max(0, self.column - 1)
            elif b == 0x09:
                self.column = min(COLUMNS - 1, (self.column // 8 + 1) * 8)
            elif 0x20 <= b < 0x7f:
                self._put(chr(b))
            i += 1

    def _escape(self, data, i):
        if i + 1 >= len(data):
            return i + 1
        kind = data[i + 1]
        if kind in b"()*+":       # character set designation: one more byte
            return i + 3
        if kind == ord("M"):      # reverse index
            if self.row == self.top:
                self._scroll_down()
            else:
                self.row = max(0, self.row - 1)
            self.pending_wrap = False
        elif kind == ord("D"):
            self._line_feed()
        elif kind == ord("E"):
            self.column = 0
            self._line_feed()
        elif kind == ord("7"):
            self.saved = (self.row, self.column)
        elif kind == ord("8"):
            self.row, self.column = self.saved
            self._clamp()
        return i + 2

    def _csi(self, private, parameters, final):
        if private:
            return                # modes (?1049h, ?25l, ...): nothing drawn
        values = [int(p) if p else 0 for p in parameters.split(b";")] if parameters else []

        def arg(index, default=1):
            return values[index] if len(values) > index and values[index] else default

        f = chr(final[0])
        if f in "Hf":
            self.row, self.column = arg(0) - 1, arg(1) - 1
        elif f == "d":
            self.row = arg(0) - 1
        elif f in "G`":
            self.column = arg(0) - 1
        elif f == "A":
            self.row -= arg(0)
        elif f == "B":
            self.row += arg(0)
        elif f == "C":
            self.column += arg(0)
        elif f == "D":
            self.column -= arg(0)
        elif f == "J":
            self._erase_display(arg(0, 0))
            return
        elif f == "K":
            self._erase_line(arg(0, 0))
            return
        elif f == "X":
            for c in range(self.column, min(COLUMNS, self.column + arg(0))):
                self.grid[self.row][c] = " "
            return
        elif f == "@":
            line = self.grid[self.row]
            n = arg(0)
            line[self.column:] = ([" "] * n + line[self.column:])[:COLUMNS - self.column]
            return
        elif f == "P":
            line = self.grid[self.row]
            n = arg(0)
            line[self.column:] = (line[self.column + n:] + [" "] * n)[:COLUMNS - self.column]
            return
        elif f in "LM" and self.top <= self.row <= self.bottom:
            saved_top = self.top
            self.top = self.row
            (self._scroll_down if f == "L" else self._scroll_up)(arg(0))
            self.top = saved_top
            self.column = 0
        elif f == "b":
            for _ in range(arg(0)):
                self._put(self.last_printed)
            return
        elif f == "r":
            self.top, self.bottom = arg(0) - 1, arg(1, ROWS) - 1
            self.row, self.column = 0, 0
        else:
            return                # SGR and the rest draw nothing
        self._clamp()

    def _erase_line(self, mode):
        line = self.grid[self.row]
        span = {0: range(self.column, COLUMNS), 1: range(0, self.column + 1)}.get(mode, range(COLUMNS))
        for c in span:
            line[c] = " "

    def _erase_display(self, mode):
        rows = {0: range(self.row + 1, ROWS), 1: range(0, self.row)}.get(mode, range(ROWS))
        if mode in (0, 1):
            self._erase_line(mode)
        for r in rows:
            self.grid[r] = [" "] * COLUMNS


# --- a program under a pseudo-terminal

class Failure(Exception):
    pass


def fork_on_pty(program, term, directory, arguments=(), settings=None):
    """Starts the program on a new 80x25 pseudo-terminal in the directory,
    under the given TERM and none of the size or escape-delay settings of
    the caller's terminal, with the arguments and the environment settings
    given; returns its pid and the terminal's master side."""
    environment = {k: v for k, v in os.environ.items() if k not in ("LINES", "COLUMNS", "ESCDELAY", "TMUX")}
    environment["TERM"] = term
    environment.update(settings or {})
    pid, fd = pty.fork()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
            os.chdir(directory)
            os.execve(program, [program] + list(arguments), environment)
        finally:
            os._exit(127)
    return pid, fd


class PtyRun:
    """One program on an 80x25 pseudo-terminal; output recorded with times."""

    def __init__(self, program, term, directory):
        self.program = program
        self.output = bytearray()
        self.last_output_time = None
        self.started = time.perf_counter()
        self.pid, self.fd = fork_on_pty(program, term, directory)
        self.rusage = None
        self.status = None
        self.screen = Screen()
        self.replayed = 0      # how much of the output the screen has seen

    def catch_up(self):
        """Shows the screen model everything written so far."""
        self.screen.feed(bytes(self.output[self.replayed:]))
        self.replayed = len(self.output)

    def settle(self, quiet=SETTLE_SECONDS):
        """Reads until the program has been silent for `quiet` seconds."""
        deadline = time.perf_counter() + GIVE_UP_SECONDS
        while time.perf_counter() < deadline:
            ready, _, _ = select.select([self.fd], [], [], quiet)
            if not ready:
                return
            try:
                data = os.read(self.fd, 65536)
            except OSError:      # EIO: the program has ended
                return
            if not data:
                return
            self.output += data
            self.last_output_time = time.perf_counter()
        raise Failure("%s never went quiet" % self.program)

    def send(self, keys, quiet=SETTLE_SECONDS):
        """Types the keys and returns the bytes the program answered with."""
        before = len(self.output)
        os.write(self.fd, keys.encode("latin-1"))
        self.settle(quiet)
        return bytes(self.output[before:])

    def peak_resident_kib(self):
        with open("/proc/%d/status" % self.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        raise Failure("no VmHWM for %d" % self.pid)

    def wait(self):
        """Waits for the end; the status and the resource use of the whole run."""
        deadline = time.monotonic() + GIVE_UP_SECONDS
        while time.monotonic() < deadline:
            self.settle(0.05)
            pid, status, rusage = os.wait4(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.status, self.rusage = status, rusage
                os.close(self.fd)
                return
        raise Failure("%s did not end" % self.program)

    def kill(self):
        """Ends a program that has not ended by itself (a failed run)."""
        if self.status is not None:
            return
        try:
            os.kill(self.pid, signal.SIGKILL)
            _, self.status = os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass
        os.close(self.fd)


def refresh_end(term):
    """What curses sends at the end of every screen update on this terminal:
    back to the default colours, then all attributes off."""
    def capability(name):
        result = subprocess.run(["tput", "-T", term, name], capture_output=True)
        return result.stdout if result.returncode == 0 else b""
    marker = capability("op") + capability("sgr0")
    if not marker:
        raise Failure("tput knows neither op nor sgr0 for %s" % term)
    return marker


def refreshes(data, marker):
    """The bytes cut into screen updates, each ending with the marker."""
    pieces = []
    start = 0
    while True:
        end = data.find(marker, start)
        if end < 0:
            break
        pieces.append(data[start:end + len(marker)])
        start = end + len(marker)
    if start < len(data):
        pieces.append(data[start:])
    return pieces


# --- the sessions

def type_answer(run, text, keystrokes):
    """Types an answer key by key, noting each key's bytes; returns ENTER's."""
    for key in text:
        keystrokes.append(len(run.send(key)))
    return run.send("\r")


def chart_session(talmeris, term, directory, marker):
    """JOHN DOE's dialog, two charts (Y between them), N, and the empty name."""
    run = PtyRun(talmeris, term, directory)
    try:
        run.settle()
        run.catch_up()
        if NAME_PROMPT not in run.screen.text(6):
            raise Failure("talmeris: no name prompt on row 6: " + run.screen.text(6))
        result = {"title_bytes": len(run.output), "keystroke_bytes": [], "enter_bytes": [],
                  "charts": []}
        keystrokes = result["keystroke_bytes"]
        for answer in (NAME,) + BIRTH:
            result["enter_bytes"].append((answer, len(type_answer(run, answer, keystrokes))))
        for index, (year, month) in enumerate(CHARTS):
            if index > 0:
                result["another_period_bytes"] = len(run.send("y"))
            result["enter_bytes"].append((year, len(type_answer(run, year, keystrokes))))
            for key in month:
                keystrokes.append(len(run.send(key)))
            run.catch_up()
            chart = run.send("\r")
            result["charts"].append(chart_figures(run.screen, chart, marker, year, month))
            run.replayed = len(run.output)
        result["new_person_bytes"] = len(run.send("n"))
        result["session_vmhwm_kib"] = run.peak_resident_kib()
        run.send("\r")
        run.wait()
        return result
    finally:
        run.kill()


def chart_figures(screen, chart, marker, year, month):
    """Bytes of one chart from the ENTER after the month to the question,
    refresh by refresh, with the cells each refresh writes."""
    pieces = refreshes(chart, marker)
    figures = {"period": "%s %s" % (month, year), "bytes": len(chart), "refreshes": len(pieces)}
    written = []
    for piece in pieces:
        screen.written.clear()
        screen.feed(piece)
        written.append(sorted(screen.written))
    # Stand-by notice, frame, then one refresh per day but the last, whose
    # marks go out with the question.
    days = pieces[2:-1]
    day_cells = written[2:-1]
    columns = [sorted({c for _, c in cells}) for cells in day_cells]
    figures.update({
        "standby_bytes": len(pieces[0]),
        "frame_bytes": len(pieces[1]),
        "day_bytes": [len(p) for p in days],
        "day_cells_written": [len(c) for c in day_cells],
        "day_columns": columns,
        "last_day_and_question_bytes": len(pieces[-1]),
        "non_blank_cells": screen.non_blank_cells(),
        "question_row": screen.text(25).strip(),
    })
    return figures


def reading_session(quorvan, term, directory, marker):
    """JOHN DOE's dialog and his Christmas reading, then N and the empty name."""
    run = PtyRun(quorvan, term, directory)
    try:
        run.settle()
        run.catch_up()
        screen = run.screen
        if NAME_PROMPT not in "".join(screen.text(r) for r in range(1, ROWS + 1)):
            raise Failure("quorvan: no name prompt on its title screen")
        result = {"title_bytes": len(run.output), "keystroke_bytes": [], "enter_bytes": []}
        keystrokes = result["keystroke_bytes"]
        for answer in (NAME,) + BIRTH + READING[:2]:
            result["enter_bytes"].append((answer, len(type_answer(run, answer, keystrokes))))
        for key in READING[2]:
            keystrokes.append(len(run.send(key)))
        run.catch_up()
        page = run.send("\r")
        screen.written.clear()
        run.catch_up()
        result.update({
            "page_bytes": len(page),
            "page_refreshes": len(refreshes(page, marker)),
            "page_cells_written": len(screen.written),
            "non_blank_cells": screen.non_blank_cells(),
            "question_row": screen.text(25).strip(),
            "header_row": screen.text(1).strip(),
        })
        result["new_person_bytes"] = len(run.send("n"))
        result["session_vmhwm_kib"] = run.peak_resident_kib()
        run.send("\r")
        run.wait()
        return result
    finally:
        run.kill()


def start_up_once(program, term, directory, leave_key):
    """Milliseconds to the last byte of the first screen, and memory."""
    run = PtyRun(program, term, directory)
    try:
        run.settle()
        if run.last_output_time is None:
            raise Failure("%s wrote nothing" % program)
        figures = {
            "ms": (run.last_output_time - run.started) * 1000.0,
            "bytes": len(run.output),
            "vmhwm_kib": run.peak_resident_kib(),
        }
        run.send(leave_key, quiet=0.02)
        run.wait()
        if not os.WIFEXITED(run.status) or os.WEXITSTATUS(run.status) != 0:
            raise Failure("%s ended with status %r" % (program, run.status))
        figures["cpu_ms"] = (run.rusage.ru_utime + run.rusage.ru_stime) * 1000.0
        return figures
    finally:
        run.kill()


def start_up(programs, term, directory, runs):
    """Each program `runs` times, in turns, so that a busy moment of the
    machine falls on all of them alike."""
    samples = {name: [] for name in programs}
    for _ in range(runs):
        for name, (path, leave_key) in programs.items():
            samples[name].append(start_up_once(path, term, directory, leave_key))
    summary = {}
    for name, runs_of_program in samples.items():
        def median(key):
            return statistics.median(r[key] for r in runs_of_program)
        summary[name] = {
            "ms_median": median("ms"),
            "ms_min": min(r["ms"] for r in runs_of_program),
            "ms_max": max(r["ms"] for r in runs_of_program),
            "cpu_ms_median": median("cpu_ms"),
            "bytes": median("bytes"),
            "vmhwm_kib": median("vmhwm_kib"),
        }
    return summary


def core_bench(path):
    """The benchmark's own figures, in nanoseconds per reading or month."""
    result = subprocess.run([path, "--benchmark_format=json"], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("core_bench failed: " + result.stderr)
    report = json.loads(result.stdout)
    return {b["name"]: {"real_ns": b["real_time"], "cpu_ns": b["cpu_time"]}
            for b in report["benchmarks"] if b.get("time_unit") == "ns"}


# --- the report

def spread(values):
    if not values:
        return "-"
    return "%d-%d (median %g)" % (min(values), max(values), statistics.median(values))


def enter_list(pairs):
    return ", ".join("%s %d" % (answer, count) for answer, count in pairs) + " bytes"


def print_report(results, term):
    chart = results["chart"]
    reading = results["reading"]
    out = print
    out("Terminal: pseudo-terminal 80x25, TERM=%s" % term)
    out("")
    out("talmeris")
    out("  title screen (start-up to the name prompt): %d bytes" % chart["title_bytes"])
    out("  keystroke echo at a prompt: %s bytes" % spread(chart["keystroke_bytes"]))
    out("  ENTER after an answer, with what follows: %s" % enter_list(chart["enter_bytes"]))
    for c in chart["charts"]:
        marks = sum(c["day_cells_written"])
        out("  chart %s: %d bytes from the ENTER to the question, %d non-blank cells on the page,"
            " %d screen updates" % (c["period"], c["bytes"], c["non_blank_cells"], c["refreshes"]))
        out("    stand-by notice %d, frame %d, %d days %d (cells written per day %s),"
            " last day and question %d"
            % (c["standby_bytes"], c["frame_bytes"], len(c["day_bytes"]), sum(c["day_bytes"]),
               spread(c["day_cells_written"]), c["last_day_and_question_bytes"]))
        out("    per day: %s bytes; per mark %.1f bytes" % (
            spread(c["day_bytes"]), sum(c["day_bytes"]) / marks if marks else 0))
        one_column = all(len(columns) == 1 for columns in c["day_columns"])
        out("    every day's update writes %s" % (
            "one column only (its own marks)" if one_column else "MORE THAN ITS OWN COLUMN"))
    out("  Y (another period: cleared screen, prompts): %d bytes" % chart["another_period_bytes"])
    out("  N (title screen again): %d bytes" % chart["new_person_bytes"])
    out("  peak memory of the whole session (VmHWM): %d KiB" % chart["session_vmhwm_kib"])
    out("")
    out("quorvan")
    out("  title screen (start-up to the name prompt): %d bytes" % reading["title_bytes"])
    out("  keystroke echo at a prompt: %s bytes" % spread(reading["keystroke_bytes"]))
    out("  ENTER after an answer, with what follows: %s" % enter_list(reading["enter_bytes"]))
    out("  reading page %s: %d bytes from the ENTER to the question, %d non-blank cells,"
        " %d cells written, %d screen update(s)"
        % (reading["header_row"], reading["page_bytes"], reading["non_blank_cells"],
           reading["page_cells_written"], reading["page_refreshes"]))
    out("  N (title screen again): %d bytes" % reading["new_person_bytes"])
    out("  peak memory of the whole session (VmHWM): %d KiB" % reading["session_vmhwm_kib"])
    out("")
    out("Start-up to the finished first screen, median of %d runs (min-max), and peak memory"
        % results["runs"])
    for name, s in results["start_up"].items():
            out("  %-9s %6.2f ms (%.2f-%.2f), CPU %.2f ms, %5d bytes, peak memory (VmHWM) %d KiB"
            % (name, s["ms_median"], s["ms_min"], s["ms_max"], s["cpu_ms_median"], s["bytes"],
               s["vmhwm_kib"]))
    if results.get("core_bench"):
        out("")
        out("core_bench (Google Benchmark), ns per iteration")
        for name, b in results["core_bench"].items():
            out("  %-22s %8.1f ns (CPU %.1f)" % (name, b["real_ns"], b["cpu_ns"]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir", help="a build of the suite (Release for timings)")
    parser.add_argument("--runs", type=int, default=20, help="start-up runs per program")
    parser.add_argument("--term", default="tmux-256color")
    parser.add_argument("--baseline", help="the baseline program "
                        "(default BUILD_DIR/tools/measure/measure_baseline)")
    parser.add_argument("--json", help="also write every figure to this file")
    arguments = parser.parse_args()

    build = os.path.abspath(arguments.build_dir)
    talmeris = os.path.join(build, "monthchart", "talmeris")
    quorvan = os.path.join(build, "singleday", "quorvan")
    baseline = os.path.abspath(arguments.baseline or
                               os.path.join(build, "tools", "measure", "measure_baseline"))
    bench = os.path.join(build, "bench", "core_bench")
    for path in (talmeris, quorvan, baseline):
        if not os.access(path, os.X_OK):
            print("measure.py: %s is missing; build it first (see tools/measure/README.md)" % path,
                  file=sys.stderr)
            return 2

    directory = tempfile.mkdtemp(prefix="measure-")   # no ZEK.EXE here: an empty name ends
    try:
        marker = refresh_end(arguments.term)
        results = {
            "term": arguments.term,
            "runs": arguments.runs,
            "chart": chart_session(talmeris, arguments.term, directory, marker),
            "reading": reading_session(quorvan, arguments.term, directory, marker),
            "start_up": start_up({"talmeris": (talmeris, "\r"), "quorvan": (quorvan, "\r"),
                                  "baseline": (baseline, "q")},
                                 arguments.term, directory, arguments.runs),
            "core_bench": core_bench(bench) if os.access(bench, os.X_OK) else None,
        }
    except Failure as failure:
        print("measure.py: %s" % failure, file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(directory, ignore_errors=True)
    print_report(results, arguments.term)
    if arguments.json:
        with open(arguments.json, "w") as f:
            json.dump(results, f, indent=1)
    return 0


if __name__ == "__main__":
    sys.exit(main())
