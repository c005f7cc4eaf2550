#!/usr/bin/env python3
"""Runs a command (wine and a test program) in a console of its own: a
pseudo-terminal of 80x25, which wine makes the program's console, with
TERM=xterm-256color. What the program writes to the console comes out here
as text, the escape sequences dropped; the exit status is the command's.
GoogleTest's listing of the tests (--gtest_list_tests) needs no console and
goes through plain pipes, so that it keeps its layout for CTest.

Usage: run_in_console.py COMMAND [ARGUMENT...]
"""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import sys
import termios
import time

ROWS, COLUMNS = 25, 80
TIMEOUT_SECONDS = 120
ESCAPES = re.compile(rb"\x1b\[[0-9;?]*[ -/]*[@-~]|\x1b[()][0-9A-Za-z]|\x1b[=>]|[\x00-\x08\x0b-\x1f]")
FORWARD = re.compile(rb"\x1b\[([0-9]*)C")  # wine moves over blanks instead of writing them


def main(command):
    if not command:
        print(__doc__, file=sys.stderr)
        return 2
    if "--gtest_list_tests" in command:
        return subprocess.run(command, stdin=subprocess.DEVNULL, timeout=TIMEOUT_SECONDS).returncode
    master, slave = pty.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", ROWS, COLUMNS, 0, 0))

    def take_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    environment = dict(os.environ, TERM="xterm-256color")
    child = subprocess.Popen(command, stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                             preexec_fn=take_terminal, env=environment)
    os.close(slave)
    shown = bytearray()
    deadline = time.monotonic() + TIMEOUT_SECONDS
    streams = [master, child.stderr.fileno()]
    while streams and time.monotonic() < deadline:
        ready, _, _ = select.select(streams, [], [], 1)
        for stream in ready:
            try:
                chunk = os.read(stream, 65536)
            except OSError:  # the terminal's other side has closed
                chunk = b""
            if not chunk:
                streams.remove(stream)
            elif stream == master:
                shown += chunk
            else:
                sys.stderr.buffer.write(chunk)
    if streams:
        child.kill()
        print("run_in_console: no end after %d s" % TIMEOUT_SECONDS, file=sys.stderr)
    status = child.wait()
    text = FORWARD.sub(lambda m: b" " * int(m.group(1) or 1), bytes(shown))
    text = ESCAPES.sub(b"", text).replace(b"\r", b"")
    sys.stdout.buffer.write(text + (b"" if text.endswith(b"\n") else b"\n"))
    return status if not streams else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
