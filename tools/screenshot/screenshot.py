#!/usr/bin/env python3
"""Pictures of each program's main page, taken from a real terminal run.

Each program runs in a private tmux server (80x25, TERM=tmux-256color, in an
empty directory) and is typed JOHN DOE's answers through send-keys until its
main page stands: quorvan's Christmas 2026 reading, talmeris's chart of
DECEMBER 2026. The pane is read back with `capture-pane -p -e -N` and drawn as
an SVG: monospace text on black in the PC's 16 colours, bold shown bright.
The run goes through the end-to-end tests' harness (tests/e2e/tmux_pane.py),
which also kills the server however the run ends.

Python 3 standard library only, and tmux.

Usage: screenshot.py BUILD_DIR [--out DIR] [--tmux PROGRAM]
       (writes DIR/talmeris.svg and DIR/quorvan.svg; DIR defaults to docs/images)
"""

import argparse
import os
import sys
import time

# The program runs and its capture is read as in the end-to-end tests.
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import tmux_pane  # noqa: E402
from tmux_pane import COLUMNS, ROWS  # noqa: E402

TERM = "tmux-256color"

CELL_WIDTH = 10    # pixels; the text is stretched to exactly this pitch
CELL_HEIGHT = 20
FONT_SIZE = 16
BASELINE = 15      # from the top of a cell
MARGIN = 10

# The PC text palette's hues by terminal (ANSI) colour number: the programs
# send the PC's colours in ANSI order (tmux_pane.PC_TO_ANSI), 8-15 bright.
ANSI_TO_RGB = (
    "#000000", "#aa0000", "#00aa00", "#aa5500", "#0000aa", "#aa00aa", "#00aaaa", "#aaaaaa",
    "#555555", "#ff5555", "#55ff55", "#ffff55", "#5555ff", "#ff55ff", "#55ffff", "#ffffff",
)
DEFAULT_FOREGROUND = 7
DEFAULT_BACKGROUND = 0

NAME = "JOHN DOE"
BIRTH = ("1950", "MAR", "10")

# What to type into each program, and the text that says its page is done.
SESSIONS = {
    "quorvan": {
        "path": ("singleday", "quorvan"),
        "steps": (("ENTER FIRST & LAST NAME", NAME), ("WHAT YEAR WERE YOU BORN", BIRTH[0]),
                  ("WHAT MONTH WERE YOU BORN", BIRTH[1]), ("WHAT DAY WERE YOU BORN", BIRTH[2]),
                  ("WHAT YEAR DO YOU WANT", "2026"), ("WHAT MONTH DO YOU WANT", "DEC"),
                  ("WHAT DAY DO YOU WANT", "25")),
        "done": "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?",
    },
    "talmeris": {
        "path": ("monthchart", "talmeris"),
        "steps": (("ENTER FIRST & LAST NAME", NAME), ("WHAT YEAR WERE YOU BORN", BIRTH[0]),
                  ("WHAT MONTH WERE YOU BORN", BIRTH[1]), ("WHAT DAY WERE YOU BORN", BIRTH[2]),
                  ("WHAT YEAR DO YOU WANT", "2026"), ("WHAT MONTH DO YOU WANT", "DEC")),
        "done": "DO YOU WISH TO CHECK ANOTHER PERIOD ?",
    },
}


# --- the capture as cells

class Cell:
    def __init__(self, character, foreground, background):
        self.character = character
        self.foreground = foreground   # ANSI 0-15
        self.background = background


def shown(cell):
    """A tmux_pane cell as drawn: default colours filled in, bold as the
    bright colour, reverse swapped."""
    foreground = DEFAULT_FOREGROUND if cell.fg is None else cell.fg
    background = DEFAULT_BACKGROUND if cell.bg is None else cell.bg
    if cell.bold and foreground < 8:
        foreground += 8                     # bold shows as the bright colour
    if cell.reverse:
        foreground, background = background, foreground
    return Cell(cell.character, foreground % 16, background % 16)


def parse_capture(text):
    """25 rows of 80 drawn cells from `capture-pane -p -e -N`."""
    return [[shown(cell) for cell in row] for row in tmux_pane.parse_capture(text, ROWS, COLUMNS)]


# --- the cells as an SVG

def runs(row, key):
    """(first column, last column, key) for each run of cells with one key."""
    found = []
    start = 0
    for column in range(1, COLUMNS + 1):
        if column == COLUMNS or key(row[column]) != key(row[start]):
            found.append((start, column - 1, key(row[start])))
            start = column
    return found


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def svg_of(grid, title):
    width = COLUMNS * CELL_WIDTH + 2 * MARGIN
    height = ROWS * CELL_HEIGHT + 2 * MARGIN
    lines = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"'
        ' role="img" aria-label="%s">' % (width, height, width, height, escape(title)),
        "<title>%s</title>" % escape(title),
        '<rect width="%d" height="%d" fill="%s"/>' % (width, height, ANSI_TO_RGB[0]),
        '<g font-family="DejaVu Sans Mono, Menlo, Consolas, Liberation Mono, monospace"'
        ' font-size="%d" xml:space="preserve">' % FONT_SIZE,
    ]
    for r, row in enumerate(grid):
        top = MARGIN + r * CELL_HEIGHT
        for first, last, background in runs(row, lambda c: c.background):
            if background != 0:
                lines.append('<rect x="%d" y="%d" width="%d" height="%d" fill="%s"/>'
                             % (MARGIN + first * CELL_WIDTH, top, (last - first + 1) * CELL_WIDTH,
                                CELL_HEIGHT, ANSI_TO_RGB[background]))
        # Text runs of one colour, without the blanks at their ends (a blank's
        # colour does not show).
        for first, last, foreground in runs(row, lambda c: c.foreground):
            text = "".join(c.character for c in row[first:last + 1])
            stripped = text.strip(" ")
            if not stripped:
                continue
            first += len(text) - len(text.lstrip(" "))
            lines.append('<text x="%d" y="%d" fill="%s" textLength="%d"'
                         ' lengthAdjust="spacingAndGlyphs">%s</text>'
                         % (MARGIN + first * CELL_WIDTH, top + BASELINE, ANSI_TO_RGB[foreground],
                            len(stripped) * CELL_WIDTH, escape(stripped)))
    lines += ["</g>", "</svg>", ""]
    return "\n".join(lines)


def take(tmux, program, name, session):
    with tmux_pane.TmuxPane(tmux, program, TERM, name="screenshot-" + name) as pane:
        pane.start()
        for prompt, text in session["steps"]:
            pane.wait_for_screen(prompt)
            pane.send("-l", text)
            pane.send("Enter")
        pane.wait_for_screen(session["done"])
        time.sleep(0.2)   # the question is the last thing drawn; let tmux take it all in
        capture = pane.tmux("capture-pane", "-p", "-e", "-N")
    return parse_capture(capture)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build_dir")
    parser.add_argument("--out", default=os.path.join("docs", "images"))
    parser.add_argument("--tmux", default="tmux")
    arguments = parser.parse_args()
    os.makedirs(arguments.out, exist_ok=True)
    for name, session in SESSIONS.items():
        program = os.path.abspath(os.path.join(arguments.build_dir, *session["path"]))
        if not os.access(program, os.X_OK):
            print("screenshot.py: %s is missing; build it first" % program, file=sys.stderr)
            return 2
        try:
            grid = take(arguments.tmux, program, name, session)
        except tmux_pane.TestFailure as failure:
            print("screenshot.py: %s: %s" % (name, failure), file=sys.stderr)
            return 1
        path = os.path.join(arguments.out, name + ".svg")
        with open(path, "w") as f:
            f.write(svg_of(grid, "%s: the main page in an 80x25 terminal" % name))
        print("wrote %s" % path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
