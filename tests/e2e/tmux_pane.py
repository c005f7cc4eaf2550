"""The one end-to-end harness: a program run in a pane of a private tmux
server, its screen read back as cells, and those cells compared with an
expected page in the PC's colours.

The pane runs a small shell wrapper that records `stty -g` before and after
the program, the program's exit status and its stderr, so a test can tell
whether the terminal's modes were restored. The program starts only when the
test says so (after the pane's output is being recorded, to count bells).
Every server is killed when the test is done; a pane left behind by a killed
test ends by itself after a while, and the server with it.
"""

import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import textwrap
import time

ROWS = 25
COLUMNS = 80
WAIT_SECONDS = 10.0
PANE_LINGER_SECONDS = 60  # how long a wrapper waits after the program

_WRAPPER = """\
ulimit -c 0
dir=$1 term=$2 program=$3
shift 3
cd "$dir"
echo $$ > shell.pid
stty -g > stty-before
while [ ! -f go ]; do sleep 0.02; done
{interrupt}{shell}{exports}TERM="$term" "$program" "$@" 2> stderr.txt
echo $? > status
{prompt}stty -g > stty-after
sleep {linger}
"""
# What a pane made with prompt=True prints once the program has ended, where
# the terminal's cursor is, as a shell's prompt would.
PROMPT = "PROMPT> "
# The interactive shell of a pane made with jobs=True: its prompt is PROMPT,
# and before each prompt once the program has started it records the last
# status and the modes, as the wrapper does.
_JOBS_SHELL = ("PS1='%s' PROMPT_COMMAND='s=$?; if [ -f started ]; then stty -g > stty-after; "
               "echo $s > status; fi' exec bash --norc --noprofile -i\n" % PROMPT)
# The statuses a job-control shell gives a stopped job: not an end.
STOPPED_STATUSES = (128 + signal.SIGSTOP, 128 + signal.SIGTSTP)


def window_notice(width, height):
    """The lines a window of width x height shows instead of the page: the
    notice word-wrapped to the window, within 80x25, cut to its rows."""
    text = ("This program needs a window of 80x25; this one is %dx%d. "
            "Enlarge it, or press Ctrl+C to leave." % (width, height))
    return textwrap.wrap(text, max(1, min(width, COLUMNS)))[:max(1, min(height, ROWS))]


class Cell:
    """One character cell as tmux shows it: colours are colour numbers or
    None for the terminal's default."""

    def __init__(self, character=" ", fg=None, bg=None, bold=False, reverse=False):
        self.character = character
        self.fg = fg
        self.bg = bg
        self.bold = bold
        self.reverse = reverse

    def look(self):
        return (self.fg, self.bg, self.bold, self.reverse)

    def __repr__(self):
        return "%r fg=%s bg=%s%s%s" % (self.character, self.fg, self.bg,
                                       " bold" if self.bold else "",
                                       " reverse" if self.reverse else "")


class _Style:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None
        self.bg = None
        self.bold = False
        self.reverse = False

    def apply(self, parameters):
        values = [int(p) if p else 0 for p in parameters.split(";")] if parameters else [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                self.reset()
            elif v == 1:
                self.bold = True
            elif v == 22:
                self.bold = False
            elif v == 7:
                self.reverse = True
            elif v == 27:
                self.reverse = False
            elif 30 <= v <= 37:
                self.fg = v - 30
            elif 90 <= v <= 97:
                self.fg = v - 90 + 8
            elif v == 39:
                self.fg = None
            elif 40 <= v <= 47:
                self.bg = v - 40
            elif 100 <= v <= 107:
                self.bg = v - 100 + 8
            elif v == 49:
                self.bg = None
            elif v in (38, 48) and i + 2 < len(values) and values[i + 1] == 5:
                if v == 38:
                    self.fg = values[i + 2]
                else:
                    self.bg = values[i + 2]
                i += 2
            i += 1

    def cell(self, character):
        return Cell(character, self.fg, self.bg, self.bold, self.reverse)


_ESCAPE = re.compile(r"\x1b\[([0-9;]*)m|\x1b\(B|\x1b\(0|(.)", re.DOTALL)


def parse_capture(text, rows=ROWS, columns=COLUMNS):
    """The cells of `capture-pane -p -e -N` output. tmux only writes the
    changes of style, which carry over from one line to the next."""
    style = _Style()
    grid = []
    for line in text.split("\n")[:rows]:
        row = []
        for match in _ESCAPE.finditer(line):
            if match.group(1) is not None:
                style.apply(match.group(1))
            elif match.group(2) is not None:
                row.append(style.cell(match.group(2)))
        row = row[:columns]
        row += [Cell() for _ in range(columns - len(row))]
        grid.append(row)
    while len(grid) < rows:
        grid.append([Cell() for _ in range(columns)])
    return grid


def row_text(grid, row):
    """Row 1..25 as text."""
    return "".join(cell.character for cell in grid[row - 1])


# --- the PC's colours as tmux shows them -----------------------------------------

# PC palette numbers 0-7 to terminal (ANSI) colour numbers: red and blue
# swapped; 8-15 are the bright versions in the same order.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def look_16_colours(fg, bg):
    """tmux's (fg, bg, bold, reverse) of a PC colour pair with 16 colours or more."""
    return (PC_TO_ANSI[fg & 7] + (fg & 8), PC_TO_ANSI[bg], False, False)


def look_8_colours(fg, bg):
    """With 8 colours a bright foreground is its base colour in bold."""
    return (PC_TO_ANSI[fg & 7], PC_TO_ANSI[bg], fg >= 8, False)


def look_monochrome(fg, bg):
    """Without colours: bold for bright, reverse for a light background."""
    return (None, None, fg >= 8, bg != 0)


# --- expected pages ---------------------------------------------------------------


class Page:
    """25x80 of (character, PC foreground, PC background) and a cursor."""

    def __init__(self, fg=7, bg=0):
        self.cells = [[(" ", fg, bg) for _ in range(COLUMNS)] for _ in range(ROWS)]
        self.cursor = None  # (row, column, visible)

    def put(self, row, column, text, fg, bg):
        for i, character in enumerate(text):
            self.cells[row - 1][column - 1 + i] = (character, fg, bg)

    def text(self, row):
        return "".join(cell[0] for cell in self.cells[row - 1])


# The colour letters of the golden page files, as PC foreground and background.
PAGE_LETTER_COLOURS = {
    ".": (7, 0), "#": (0, 7), "y": (14, 0), "w": (15, 0), "r": (12, 0),
    "g": (2, 0), "c": (3, 0), "m": (5, 0), "C": (11, 0), "M": (13, 0),
}


def load_page(path):
    """A golden page file: comment lines starting with #, then 25 text rows
    and 25 colour rows, one letter per cell, each row between bars."""
    with open(path) as f:
        rows = [line.rstrip("\n")[1:-1] for line in f if not line.startswith("#")]
    if len(rows) != 2 * ROWS or any(len(r) != COLUMNS for r in rows):
        raise TestFailure("%s: not 50 rows of 80 cells" % path)
    page = Page()
    for r in range(ROWS):
        for c, (character, letter) in enumerate(zip(rows[r], rows[ROWS + r])):
            if letter not in PAGE_LETTER_COLOURS:
                raise TestFailure("%s: row %d column %d: unknown colour letter %r" % (path, r + 1, c + 1, letter))
            page.cells[r][c] = (character,) + PAGE_LETTER_COLOURS[letter]
    return page


def page_differences(grid, page, look=look_16_colours, rows=range(1, ROWS + 1), blank_by_background=False):
    """Cells where the pane differs from the page. A blank cell's foreground
    cannot be seen; with blank_by_background only its background counts."""
    differences = []
    for row in rows:
        for column in range(1, COLUMNS + 1):
            cell = grid[row - 1][column - 1]
            character, fg, bg = page.cells[row - 1][column - 1]
            want = look(fg, bg)
            if blank_by_background and character == " " and cell.character == " ":
                same = cell.bg == want[1] and not cell.reverse
            else:
                same = cell.character == character and cell.look() == want
            if not same:
                differences.append("row %d column %d: %r, want %r %s"
                                   % (row, column, cell, character, want))
    return differences


def screen_of(grid):
    return "\n".join(row_text(grid, r).rstrip() for r in range(1, ROWS + 1))


def check_page(pane, page, look=look_16_colours, rows=range(1, ROWS + 1)):
    """The pane shows the page now, cell for cell."""
    grid = pane.capture()
    differences = page_differences(grid, page, look, rows)
    check(not differences, "page differs at %d cells, first: %s\n%s"
          % (len(differences), differences[:5], screen_of(grid)))


class TestFailure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def wait_until(predicate, what, seconds=WAIT_SECONDS):
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TestFailure("timed out waiting for " + what)
        time.sleep(0.02)


def kill_server(tmux, server, socket):
    """Ends a private server, and removes the socket tmux leaves behind."""
    subprocess.run([tmux, "-L", server, "kill-server"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if socket:
        try:
            os.unlink(socket)
        except FileNotFoundError:
            pass


class Answering:
    """Answers typed as a user does, the text and then Enter, by whatever
    types and presses keys: a pane or a driver that also keeps the keys."""

    def answer(self, text):
        self.type(text)
        self.press("Enter")

    def answers(self, texts):
        for text in texts:
            self.answer(text)


class TmuxPane(Answering):
    """A private tmux server with one window running program under term."""

    def __init__(self, tmux, program, term, width=COLUMNS, height=ROWS, name="pane",
                 arguments=(), environment=None, prompt=False, jobs=False, outlives_interrupt=False):
        """arguments: the program's command line; environment: variables
        set for the program alone; prompt: print PROMPT after the program;
        jobs: run an interactive shell with job control, given the command
        by start(); outlives_interrupt: the wrapper lives on when the
        terminal's Ctrl+C interrupts the program (a program that leaves the
        terminal's signal keys on, as wine does, gets SIGINT for it, and so
        does the wrapper beside it)."""
        self.tmux_program = tmux
        self.prompt = prompt
        self.jobs = jobs
        self.dir = tempfile.mkdtemp(prefix="e2e-%s-" % name)
        self.server = "e2e-%s-%d-%d" % (name, os.getpid(), int(time.monotonic() * 1000))
        self.program = os.path.abspath(program)
        self.term = term
        self.arguments = list(arguments)
        self.environment = dict(environment or {})
        self.size = (width, height)
        self.outlives_interrupt = outlives_interrupt
        self.socket = None

    def __enter__(self):
        wrapper = os.path.join(self.dir, "wrapper.sh")
        with open(wrapper, "w") as f:
            exports = "".join("%s=%s " % (name, shlex.quote(value))
                              for name, value in sorted(self.environment.items()))
            shell = _JOBS_SHELL if self.jobs else ""
            prompt = "printf '%%s' '%s'\n" % PROMPT if self.prompt else ""
            # A trap, not an ignored signal, which the program would inherit.
            interrupt = "trap : INT\n" if self.outlives_interrupt else ""
            f.write(_WRAPPER.format(linger=PANE_LINGER_SECONDS, exports=exports, shell=shell,
                                    prompt=prompt, interrupt=interrupt))
        self.tmux("new-session", "-d", "-x", str(self.size[0]), "-y", str(self.size[1]),
                  " ".join(shlex.quote(a) for a in ["sh", wrapper, self.dir, self.term,
                                                    self.program] + self.arguments))
        self.socket = self.value("#{socket_path}")
        self.tmux("set-option", "-g", "status", "off")
        self.tmux("set-option", "-g", "monitor-bell", "on")
        self.tmux("pipe-pane", "-o", "cat > %s" % os.path.join(self.dir, "output.bin"))
        wait_until(lambda: self.has("stty-before"), "the pane's shell")
        return self

    def __exit__(self, *exc):
        kill_server(self.tmux_program, self.server, self.socket)
        shutil.rmtree(self.dir, ignore_errors=True)
        return False

    def tmux(self, *arguments):
        result = subprocess.run([self.tmux_program, "-L", self.server, "-f", "/dev/null"]
                                + list(arguments), capture_output=True, text=True)
        if result.returncode != 0:
            raise TestFailure("tmux %s failed: %s" % (" ".join(arguments), result.stderr))
        return result.stdout

    def path(self, name):
        return os.path.join(self.dir, name)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def has(self, name):
        """The file's contents once the wrapper has written a whole line to it."""
        if not os.path.exists(self.path(name)):
            return None
        contents = self.read(name)
        return contents if contents.endswith(b"\n") else None

    def start(self):
        """Lets the wrapper start the program. A pane made with jobs=True runs
        an interactive shell with job control, which is given the command."""
        open(self.path("go"), "w").close()
        if self.jobs:
            self.wait_for_text(1, PROMPT)
            open(self.path("started"), "w").close()
            self.send("-l", "TERM=%s %s 2> stderr.txt" % (self.term, shlex.quote(self.program)))
            self.send("Enter")

    def capture(self):
        return parse_capture(self.tmux("capture-pane", "-p", "-e", "-N"))

    def text(self, row):
        return row_text(self.capture(), row)

    def wait_for_text(self, row, text, column=1, seconds=WAIT_SECONDS):
        def shows():
            line = self.text(row)
            return line[column - 1:column - 1 + len(text)] == text
        wait_until(shows, "%r at row %d, column %d; the pane shows:\n%s"
                   % (text, row, column, self.screen_text()), seconds)

    def wait_for_screen(self, text):
        """Waits until the text stands anywhere on the screen."""
        wait_until(lambda: text in self.screen_text(), "%r on the screen; the pane shows:\n%s"
                   % (text, self.screen_text()))

    def screen_text(self):
        grid = self.capture()
        return "\n".join(row_text(grid, r).rstrip() for r in range(1, ROWS + 1))

    def value(self, format_string):
        return self.tmux("display-message", "-p", format_string).strip()

    def cursor(self):
        """(row, column, visible), 1-based."""
        x, y, flag = self.value("#{cursor_x} #{cursor_y} #{cursor_flag}").split()
        return int(y) + 1, int(x) + 1, flag == "1"

    def send(self, *keys):
        self.tmux("send-keys", *keys)

    def type(self, text):
        # tmux takes a ";" that ends an argument for the end of its command.
        self.send("-l", text[:-1] + "\\;" if text.endswith(";") else text)

    def press(self, *names):
        self.send(*names)

    def alternate_screen(self):
        """Whether the pane shows the terminal's alternate screen."""
        return self.value("#{alternate_on}") == "1"

    def resize(self, width, height):
        self.tmux("resize-window", "-x", str(width), "-y", str(height))
        self.size = (width, height)  # a viewer (view) opens at the window's size

    def program_pid(self):
        """The program's process: the wrapper's shell's child, found with ps."""
        shell = int(self.read("shell.pid"))
        return wait_until(lambda: child_pid(shell), "the program's process")

    def signal_program(self, signal_number):
        os.kill(self.program_pid(), signal_number)

    def wait_for_status(self):
        """The program's exit status, as the wrapper's shell saw it."""
        def ended():
            text = self.has("status")
            return text if text and int(text) not in STOPPED_STATUSES else None
        text = wait_until(ended, "the program to end")
        wait_until(lambda: self.has("stty-after"), "the wrapper's stty")
        return int(text.strip())

    def wait_for_notice(self, width, height):
        """Waits until the pane shows the too-small window's notice for its
        size, and nothing else within the part of the window curses uses."""
        lines = window_notice(width, height)

        def shown():
            grid = self.capture()
            return all(row_text(grid, r)[:min(width, COLUMNS)].rstrip() ==
                       (lines[r - 1] if r <= len(lines) else "")
                       for r in range(1, min(height, ROWS) + 1))
        wait_until(shown, "the notice %r; the pane shows:\n%s" % (lines, self.screen_text()))

    def bells(self):
        """The BEL bytes the pane has written so far."""
        if not os.path.exists(self.path("output.bin")):
            return 0
        return self.read("output.bin").count(b"\a")

    def stty_restored(self):
        return self.read("stty-before") == self.read("stty-after")

    def view(self):
        """The pane's cells as a terminal attached to this server gets them.
        A capture of the pane itself reports cells that a bce terminal's
        erase cleared with the default colours, although tmux draws them in
        the erase's background; a read-only client of this server in a pane
        of a second private server, of type tmux-256color, gets every cell
        written out, and its capture shows what a user sees."""
        viewer = self.server + "-view"
        config = self.path("viewer.conf")
        with open(config, "w") as f:
            f.write("set-option -g status off\n")  # the client's pane is 80x25 from the start

        def viewer_tmux(*arguments):
            return subprocess.run([self.tmux_program, "-L", viewer, "-f", config] + list(arguments),
                                  capture_output=True, text=True).stdout
        client = " ".join(shlex.quote(a) for a in (
            "env", "-u", "TMUX", "TERM=tmux-256color", self.tmux_program, "-L", self.server,
            "attach-session", "-r"))
        viewer_tmux("new-session", "-d", "-x", str(self.size[0]), "-y", str(self.size[1]), client)
        socket = viewer_tmux("display-message", "-p", "#{socket_path}").strip()
        try:
            want = [row_text(self.capture(), r) for r in range(1, ROWS + 1)]

            def shown():
                grid = parse_capture(viewer_tmux("capture-pane", "-p", "-e", "-N"))
                return grid if [row_text(grid, r) for r in range(1, ROWS + 1)] == want else None
            return wait_until(shown, "the viewer to show the pane")
        finally:
            viewer_tmux("kill-server")
            if socket:
                try:
                    os.unlink(socket)
                except FileNotFoundError:
                    pass


def check_ended(pane, status):
    """The program ended with the status, the terminal's modes restored and
    its cursor shown."""
    got = pane.wait_for_status()
    check(got == status, "exit status %d, want %d" % (got, status))
    check(pane.stty_restored(), "stty -g differs after the end")
    wait_until(lambda: pane.cursor()[2], "the cursor to show after the end")


def check_no_stderr(pane):
    check(pane.read("stderr.txt") == b"", "stderr: %r" % pane.read("stderr.txt"))


def child_pid(parent):
    """A child process of parent, None when it has none; ps instead of /proc,
    which not every system has."""
    result = subprocess.run(["ps", "-A", "-o", "pid=", "-o", "ppid="], capture_output=True, text=True)
    for line in result.stdout.splitlines():
        pid, ppid = line.split()
        if int(ppid) == parent:
            return int(pid)
    return None


def process_state(pid):
    """ps's state letters of the process ("S", "T", "Z", ...), None once it is gone."""
    result = subprocess.run(["ps", "-o", "stat=", "-p", str(pid)], capture_output=True, text=True)
    state = result.stdout.strip()
    return state or None


def cpu_seconds(pid):
    """The processor time the process has used, whole seconds, from ps."""
    result = subprocess.run(["ps", "-o", "time=", "-p", str(pid)], capture_output=True, text=True)
    days, _, clock = result.stdout.strip().rpartition("-")
    seconds = 0
    for part in clock.split(":"):
        seconds = seconds * 60 + int(part)
    return seconds + (int(days) * 86400 if days else 0)


IDLE_SECONDS = 3


def check_idle(pane, what):
    """The program uses no processor time while it waits: less than a second
    over IDLE_SECONDS (a loop that spins would use them all)."""
    pid = pane.program_pid()
    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    used = cpu_seconds(pid) - before
    check(used < 1, "%d s of processor time in %d s %s" % (used, IDLE_SECONDS, what))


def install_signal_cleanup():
    """Turns SIGTERM and SIGHUP into an exit that runs every __exit__."""
    def leave(signal_number, frame):
        raise SystemExit(128 + signal_number)
    for s in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(s, leave)


class UsageError(Exception):
    """Arguments a case script cannot run with; the message says why."""


def program_case_arguments(arguments):
    """TMUX PROGRAM CASE: the case reported by its name, called with tmux and
    the program's absolute path."""
    return arguments[-1], (arguments[1], os.path.abspath(arguments[2]))


def only_for(program_kind):
    """Marks a case that only one program has (the month chart's drawing, for
    one): "list PROGRAM" leaves it out for the other."""
    def mark(case):
        case.only_for = program_kind
        return case
    return mark


def run_cases(cases, arguments, doc, count=4, prepare=program_case_arguments):
    """A case script's main: "list" prints the names of its cases, one a line
    (CMake registers a test for each), "list PROGRAM" those of one program,
    each followed by the resource a case takes turns with others for (its
    resource_lock), where it has one; otherwise the `count` arguments end in
    the name of the case to run, or the usage `doc` is printed (status 2).
    prepare(arguments) gives the label the case is reported by and the
    arguments it is called with, or raises UsageError."""
    if len(arguments) in (2, 3) and arguments[1] == "list":
        kind = arguments[2] if len(arguments) == 3 else None
        print("\n".join(" ".join([name] + ([case.resource_lock] if hasattr(case, "resource_lock") else []))
                        for name, case in cases.items()
                        if kind is None or getattr(case, "only_for", kind) == kind))
        return 0
    if len(arguments) != count or arguments[-1] not in cases:
        print(doc, file=sys.stderr)
        return 2
    try:
        label, case_arguments = prepare(arguments)
    except UsageError as error:
        print(error, file=sys.stderr)
        return 2
    install_signal_cleanup()
    try:
        cases[arguments[-1]](*case_arguments)
    except TestFailure as failure:
        print("FAIL %s: %s" % (label, failure), file=sys.stderr)
        return 1
    print("PASS %s" % label)
    return 0
