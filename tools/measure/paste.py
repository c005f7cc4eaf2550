#!/usr/bin/env python3
"""What a long paste at the name prompt costs: the program on an 80x25
pseudo-terminal gets PASTE bytes of letters at its name prompt, written as
fast as the terminal takes them, as a terminal emulator hands on a paste.
The line holds 255 characters and every one after that sounds the bell, so
the paste is read when PASTE - 255 bells have come back.

Reported: the wall time of the whole paste, the processor time the program
used for it (user and system, from /proc/PID/stat), both per key; the time
from the last byte of the paste to the end, when Ctrl+C is typed right after
it; and, in a second run under `strace -c` with a shorter paste (strace
slows every call), the system calls per key by name.

With --paste editing, the counted run pastes editing keys instead: "ab"
and two Backspaces over and over, which keep the line within its 255
characters, so that every key changes the page; a Ctrl+A at the end, which
the editor refuses with a bell, marks that the paste has been read. The
write calls per key then say whether keys read together are painted
together (one paint per read) or one by one.

With --wine WINE, BUILD_DIR is a build of the Windows edition and the
program's .exe runs under wine on the pseudo-terminal, which wine's console
draws on. The editing paste is measured then (the letters' bells take their
tones' time): the wall time from its first byte to the bell of its end
mark, and, in a second run with wine's console calls traced
(WINEDEBUG=trace+console, to a file), the paints a key: the cursor
placements (one a paint) and the rows written (WriteConsoleOutputW), and
the writes wine's console made to the terminal. WINEPREFIX is the caller's.

Python 3 standard library, Linux (pty, /proc), and strace for the calls.

Usage: paste.py BUILD_DIR [--program quorvan|talmeris] [--bytes N]
                [--strace-bytes N] [--paste letters|editing] [--term TERM]
                [--wine WINE] [--json FILE]
"""

import argparse
import json
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from measure import fork_on_pty

LINE_LIMIT = 255
NAME_PROMPT = b"ENTER FIRST & LAST NAME"
GIVE_UP_SECONDS = 600.0
CTRL_C = b"\x03"


class Failure(Exception):
    pass


def clock_ticks(pid):
    """User and system time of the process so far, in clock ticks."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]), int(fields[12])  # utime, stime (fields 14 and 15)


class PtyRun:
    """One program on an 80x25 pseudo-terminal, in an empty directory."""

    def __init__(self, program, term, directory, arguments=(), settings=None):
        self.pid, self.fd = fork_on_pty(program, term, directory, arguments, settings)
        os.set_blocking(self.fd, False)
        self.output = bytearray()
        self.bells = 0

    def read_some(self, timeout):
        """Reads what the program wrote within the timeout; False once it has
        closed the terminal."""
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 1 << 16)
        except BlockingIOError:
            return True
        except OSError:  # EIO: the program has ended
            return False
        self.bells += data.count(b"\a")
        self.output += data[-4096:] if len(data) > 4096 else data
        del self.output[:-65536]
        return bool(data)

    def wait_for(self, text, seconds=10):
        deadline = time.monotonic() + seconds
        while text not in self.output:
            if time.monotonic() > deadline or not self.read_some(0.1):
                raise Failure("no %r from the program" % text)

    def paste(self, data, bells):
        """Writes the data as fast as the terminal takes it, reading the
        output meanwhile, until the bells have come back. Returns the time
        the last byte was taken."""
        sent = 0
        last_taken = None
        deadline = time.monotonic() + GIVE_UP_SECONDS
        while self.bells < bells:
            if time.monotonic() > deadline:
                raise Failure("%d bells of %d after %d s" % (self.bells, bells, GIVE_UP_SECONDS))
            writable = [self.fd] if sent < len(data) else []
            readable, ready, _ = select.select([self.fd], writable, [], 1.0)
            if ready:
                try:
                    sent += os.write(self.fd, data[sent:sent + 4096])
                    if sent == len(data):
                        last_taken = time.perf_counter()
                except BlockingIOError:
                    pass
            if readable and not self.read_some(0):
                raise Failure("the program ended during the paste")
        return last_taken

    def wait_for_end(self):
        deadline = time.monotonic() + GIVE_UP_SECONDS
        while time.monotonic() < deadline:
            self.read_some(0.05)
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                os.close(self.fd)
                return status
        raise Failure("the program did not end")

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
            os.waitpid(self.pid, 0)
        except (ProcessLookupError, ChildProcessError):
            pass


def paste_text(length):
    return bytes(ord("a") + i % 26 for i in range(length))


EDITING_KEYS = b"ab\x7f\x7f"
END_MARK = b"\x01"  # Ctrl+A: refused with a bell


def editing_text(length):
    """length editing keys, then the end mark (one more key)."""
    return (EDITING_KEYS * (length // len(EDITING_KEYS) + 1))[:length] + END_MARK


def paste_of(kind, length):
    """The bytes of a paste of that kind and the bells that say it was read."""
    if kind == "editing":
        return editing_text(length), 1
    return paste_text(length), length - LINE_LIMIT


def timed_paste(program, term, length):
    """The whole paste, then Ctrl+C: wall and processor time."""
    directory = tempfile.mkdtemp(prefix="paste-")
    run = PtyRun(program, term, directory)
    try:
        run.wait_for(NAME_PROMPT)
        time.sleep(0.2)
        run.read_some(0)
        user, system = clock_ticks(run.pid)
        started = time.perf_counter()
        last_taken = run.paste(paste_text(length), length - LINE_LIMIT)
        read = time.perf_counter()
        user_after, system_after = clock_ticks(run.pid)
        os.write(run.fd, CTRL_C)
        run.wait_for_end()
        ended = time.perf_counter()
    finally:
        run.kill()
        shutil.rmtree(directory, ignore_errors=True)
    ticks = os.sysconf("SC_CLK_TCK")
    return {
        "keys": length,
        "wall_seconds": read - started,
        "user_seconds": (user_after - user) / ticks,
        "system_seconds": (system_after - system) / ticks,
        "ctrl_c_after_last_byte_seconds": ended - (last_taken or read),
    }


_STRACE_LINE = re.compile(r"^\s*[0-9.]+\s+[0-9.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?(\w+)\s*$")


def counted_paste(program, term, length, strace, kind="letters"):
    """The paste under strace -c, attached once the prompt shows: the
    system calls by name, for the whole paste."""
    directory = tempfile.mkdtemp(prefix="paste-")
    run = PtyRun(program, term, directory)
    report = os.path.join(directory, "strace.txt")
    tracer = None
    try:
        run.wait_for(NAME_PROMPT)
        time.sleep(0.2)
        run.read_some(0)
        tracer = subprocess.Popen([strace, "-c", "-o", report, "-p", str(run.pid)],
                                  stderr=subprocess.DEVNULL)
        time.sleep(0.5)  # attached
        data, bells = paste_of(kind, length)
        run.paste(data, bells)
        tracer.send_signal(signal.SIGINT)
        tracer.wait(timeout=30)
        with open(report) as f:
            lines = f.read().splitlines()
    finally:
        if tracer and tracer.poll() is None:
            tracer.kill()
        run.kill()
        shutil.rmtree(directory, ignore_errors=True)
    calls = {}
    for line in lines:
        match = _STRACE_LINE.match(line)
        if match and match.group(2) != "total":
            calls[match.group(2)] = int(match.group(1))
    return {"keys": len(data), "paste": kind, "calls": calls}


# wine's first start in a prefix takes seconds.
WINE_START_SECONDS = 60
# What wine's console traces, a line each: a placed cursor (one a paint), a
# row written, a write to the terminal.
WINE_CALLS = {"paints": ":SetConsoleCursorPosition ", "rows written": ":WriteConsoleOutputW ",
              "terminal writes": ":tty_flush "}


def wine_paste(wine, exe, term, length, traced):
    """The editing paste into the .exe under wine: the wall time from the
    first byte to the end mark's bell, or with wine's console traced, the
    calls of WINE_CALLS a key."""
    directory = tempfile.mkdtemp(prefix="paste-")
    trace = os.path.join(directory, "trace.txt")
    if traced:
        program, arguments = "/bin/sh", ["-c", 'exec "$0" "$1" 2>"$2"', wine, exe, trace]
        settings = {"WINEDEBUG": "trace+console"}
    else:
        program, arguments, settings = wine, [exe], {"WINEDEBUG": "-all"}
    run = PtyRun(program, term, directory, arguments, settings)
    try:
        run.wait_for(NAME_PROMPT, WINE_START_SECONDS)
        time.sleep(0.5)
        run.read_some(0)
        data, bells = paste_of("editing", length)
        skip = os.path.getsize(trace) if traced else 0
        started = time.perf_counter()
        run.paste(data, run.bells + bells)
        read = time.perf_counter()
        os.write(run.fd, CTRL_C)
        run.wait_for_end()
        if not traced:
            return {"keys": len(data), "wall_seconds": read - started}
        with open(trace, errors="replace") as f:
            f.seek(skip)
            lines = f.read().splitlines()
    finally:
        run.kill()
        shutil.rmtree(directory, ignore_errors=True)
    counts = {name: sum(1 for line in lines if mark in line) for name, mark in WINE_CALLS.items()}
    return {"keys": len(data), "calls": counts}


def main_wine(arguments, folder):
    exe = os.path.abspath(os.path.join(arguments.build, folder, arguments.program + ".exe"))
    if not os.path.exists(exe):
        print("no program at %s" % exe, file=sys.stderr)
        return 2
    wine = shutil.which(arguments.wine) or arguments.wine
    results = {"program": arguments.program + ".exe", "term": arguments.term}
    try:
        timed = wine_paste(wine, exe, arguments.term, arguments.bytes, traced=False)
        counted = wine_paste(wine, exe, arguments.term, arguments.bytes, traced=True)
    except Failure as failure:
        print("failed: %s" % failure, file=sys.stderr)
        return 1
    results.update(timed=timed, counted=counted)
    keys = timed["keys"]
    print("%s.exe under wine, %d editing keys pasted at the name prompt (TERM=%s):"
          % (arguments.program, keys, arguments.term))
    print("  wall %.2f s, %.1f us a key" % (timed["wall_seconds"], timed["wall_seconds"] / keys * 1e6))
    print("  %s" % ", ".join("%s %d (%.4f a key)" % (name, count, count / counted["keys"])
                              for name, count in counted["calls"].items()))
    if arguments.json:
        with open(arguments.json, "w") as f:
            json.dump(results, f, indent=2)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--program", default="quorvan", choices=["quorvan", "talmeris"])
    parser.add_argument("--bytes", type=int, default=1 << 20)
    parser.add_argument("--strace-bytes", type=int, default=1 << 15)
    parser.add_argument("--paste", default="letters", choices=["letters", "editing"],
                        help="what the counted run pastes")
    parser.add_argument("--term", default="tmux-256color")
    parser.add_argument("--wine", help="run the Windows edition's .exe under this wine")
    parser.add_argument("--json")
    arguments = parser.parse_args()
    folder = {"quorvan": "singleday", "talmeris": "monthchart"}[arguments.program]
    if arguments.wine:
        return main_wine(arguments, folder)
    program = os.path.abspath(os.path.join(arguments.build, folder, arguments.program))
    if not os.access(program, os.X_OK):
        print("no program at %s" % program, file=sys.stderr)
        return 2
    results = {"program": arguments.program, "term": arguments.term}
    try:
        timed = timed_paste(program, arguments.term, arguments.bytes)
        results["timed"] = timed
        keys = timed["keys"]
        cpu = timed["user_seconds"] + timed["system_seconds"]
        print("%s, %d keys pasted at the name prompt (TERM=%s):"
              % (arguments.program, keys, arguments.term))
        print("  wall %.2f s, %.2f us a key" % (timed["wall_seconds"], timed["wall_seconds"] / keys * 1e6))
        print("  processor %.2f s (user %.2f, system %.2f), %.2f us a key"
              % (cpu, timed["user_seconds"], timed["system_seconds"], cpu / keys * 1e6))
        print("  Ctrl+C typed after the last byte: the end %.3f s later"
              % timed["ctrl_c_after_last_byte_seconds"])
        strace = shutil.which("strace")
        if strace:
            counted = counted_paste(program, arguments.term, arguments.strace_bytes, strace,
                                    arguments.paste)
            results["counted"] = counted
            per_key = {name: count / counted["keys"] for name, count in counted["calls"].items()}
            total = sum(per_key.values())
            print("  system calls a key (strace -c over %d keys, %s): %.2f in all; %s"
                  % (counted["keys"], counted["paste"], total,
                     ", ".join("%s %.2f" % item for item in sorted(per_key.items(), key=lambda i: -i[1])
                               if item[1] >= 0.005)))
            print("  write calls a key: %.3f" % per_key.get("write", 0.0))
        else:
            print("  (strace not found: no system call counts)")
    except Failure as failure:
        print("failed: %s" % failure, file=sys.stderr)
        return 1
    if arguments.json:
        with open(arguments.json, "w") as f:
            json.dump(results, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
