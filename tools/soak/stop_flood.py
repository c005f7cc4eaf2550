#!/usr/bin/env python3
"""A flood of Ctrl+Z, Ctrl+S and Ctrl+Q among letters into a pseudo-terminal,
to count the runs a program is left blocked in a write.

Each run starts the program as the leader of a session of its own on a pty
(no job-control shell: every Ctrl+Z is a stop the kernel discards, so the
program turns flow control on and off again and again), writes random
chunks of `abcdefgh`, Ctrl+Z, Ctrl+S and Ctrl+Q for FLOOD_SECONDS, and then
gives it IDLE_LIMIT seconds to read the rest and wait for more. A program
that is still blocked in a write to the terminal then is counted, and its
output is started again from outside (tcflow TCOOFF, TCOON): the bytes
that then come show that stopped output was what held it.

    tools/soak/stop_flood.py PROGRAM [--runs N] [--seed N]

The status is 0 when no run was left blocked, 1 otherwise.
"""

import argparse
import fcntl
import os
import random
import struct
import subprocess
import sys
import termios
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pty_soak import (COLUMNS, ROWS, Output, end_on_pty, process_state,  # noqa: E402
                      take_terminal, wait_for_raw_mode, waits_for_input)

FLOOD_SECONDS = 3.0
IDLE_LIMIT = 3.0
FLOOD_BYTES = b"abcdefgh\x1a\x13\x11"


def blocked_in_write(pid):
    try:
        with open("/proc/%d/wchan" % pid) as f:
            return process_state(pid) == "S" and f.read() == "wait_woken"
    except OSError:
        return False


def waits_within(pid, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if waits_for_input(pid):
            return True
        time.sleep(0.05)
    return False


def one_run(program, rng):
    """Whether the run left the program blocked in a write."""
    controller, terminal = os.openpty()
    fcntl.ioctl(terminal, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))
    process = subprocess.Popen([program], stdin=terminal, stdout=terminal,
                               stderr=subprocess.DEVNULL, start_new_session=True,
                               preexec_fn=take_terminal, cwd="/tmp",
                               env=dict(os.environ, TERM="xterm-256color"))
    os.set_blocking(controller, False)
    output = Output(controller)
    output.start()
    try:
        wait_for_raw_mode(process, terminal)
        end = time.monotonic() + FLOOD_SECONDS
        while time.monotonic() < end and process.poll() is None:
            chunk = bytes(rng.choice(FLOOD_BYTES) for _ in range(rng.randrange(1, 3000)))
            try:
                os.write(controller, chunk)
            except BlockingIOError:
                time.sleep(0.001)
        if process.poll() is not None or waits_within(process.pid, IDLE_LIMIT):
            return False
        # A write that waits on a slow reader goes on; one on stopped output
        # shows nothing more.
        shown = output.total
        time.sleep(1)
        if not blocked_in_write(process.pid) or output.total != shown:
            return False
        termios.tcflow(terminal, termios.TCOOFF)
        termios.tcflow(terminal, termios.TCOON)
        time.sleep(0.3)
        print("blocked in a write; after restarting the output %d more bytes shown"
              % (output.total - shown), flush=True)
        return True
    finally:
        end_on_pty(process, output, controller, terminal)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--seed", type=int, default=5)
    arguments = parser.parse_args()
    rng = random.Random(arguments.seed)
    blocked = sum(one_run(os.path.abspath(arguments.program), rng)
                  for _ in range(arguments.runs))
    print("%s: left blocked in a write in %d of %d runs"
          % (arguments.program, blocked, arguments.runs))
    return 0 if blocked == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
