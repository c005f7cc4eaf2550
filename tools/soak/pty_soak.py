#!/usr/bin/env python3
"""Random byte streams into a pseudo-terminal, for both programs, for a
bounded time.

Each run starts one program as the leader of a session of its own with the
pty as its controlling terminal (no job-control shell, so Ctrl+Z's stop is
discarded by the kernel), writes a random stream in random splits and
pauses (letters, answers the dialogs take, bad UTF-8, partial CSI and SS3
sequences, NUL, C1 bytes, and Ctrl+Z, Ctrl+\\ and Ctrl+C), then, once the
program has read it all and waits for more or (half the runs) right after
the stream, one last Ctrl+C. Every run must end within END_SECONDS of that
Ctrl+C, by a regular exit (status 0) or by
the signal the line discipline raises while the program has the shell's
modes in place (SIGINT, SIGQUIT: during a stop, and after the last
restore), with the modes `stty -g` gives the same as before the start and
no sanitizer report.

A last Ctrl+C right after the stream meets whatever the program holds
then: an Esc read with it was once taken as Alt+Ctrl+C, which is not the
break (the key reader now gives Esc, then the break). A Ctrl+S the kernel
was still looking at as the program turned flow control off once stopped
the output for good, the program blocked in a write (the output guard now
starts it again).

On a hang the program's stacks and its key reader's state are printed (gdb)
and the run's seed is kept: `--replay PROGRAM:SEED` writes the same bytes
in the same splits again (the timing is the machine's). Most runs begin
once the program has the terminal in its modes, a tenth at once.

    tools/soak/pty_soak.py BUILD_DIR [--seconds N] [--program talmeris|quorvan|both]
                           [--seed N] [--replay PROGRAM:SEED] [--max-bytes N]

It prints for each program the runs (and how many ended before the last
Ctrl+C), the bytes written, the hangs, the failures and how the runs
ended. The status is 0 when no run hung or failed, 1 otherwise. CTest runs
it for 20 s as robustness.pty_soak.
"""

import argparse
import fcntl
import os
import random
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import threading
import time

ROWS, COLUMNS = 25, 80
END_SECONDS = 2.0
# A program that takes no input for this long while alive is stuck as well.
STALL_SECONDS = 10.0
# Twice the escape delay of the key reader.
IDLE_SECONDS = 0.05
PROGRAMS = {"talmeris": "monthchart/talmeris", "quorvan": "singleday/quorvan"}
TERMS = ["xterm-256color", "tmux-256color", "screen", "linux", "vt100"]
LOCALES = ["C", "C.UTF-8"]

# Pieces a stream is made of, with their weights. Answers the dialogs take
# move a run past the prompts into the chart, the reading and the closing
# question, where the rest meets other states.
ANSWERS = [b"JOHN DOE\r", b"A\r", b"1950\r", b"2026\r", b"1878\r", b"2200\r", b"mar\r",
           b"December\r", b"feb\r", b"10\r", b"29\r", b"31\r", b"y", b"Y", b"n", b"N", b"\r"]
SEQUENCES = [b"\x1b[A", b"\x1b[D", b"\x1b[C", b"\x1b[H", b"\x1b[F", b"\x1b[2~", b"\x1b[3~",
             b"\x1b[1;5D", b"\x1b[1;5C", b"\x1b[1;5F", b"\x1bOH", b"\x1bOF", b"\x1bOM",
             b"\x1b[15;2~", b"\x1bOP", b"\x1b[200~", b"\x1b[201~", b"\x1b[?1;2c", b"\x1b[M !!"]
PARTIALS = [b"\x1b", b"\x1b[", b"\x1b[1;", b"\x1b[1;5", b"\x1bO", b"\x1b[15;", b"\x1b[?",
            b"\x1b\x1b", b"\x9b", b"\x8f"]
BAD_UTF8 = [b"\xc3", b"\xe2\x82", b"\xf0\x9f\x98", b"\xff", b"\xfe", b"\xc0\xaf", b"\xed\xa0\x80",
            b"\xf8\x88\x80\x80\x80", b"\xc3\xa9", b"\xe2\x82\xac"]
CONTROLS = [b"\x00", b"\x1a", b"\x1c", b"\x1d", b"\x7f", b"\x08", b"\t", b"\x0b", b"\x0e", b"\x12",
            b"\x15", b"\x05", b"\x02", b"\x06", b"\x11", b"\x13", b"\x04", b"\n"]


def piece(rng, break_share):
    kind = rng.random()
    if kind < 0.30:
        return bytes(rng.randrange(32, 127) for _ in range(rng.randrange(1, 12)))
    if kind < 0.45:
        return rng.choice(ANSWERS)
    if kind < 0.57:
        return rng.choice(SEQUENCES)
    if kind < 0.67:
        return rng.choice(PARTIALS)
    if kind < 0.77:
        return rng.choice(BAD_UTF8)
    if kind < 0.87:
        return rng.choice(CONTROLS)
    if kind < 0.93:
        return bytes([rng.randrange(0x80, 0xa0)])  # C1
    if kind < 1 - break_share:
        return bytes([rng.randrange(256)])
    return b"\x03"  # Ctrl+C within the stream: the run ends early


def stream(seed, max_bytes):
    """The run's TERM and locale, whether it begins before the program has
    the terminal, its chunks, each (bytes, seconds to wait after it), and
    whether the last Ctrl+C waits for the program to idle; the same seed
    gives the same."""
    rng = random.Random(seed)
    term = rng.choice(TERMS)
    locale = rng.choice(LOCALES)
    at_start = rng.random() < 0.1
    wanted = rng.randrange(1, max_bytes + 1)
    # A run ends early at an empty name (Enter), at Ctrl+C, and at Ctrl+C or
    # Ctrl+\ while the program has the shell's modes in place for a stop
    # (Ctrl+Z): each run leaves some of them out, so that many reach the
    # stream's full length and the states deep in a program.
    break_share = rng.choice([0, 0.0002, 0.002])
    left_out = b"".join(byte for byte, share in ((b"\r", 0.3), (b"\x03", 0.4), (b"\x1a", 0.6))
                        if rng.random() < share)
    pauses = rng.choice([0.02, 0.1, 0.3])  # the share of chunks followed by a pause
    data = bytearray()
    while len(data) < wanted:
        data += piece(rng, break_share)
    if b"\r" in left_out:
        data = data.replace(b"\x1bOM", b"\x1bOQ")  # the keypad's Enter
    data = data.translate(bytes.maketrans(left_out, b"?" * len(left_out)))
    chunks = []
    at = 0
    while at < len(data):
        size = rng.choice([1, 1, 2, 3, rng.randrange(1, 16), rng.randrange(1, 512),
                           rng.randrange(1, 4096)])
        pause = 0
        if rng.random() < pauses:
            # Around the escape delay (25 ms) now and then: a key begun
            # waits for its rest across it.
            pause = rng.choice([0.001, 0.005, 0.02, 0.024, 0.026, 0.03, rng.random() * 0.1])
        chunks.append((bytes(data[at:at + size]), pause))
        at += size
    final_after_idle = rng.random() < 0.5
    return term, locale, at_start, chunks, final_after_idle


def available_terms():
    return [t for t in TERMS
            if subprocess.run(["infocmp", t], capture_output=True).returncode == 0]


def stty_g(fd):
    return subprocess.run(["stty", "-g"], stdin=fd, capture_output=True,
                          text=True).stdout.strip()


class Output(threading.Thread):
    """Reads everything the program writes, so that it never waits on a full
    pty, and keeps the last bytes for a report."""

    def __init__(self, controller):
        super().__init__(daemon=True)
        self.controller = controller
        self.total = 0
        self.tail = b""
        self.stopping = False

    def run(self):
        while not self.stopping:
            ready, _, _ = select.select([self.controller], [], [], 0.05)
            if not ready:
                continue
            try:
                got = os.read(self.controller, 65536)
            except BlockingIOError:
                continue
            except OSError:
                return
            if not got:
                return
            self.total += len(got)
            self.tail = (self.tail + got)[-4000:]


GDB_STATE = r"""
python
import gdb
seen = False
frame = gdb.newest_frame()
while frame is not None and not seen:
    for expression in ("this->keys_", "terminal.keys_"):
        try:
            frame.select()
            value = gdb.parse_and_eval(expression)
            held = gdb.parse_and_eval(expression.replace("keys_", "heldKeys_"))
            print("key reader in %s:" % frame.name())
            print("  pending_ = %s" % value["pending_"])
            print("  start_ = %s, lastByte_ = %s" % (value["start_"], value["lastByte_"]))
            print("  held keys: %s" % held)
            seen = True
            break
        except Exception:
            pass
    frame = frame.older()
if not seen:
    print("key reader: not found in any frame (optimised out)")
end
"""


def report_hang(pid, directory):
    """The stacks of every thread and the key reader's state."""
    script = os.path.join(directory, "state.gdb")
    with open(script, "w") as f:
        f.write(GDB_STATE)
    try:
        with open("/proc/%d/wchan" % pid) as f:
            print("kernel wait: %s" % f.read().strip())
        with open("/proc/%d/status" % pid) as f:
            print("".join(l for l in f if l.startswith(("State", "SigBlk", "SigPnd", "ShdPnd"))),
                  end="")
    except OSError:
        pass
    if not shutil.which("gdb"):
        print("gdb not found: no stacks")
        return
    result = subprocess.run(["gdb", "-batch", "-nx", "-p", str(pid),
                             "-ex", "thread apply all bt", "-x", script],
                            capture_output=True, text=True, timeout=120)
    print(result.stdout)
    print(result.stderr[-2000:])


def sanitizer_reports(directory):
    reports = []
    for name in sorted(os.listdir(directory)):
        if name.startswith("sanitizer."):
            with open(os.path.join(directory, name), errors="replace") as f:
                reports.append(f.read())
    return reports


def process_state(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except OSError:
        return None


def waits_for_input(pid):
    try:
        with open("/proc/%d/wchan" % pid) as f:
            wchan = f.read()
    except OSError:
        return False
    return process_state(pid) == "S" and "poll" in wchan


def unread_input(terminal):
    return struct.unpack("i", fcntl.ioctl(terminal, termios.FIONREAD, struct.pack("i", 0)))[0]


def take_terminal():
    """In the child, before the program starts: the pty becomes its
    controlling terminal. A soak started in the background or under nohup
    leaves the ending signals and SIGTSTP ignored, and the programs keep
    them so: a Ctrl+C that comes before the program has its modes would
    then be eaten by the line discipline, as the signal nobody takes. They
    start at their default actions."""
    for handled in (signal.SIGINT, signal.SIGQUIT, signal.SIGHUP, signal.SIGTERM,
                    signal.SIGTSTP):
        signal.signal(handled, signal.SIG_DFL)
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


def wait_for_raw_mode(process, terminal):
    """Until the program has the terminal in its modes: bytes before that
    meet the shell's, where Ctrl+C and Ctrl+\\ are signals."""
    deadline = time.monotonic() + STALL_SECONDS
    while time.monotonic() < deadline and process.poll() is None:
        if termios.tcgetattr(terminal)[3] & termios.ICANON == 0:
            return
        time.sleep(0.005)


def end_on_pty(process, output, controller, terminal):
    """The program killed if it still runs, the output's reader stopped, the
    pty closed."""
    if process.poll() is None:
        process.kill()
        process.wait()
    output.stopping = True
    output.join(timeout=2)
    os.close(controller)
    os.close(terminal)


def ending_name(status):
    return signal.Signals(-status).name if status < 0 else "status %d" % status


def ending_allowed(status):
    return status in (0, -signal.SIGINT, -signal.SIGQUIT)


class Run:
    """One program, one seed: the stream, the end, the checks."""

    def __init__(self, build, program, seed, max_bytes, terms):
        self.path = os.path.abspath(os.path.join(build, PROGRAMS[program]))
        self.program, self.seed = program, seed
        (self.term, self.locale, self.at_start, self.chunks,
         self.final_after_idle) = stream(seed, max_bytes)
        if self.term not in terms:
            self.term = terms[0]
        self.written = 0
        self.status = None
        self.last_written = b""
        self.problem = None
        self.hung = False
        self.early = False

    def go(self):
        controller, terminal = os.openpty()
        fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
        before = stty_g(terminal)
        directory = tempfile.mkdtemp(prefix="pty-soak-")
        log = os.path.join(directory, "sanitizer")
        environment = dict(os.environ, TERM=self.term, LC_ALL=self.locale,
                           ASAN_OPTIONS="log_path=%s:abort_on_error=0" % log,
                           UBSAN_OPTIONS="log_path=%s:print_stacktrace=1:halt_on_error=1" % log,
                           LSAN_OPTIONS="suppressions=%s:print_suppressions=0" % os.path.join(
                               os.path.dirname(os.path.abspath(__file__)), "..", "..",
                               "tests", "e2e", "lsan_suppressions.txt"))
        environment.pop("LANG", None)

        process = subprocess.Popen([self.path], stdin=terminal, stdout=terminal, stderr=terminal,
                                   cwd=directory, env=environment, start_new_session=True,
                                   preexec_fn=take_terminal)
        os.set_blocking(controller, False)
        output = Output(controller)
        output.start()
        try:
            if not self.at_start:
                wait_for_raw_mode(process, terminal)
            self.write_stream(process, controller)
            if process.poll() is None and self.final_after_idle:
                self.wait_until_idle(process, terminal)
            if process.poll() is None and not self.hung:
                self.write_all(process, controller, b"\x03")
                sent = time.monotonic()
                try:
                    process.wait(timeout=END_SECONDS)
                except subprocess.TimeoutExpired:
                    self.hung = True
                    self.problem = "still running %.1f s after the last Ctrl+C" % (
                        time.monotonic() - sent)
            else:
                self.early = True
            if self.hung:
                self.describe_hang(process.pid, directory, output, controller, terminal)
                process.kill()
                process.wait()
            else:
                self.status = process.returncode
                self.check_end(process.returncode, before, stty_g(terminal), directory)
        finally:
            end_on_pty(process, output, controller, terminal)
            if not self.problem:
                shutil.rmtree(directory, ignore_errors=True)
            else:
                print("kept %s" % directory)
        self.shown = output.total

    def write_all(self, process, controller, data):
        """Writes as the program takes the bytes; gives up when it has ended
        or stopped taking them."""
        last_taken = time.monotonic()
        while data:
            if process.poll() is not None:
                return False
            select.select([], [controller], [], 0.05)
            try:
                taken = os.write(controller, data)
            except BlockingIOError:
                taken = 0
            except OSError:
                return False
            if taken:
                self.last_written = (self.last_written + data[:taken])[-200:]
                data = data[taken:]
                self.written += taken
                last_taken = time.monotonic()
            elif time.monotonic() - last_taken > STALL_SECONDS:
                self.hung = True
                self.problem = "took no input for %.0f s" % STALL_SECONDS
                return False
            else:
                time.sleep(0.001)
        return True

    def wait_until_idle(self, process, terminal):
        """Until the program has read every byte and sleeps waiting for
        more, twice in a row over more than the escape delay: an Esc it
        holds has then gone on as Esc, and the last Ctrl+C is a key of its
        own, not the second half of Esc and Ctrl+C (Alt+Ctrl+C)."""
        deadline = time.monotonic() + STALL_SECONDS
        idle_since = None
        while time.monotonic() < deadline and process.poll() is None:
            if unread_input(terminal) == 0 and waits_for_input(process.pid):
                if idle_since is None:
                    idle_since = time.monotonic()
                elif time.monotonic() - idle_since > IDLE_SECONDS:
                    return
            else:
                idle_since = None
            time.sleep(0.01)
        if process.poll() is None:
            self.hung = True
            self.problem = "not waiting for input %.0f s after the stream" % STALL_SECONDS

    def write_stream(self, process, controller):
        for data, pause in self.chunks:
            if not self.write_all(process, controller, data):
                return
            if pause:
                time.sleep(pause)

    def describe_hang(self, pid, directory, output, controller, terminal):
        print("HANG %s seed %d (TERM=%s LC_ALL=%s, %d bytes written): %s"
              % (self.program, self.seed, self.term, self.locale, self.written, self.problem))
        print("the last bytes written: %r" % self.last_written[-200:])
        print("the last bytes shown: %r" % output.tail[-600:])
        print("the terminal's modes: %s" % subprocess.run(
            ["stty", "-a"], stdin=terminal, capture_output=True, text=True).stdout)
        print("the output's reader %s, %d bytes read" % (
            "runs" if output.is_alive() else "has ENDED", output.total))
        print("input the program has not read: %d bytes" % unread_input(terminal))
        report_hang(pid, directory)
        # Output stopped by a Ctrl+S leaves the program blocked in a write:
        # whether it goes on once the output is started again tells. TCOON
        # alone starts only an output TCOOFF stopped.
        shown = output.total
        termios.tcflow(terminal, termios.TCOOFF)
        termios.tcflow(terminal, termios.TCOON)
        time.sleep(1)
        print("after restarting the output: %d more bytes shown, the program %s" % (
            output.total - shown, "waits for input" if waits_for_input(pid) else "is still busy"))
        # A program that ends on one more Ctrl+C reads its keys: the last
        # one was lost on the way (the line discipline eats a Ctrl+C that
        # comes before the program's modes, where SIGINT is ignored).
        os.write(controller, b"\x03")
        time.sleep(1)
        print("after one more Ctrl+C the program %s" % (
            "has ended" if process_state(pid) in (None, "Z") else "still runs"))
        print("replay: %s %s --replay %s:%d" % (sys.argv[0], os.path.dirname(
            os.path.dirname(self.path)), self.program, self.seed))

    def check_end(self, status, before, after, directory):
        problems = []
        if not ending_allowed(status):
            problems.append("ended with status %d" % status)
        if after != before:
            problems.append("modes not restored: %s, were %s" % (after, before))
        reports = sanitizer_reports(directory)
        if reports:
            problems.append("sanitizer report:\n" + reports[0][-3000:])
        if problems:
            self.problem = "; ".join(problems)
            print("FAIL %s seed %d (TERM=%s LC_ALL=%s, %d bytes): %s"
                  % (self.program, self.seed, self.term, self.locale, self.written, self.problem))
            print("replay: %s %s --replay %s:%d" % (sys.argv[0], os.path.dirname(
                os.path.dirname(self.path)), self.program, self.seed))


class Tally:
    def __init__(self):
        self.runs = self.bytes = self.hangs = self.failures = self.early = 0
        self.endings = {}

    def add(self, run):
        self.runs += 1
        self.bytes += run.written
        self.hangs += run.hung
        self.failures += run.problem is not None and not run.hung
        self.early += run.early
        if run.status is not None:
            self.endings[run.status] = self.endings.get(run.status, 0) + 1


def soak(build, program, seconds, seed, max_bytes, terms, tally):
    deadline = time.monotonic() + seconds
    index = 0
    while time.monotonic() < deadline:
        run = Run(build, program, seed + index, max_bytes, terms)
        run.go()
        tally.add(run)
        index += 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--program", choices=["talmeris", "quorvan", "both"], default="both")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--max-bytes", type=int, default=65536)
    parser.add_argument("--replay", metavar="PROGRAM:SEED")
    arguments = parser.parse_args()
    terms = available_terms()
    if not terms:
        print("no terminfo entry for any of %s" % ", ".join(TERMS))
        return 1
    for program in PROGRAMS.values():
        if not os.access(os.path.join(arguments.build, program), os.X_OK):
            print("%s not built in %s" % (program, arguments.build))
            return 1
    tally = Tally()
    if arguments.replay:
        program, seed = arguments.replay.split(":")
        run = Run(arguments.build, program, int(seed), arguments.max_bytes, terms)
        run.go()
        tally.add(run)
    else:
        seed = arguments.seed if arguments.seed is not None else random.randrange(1 << 30)
        if arguments.program == "both":
            # Side by side, each in a process of its own (a process that
            # starts programs runs no second thread while it does) and from
            # its own seeds.
            workers = [subprocess.Popen([sys.executable, sys.argv[0], arguments.build,
                                         "--program", p, "--seconds", str(arguments.seconds),
                                         "--seed", str(seed + n * 1000003),
                                         "--max-bytes", str(arguments.max_bytes)])
                       for n, p in enumerate(PROGRAMS)]
            return max(worker.wait() for worker in workers)
        print("%s: seed %d, %.0f s" % (arguments.program, seed, arguments.seconds), flush=True)
        soak(arguments.build, arguments.program, arguments.seconds, seed,
             arguments.max_bytes, terms, tally)
    endings = ", ".join("%s %d" % (ending_name(status), count)
                        for status, count in sorted(tally.endings.items()))
    print("%s: runs %d (%d ended before the last Ctrl+C), bytes %d, hangs %d, failures %d; "
          "ended by %s" % (arguments.replay or arguments.program, tally.runs, tally.early,
                           tally.bytes, tally.hangs, tally.failures, endings or "nothing"))
    return 0 if tally.hangs == 0 and tally.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
