#!/usr/bin/env python3
"""The console's real terminal, end to end: console_demo in a private tmux
server, keys in through send-keys, cells out through capture-pane.

Usage: console_e2e.py TMUX DEMO CASE   (CASE "list" prints the case names)
"""

import os
import pty
import signal
import subprocess
import sys
import termios

from tmux_pane import (COLUMNS, ROWS, Page, TmuxPane, check, check_idle, look_8_colours, look_16_colours,
                       look_monochrome, row_text, run_cases, wait_until)
from tmux_pane import check_page as check_pane_page

# What console_demo draws, as (row, column, text, PC foreground, PC background).
DEMO_TEXTS = [
    (3, 10, "HELLO", 14, 0),
    (3, 15, "X", 0, 7),
    (25, 1, "ROW 25 STAYS", 11, 0),
]
DEMO_BACKGROUND = (7, 0)  # the cells the demo leaves as they start


def demo_page():
    page = Page(*DEMO_BACKGROUND)
    for row, column, text, fg, bg in DEMO_TEXTS:
        page.put(row, column, text, fg, bg)
    return page


def check_page(pane, look, rows=range(1, ROWS + 1)):
    check_pane_page(pane, demo_page(), look, rows)


def start_demo(pane):
    pane.start()
    pane.wait_for_text(3, "HELLOX", column=10)
    pane.wait_for_text(25, "ROW 25 STAYS")


def end_with_q(pane):
    pane.send("q")
    status = pane.wait_for_status()
    check(status == 0, "exit status %d, want 0" % status)
    check(pane.stty_restored(), "stty -g differs after the end")
    check(pane.read("stderr.txt") == b"", "stderr: %r" % pane.read("stderr.txt"))


# --- cases -------------------------------------------------------------------


def case_page(tmux, demo):
    """Colours on explicit black, the bell, the hidden cursor; after the end
    the last screen, row 25 included, stays and the modes are restored."""
    with TmuxPane(tmux, demo, "tmux-256color", name="page") as pane:
        check(pane.value("#{window_bell_flag}") == "0", "bell flag set before the start")
        start_demo(pane)
        check_page(pane, look_16_colours)
        wait_until(lambda: pane.bells() == 1, "one bell, counted %d" % pane.bells())
        check(pane.value("#{window_bell_flag}") == "1", "tmux saw no bell")
        check(pane.cursor()[2] is False, "cursor visible while the demo waits")
        end_with_q(pane)
        check_page(pane, look_16_colours)
        check(pane.bells() == 1, "bells after the end: %d" % pane.bells())
        check(pane.cursor()[2] is True, "cursor still hidden after the end")


KEYS_TMUX = [
    ("Left", "KEY 0 75"), ("Right", "KEY 0 77"), ("Up", "KEY 0 72"), ("Down", "KEY 0 80"),
    ("Home", "KEY 0 71"), ("End", "KEY 0 79"), ("PPage", "KEY 0 73"), ("NPage", "KEY 0 81"),
    ("IC", "KEY 0 82"), ("DC", "KEY 0 83"), ("F1", "KEY 0 59"), ("F10", "KEY 0 68"),
    ("C-Left", "KEY 0 115"), ("C-Right", "KEY 0 116"), ("C-End", "KEY 0 117"),
    ("BSpace", "KEY 8"), ("Enter", "KEY 13"), ("Tab", "KEY 9"), ("C-c", "KEY 3"),
    ("C-\\", "KEY 28"), ("C-]", "KEY 29"), ("C-j", "KEY 10"), ("Escape", "KEY 27"),
    ("a", "KEY 97"), ("C-h", "KEY 8"), ("F12", "KEY 0 134"),
]
# Keys whose sequences some entries leave undefined: Home and End under
# xterm's entry inside tmux, Ctrl+cursor keys under screen, linux and vt100,
# F1-F4 under linux, F5-F12, Ins, Del, PgUp and PgDn under vt100.
KEYS_FIXED_UP = [
    ("Home", "KEY 0 71"), ("End", "KEY 0 79"), ("C-Left", "KEY 0 115"), ("C-Right", "KEY 0 116"),
    ("C-End", "KEY 0 117"), ("BSpace", "KEY 8"), ("F1", "KEY 0 59"), ("F4", "KEY 0 62"),
    ("F5", "KEY 0 63"), ("F10", "KEY 0 68"), ("IC", "KEY 0 82"), ("DC", "KEY 0 83"),
    ("PPage", "KEY 0 73"), ("NPage", "KEY 0 81"), ("Left", "KEY 0 75"), ("Up", "KEY 0 72"),
    ("Escape", "KEY 27"),
]


def check_keys(tmux, demo, term, keys):
    with TmuxPane(tmux, demo, term, name="keys") as pane:
        start_demo(pane)
        for key, shown in keys:
            pane.send(key)
            pane.wait_for_text(5, shown.ljust(20))
        end_with_q(pane)


def case_keys_tmux(tmux, demo):
    """Raw mode: Ctrl+C, Ctrl+Z and Ctrl+\\ are keys; terminfo keys become PC keys."""
    check_keys(tmux, demo, "tmux-256color", KEYS_TMUX)


def case_keys_xterm(tmux, demo):
    check_keys(tmux, demo, "xterm-256color", KEYS_FIXED_UP)


def case_keys_screen(tmux, demo):
    check_keys(tmux, demo, "screen", KEYS_FIXED_UP)


def case_keys_linux(tmux, demo):
    check_keys(tmux, demo, "linux", KEYS_FIXED_UP)


def case_keys_vt100(tmux, demo):
    check_keys(tmux, demo, "vt100", KEYS_FIXED_UP)


def case_typed_ahead(tmux, demo):
    """Keys typed while the program is busy are all polled afterwards, in
    order, escape sequences decoded; polling with none left returns nothing."""
    with TmuxPane(tmux, demo, "tmux-256color", name="ahead") as pane:
        start_demo(pane)
        pane.send("p", "x", "y", "Left", "Escape", "F1", "z", "Enter")
        pane.wait_for_text(6, "POLLED 120 121 0 75 27 0 59 122 13")
        check(pane.text(6).rstrip() == "POLLED 120 121 0 75 27 0 59 122 13",
              "row 6: %r" % pane.text(6))
        end_with_q(pane)


def case_eight_colours(tmux, demo):
    """Bright foregrounds as bold on an 8-colour terminal."""
    with TmuxPane(tmux, demo, "screen", name="eight") as pane:
        start_demo(pane)
        check_page(pane, look_8_colours)
        end_with_q(pane)
        check_page(pane, look_8_colours)


def case_monochrome(tmux, demo):
    """Bold for bright, reverse for a light background, without colours."""
    with TmuxPane(tmux, demo, "vt100", name="mono") as pane:
        start_demo(pane)
        check_page(pane, look_monochrome)
        end_with_q(pane)
        check_page(pane, look_monochrome)


def check_signal(tmux, demo, signal_number):
    with TmuxPane(tmux, demo, "tmux-256color", name="sig%d" % signal_number) as pane:
        start_demo(pane)
        pane.signal_program(signal_number)
        status = pane.wait_for_status()
        check(status == 128 + signal_number,
              "exit status %d, want %d (ended by the signal)" % (status, 128 + signal_number))
        check(pane.stty_restored(), "stty -g differs after the signal")
        check(pane.cursor()[2] is True, "cursor still hidden after the signal")
        # The shell may report the signal on the bottom row.
        check_page(pane, look_16_colours, rows=range(1, ROWS))


def signal_case(signal_number):
    return lambda tmux, demo: check_signal(tmux, demo, signal_number)


ZEK_SCRIPT = "#!/bin/sh\nstty -g > stty-zek\nexit 7\n"


def case_hand_off(tmux, demo):
    """The menu hand-off: terminal restored, then the file runs in our place."""
    with TmuxPane(tmux, demo, "tmux-256color", name="handoff") as pane:
        with open(pane.path("ZEK.EXE"), "w") as f:
            f.write(ZEK_SCRIPT)
        os.chmod(pane.path("ZEK.EXE"), 0o755)
        start_demo(pane)
        pane.send("m")
        status = pane.wait_for_status()
        check(status == 7, "exit status %d, want 7 from ZEK.EXE" % status)
        check(pane.read("stty-zek") == pane.read("stty-before"),
              "the terminal was not restored before the hand-off")
        check(pane.stty_restored(), "stty -g differs after the hand-off")
        check_page(pane, look_16_colours)


def case_hand_off_fails(tmux, demo):
    """A menu file that cannot be started ends the process with 126 and says
    why on stderr, once the terminal is restored."""
    with TmuxPane(tmux, demo, "tmux-256color", name="handofffail") as pane:
        start_demo(pane)
        pane.send("m")
        status = pane.wait_for_status()
        check(status == 126, "exit status %d, want 126" % status)
        message = pane.read("stderr.txt")
        check(message == b"console_demo: cannot start ./ZEK.EXE: No such file or directory\n",
              "stderr: %r" % message)
        check(pane.stty_restored(), "stty -g differs")
        check_page(pane, look_16_colours)


def case_exception(tmux, demo):
    """A failure escaping the program: terminal restored first, then its
    message on stderr, status 1, and the page stays."""
    with TmuxPane(tmux, demo, "tmux-256color", name="exception") as pane:
        start_demo(pane)
        pane.send("e")
        status = pane.wait_for_status()
        check(status == 1, "exit status %d, want 1" % status)
        message = pane.read("stderr.txt").decode()
        check(message == "console_demo: the demo failed on purpose\n", "stderr: %r" % message)
        check(pane.stty_restored(), "stty -g differs")
        check(pane.cursor()[2] is True, "cursor still hidden")
        check_page(pane, look_16_colours)


def case_small_window(tmux, demo):
    """A small window shows the notice; keys typed before it keep their place,
    keys typed at it sound the bell and are dropped; growing back repaints
    the page from the model, and a larger window keeps it at the top left."""
    with TmuxPane(tmux, demo, "tmux-256color", name="small") as pane:
        start_demo(pane)
        pane.send("p")  # busy for a moment: the keys and the resize wait
        pane.send("x", "y")
        pane.resize(60, 20)
        pane.wait_for_notice(60, 20)
        pane.send("a")
        wait_until(lambda: pane.bells() == 2, "the bell for a key at the notice")
        pane.resize(45, 10)
        pane.wait_for_notice(45, 10)
        pane.resize(80, 25)
        pane.wait_for_text(5, "KEY 121 ")
        check(pane.text(6).rstrip() == "POLLED", "row 6: %r" % pane.text(6))
        pane.wait_for_text(3, "HELLOX", column=10)
        pane.resize(100, 30)
        wait_until(lambda: pane.value("#{pane_width}x#{pane_height}") == "100x30", "the resize")
        pane.send("Left")
        pane.wait_for_text(5, "KEY 0 75")
        grid = pane.capture()
        check(row_text(grid, 3)[9:15] == "HELLOX", "page moved:\n" + pane.screen_text())
        check(pane.bells() == 2, "bells: %d" % pane.bells())
        end_with_q(pane)


def case_starts_small(tmux, demo):
    """Started at 80x24: the notice, an Enter at it beeps and is dropped,
    and the page comes once the window is large enough."""
    with TmuxPane(tmux, demo, "tmux-256color", width=80, height=24, name="startsmall") as pane:
        pane.start()
        pane.wait_for_notice(80, 24)
        pane.send("Enter")  # the demo's own bell, then one for Enter
        wait_until(lambda: pane.bells() == 2, "the bell for Enter at the notice")
        pane.resize(80, 25)
        pane.wait_for_text(3, "HELLOX", column=10)
        check_page(pane, look_16_colours)
        check(pane.text(5).strip() == "", "a key reached the demo: %r" % pane.text(5))
        end_with_q(pane)


def case_ctrl_c_at_notice(tmux, demo):
    """Ctrl+C at the notice ends at once with status 0, the terminal restored."""
    with TmuxPane(tmux, demo, "tmux-256color", width=70, height=20, name="noticebreak") as pane:
        pane.start()
        pane.wait_for_notice(70, 20)
        pane.send("C-c")
        status = pane.wait_for_status()
        check(status == 0, "exit status %d, want 0" % status)
        check(pane.stty_restored(), "stty -g differs")
        check(pane.cursor()[2] is True, "cursor still hidden")


def case_stale_size_variables(tmux, demo):
    """LINES and COLUMNS exported by a shell do not decide the size: an 80x25
    window shows the page although they say 80x24."""
    with TmuxPane(tmux, demo, "tmux-256color", name="stale", environment={"LINES": "24", "COLUMNS": "80"}) as pane:
        start_demo(pane)
        check_page(pane, look_16_colours)
        end_with_q(pane)


def case_idle_cpu(tmux, demo):
    """No processor time while waiting for a key, at the page and at the notice."""
    with TmuxPane(tmux, demo, "tmux-256color", name="idle") as pane:
        start_demo(pane)
        check_idle(pane, "waiting for a key")
        pane.resize(60, 20)
        pane.wait_for_notice(60, 20)
        check_idle(pane, "at the notice")
        pane.resize(80, 25)
        pane.wait_for_text(3, "HELLOX", column=10)
        end_with_q(pane)


def case_unknown_terminal(tmux, demo):
    """An unknown TERM: one message, status 1, nothing written to the terminal."""
    with TmuxPane(tmux, demo, "no-such-terminal", name="unknown") as pane:
        pane.start()
        status = pane.wait_for_status()
        check(status == 1, "exit status %d, want 1" % status)
        message = pane.read("stderr.txt").decode()
        check(message.count("\n") == 1 and "no-such-terminal" in message,
              "stderr: %r" % message)
        check(pane.stty_restored(), "stty -g differs")
        output = pane.read("output.bin") if os.path.exists(pane.path("output.bin")) else b""
        check(output == b"", "written to the terminal: %r" % output[:80])


def case_dumb_terminal(tmux, demo):
    """A terminal type that cannot place the cursor cannot show the page."""
    with TmuxPane(tmux, demo, "dumb", name="dumb") as pane:
        pane.start()
        status = pane.wait_for_status()
        check(status == 1, "exit status %d, want 1" % status)
        message = pane.read("stderr.txt").decode()
        check(message.count("\n") == 1 and "cannot place the cursor" in message,
              "stderr: %r" % message)
        check(pane.stty_restored(), "stty -g differs")


def run_without_terminal(demo, stdin):
    result = subprocess.run([demo], stdin=stdin, capture_output=True, timeout=10)
    check(result.returncode == 1, "exit status %d, want 1" % result.returncode)
    check(result.stdout == b"", "stdout: %r" % result.stdout[:80])
    message = result.stderr.decode()
    check(message.count("\n") == 1 and "needs an interactive terminal" in message,
          "stderr: %r" % message)


def case_no_terminal(tmux, demo):
    """stdin or stdout not a tty: one message on stderr, status 1."""
    run_without_terminal(demo, subprocess.DEVNULL)
    controller, terminal = pty.openpty()
    try:
        modes = termios.tcgetattr(terminal)
        run_without_terminal(demo, terminal)  # stdin a tty, stdout a pipe
        check(termios.tcgetattr(terminal) == modes, "the tty's modes changed")
    finally:
        os.close(controller)
        os.close(terminal)


CASES = {
    "page": case_page,
    "keys-tmux": case_keys_tmux,
    "keys-xterm": case_keys_xterm,
    "keys-screen": case_keys_screen,
    "keys-linux": case_keys_linux,
    "keys-vt100": case_keys_vt100,
    "typed-ahead": case_typed_ahead,
    "eight-colours": case_eight_colours,
    "monochrome": case_monochrome,
    "sigterm": signal_case(signal.SIGTERM),
    "sighup": signal_case(signal.SIGHUP),
    "sigint": signal_case(signal.SIGINT),
    "sigquit": signal_case(signal.SIGQUIT),
    "hand-off": case_hand_off,
    "hand-off-fails": case_hand_off_fails,
    "exception": case_exception,
    "small-window": case_small_window,
    "starts-small": case_starts_small,
    "ctrl-c-at-notice": case_ctrl_c_at_notice,
    "idle-cpu": case_idle_cpu,
    "stale-size-variables": case_stale_size_variables,
    "unknown-terminal": case_unknown_terminal,
    "dumb-terminal": case_dumb_terminal,
    "no-terminal": case_no_terminal,
}


def main(arguments):
    return run_cases(CASES, arguments, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
