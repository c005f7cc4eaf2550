"""The named keys the end-to-end drivers send, one table with a column per
driver: the name (tmux's send-keys name, which the browser driver takes as
well), the browser's keyboard event (DOM key, DOM code, Windows key code,
DevTools modifiers), and the key text the programs see for it, which the
screen model is given (one character, or 0 and a PC scan code). The last
column, where a row has it, is what the driver of the Windows edition sends
instead of tmux's name, as bytes in hex: wine's console reads Home and End
only in the form ESC [ H and ESC [ F, not in tmux's ESC [ 1 ~ and ESC [ 4 ~.
"""

import collections

# DevTools modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8

Key = collections.namedtuple("Key", "name dom_key dom_code key_code modifiers model wine_bytes",
                             defaults=(None,))

_ROWS = [
    Key("Enter", "Enter", "Enter", 13, 0, [13]),
    Key("Escape", "Escape", "Escape", 27, 0, [27]),
    Key("BSpace", "Backspace", "Backspace", 8, 0, [8]),
    Key("Tab", "Tab", "Tab", 9, 0, [9]),
    Key("Home", "Home", "Home", 36, 0, [0, 71], "1b 5b 48"),
    Key("Up", "ArrowUp", "ArrowUp", 38, 0, [0, 72]),
    Key("PPage", "PageUp", "PageUp", 33, 0, [0, 73]),
    Key("Left", "ArrowLeft", "ArrowLeft", 37, 0, [0, 75]),
    Key("Right", "ArrowRight", "ArrowRight", 39, 0, [0, 77]),
    Key("End", "End", "End", 35, 0, [0, 79], "1b 5b 46"),
    Key("Down", "ArrowDown", "ArrowDown", 40, 0, [0, 80]),
    Key("NPage", "PageDown", "PageDown", 34, 0, [0, 81]),
    Key("IC", "Insert", "Insert", 45, 0, [0, 82]),
    Key("DC", "Delete", "Delete", 46, 0, [0, 83]),
    Key("C-Left", "ArrowLeft", "ArrowLeft", 37, CTRL, [0, 115]),
    Key("C-Right", "ArrowRight", "ArrowRight", 39, CTRL, [0, 116]),
    Key("C-End", "End", "End", 35, CTRL, [0, 117]),
    Key("S-Left", "ArrowLeft", "ArrowLeft", 37, SHIFT, [0, 75]),
    Key("S-Tab", "Tab", "Tab", 9, SHIFT, [0, 15]),
    Key("F11", "F11", "F11", 122, 0, [0, 133]),
    Key("M-x", "x", "KeyX", 88, ALT, [0, 255]),
    Key("C-Up", "ArrowUp", "ArrowUp", 38, CTRL, [0, 255]),
    Key("C-backslash", "\\", "Backslash", 220, CTRL, [28]),
    Key("C-]", "]", "BracketRight", 221, CTRL, [29]),
]
# F1..F10: scan codes 59..68.
_ROWS += [Key("F%d" % n, "F%d" % n, "F%d" % n, 111 + n, 0, [0, 58 + n]) for n in range(1, 11)]
# The line editor's Ctrl letters a browser lets a page have (Ctrl+N, Ctrl+T
# and Ctrl+W it keeps for itself), and Ctrl+C: characters 1..26.
_ROWS += [Key("C-" + letter, letter, "Key" + letter.upper(), ord(letter.upper()), CTRL, [ord(letter) - 96])
          for letter in "bcfkeru"]

KEYS = {key.name: key for key in _ROWS}
