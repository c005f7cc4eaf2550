#!/usr/bin/env python3
"""The layer check refuses an include that goes up a layer, and lets every
include that goes down or stays pass: each case plants one include in a small
tree and runs tools/layers/check_layers.py on it."""

import pathlib
import subprocess
import sys
import tempfile

CHECKER = pathlib.Path(__file__).resolve().parents[2] / "tools" / "layers" / "check_layers.py"

# (file the include is planted in, the include line, refused?)
CASES = [
    ("core/cycles.hpp", '#include "console/text_screen.hpp"', True),
    ("core/cycles.hpp", '#include "core/calendar.hpp"', False),
    ("core/cycles.hpp", '#include "calendar.hpp"', True),  # no folder: not from the root
    ("core/cycles.hpp", '#include "../console/cell.hpp"', True),
    ("console/text_screen.cpp", '#include "terminals/curses/curses_terminal.hpp"', True),
    ("console/text_screen.cpp", '#include "terminals/scripted/scripted_terminal.hpp"', True),
    ("console/text_screen.cpp", '#include "core/cycles.hpp"', True),
    ("console/text_screen.cpp", '#include "console/keys.hpp"', False),
    ("console/text_screen.cpp", "#include <curses.h>", True),
    ("console/text_screen.cpp", "#include <vector>", False),
    ("terminals/web/web_terminal.cpp", '#include "terminals/curses/key_translation.hpp"', True),
    ("terminals/web/web_terminal.cpp", "#include <emscripten.h>", False),
    ("terminals/curses/curses_terminal.cpp", "#include <curses.h>", False),
    ("terminals/curses/curses_terminal.cpp", "#include <emscripten.h>", True),
    ("terminals/curses/main.cpp", '#include "command_line/command_line.hpp"', False),
    ("terminals/curses/main.cpp", '#include "monthchart/talmeris.hpp"', True),
    ("terminals/windows/windows_terminal.cpp", "#include <windows.h>", False),
    ("terminals/windows/windows_terminal.cpp", '#include "terminals/curses/window_size.hpp"', True),
    ("monthchart/talmeris.cpp", '#include "terminals/curses/curses_terminal.hpp"', True),
    ("monthchart/talmeris.cpp", '#include "singleday/quorvan.hpp"', True),
    ("monthchart/talmeris.cpp", "#include <ncursesw/curses.h>", True),
    ("monthchart/talmeris.cpp", '#include "generated/build_settings.hpp"', False),
    ("singleday/quorvan.cpp", '  #  include "core/zodiac.hpp"', False),
    ("tests/console/text_screen_test.cpp", '#include "terminals/scripted/scripted_terminal.hpp"', False),
    ("tests/console/text_screen_test.cpp", "#include <curses.h>", True),
    ("tests/terminals/curses/key_translation_test.cpp", "#include <curses.h>", False),
    # The model and the programs: the same on every platform.
    ("console/program_end.cpp", "#include <unistd.h>", True),
    ("console/program_end.cpp", "#include <sys/stat.h>", True),
    ("core/calendar.hpp", "#include <windows.h>", True),
    ("console/program_end.cpp", "#include <cstdio>", False),
    ("console/program_end.cpp", "#ifdef _WIN32", True),
    ("singleday/quorvan.cpp", "#if defined(__EMSCRIPTEN__) || 1", True),
    ("monthchart/talmeris.cpp", "  #  ifndef __linux__", True),
    ("core/cycles.hpp", "#elif __APPLE__", True),
    ("core/cycles.hpp", "#ifndef NDEBUG", False),
    ("terminals/curses/posix_files.cpp", "#include <unistd.h>", False),
    ("terminals/windows/windows_files.cpp", "#ifdef _WIN32", False),
    ("tests/support/scratch_directory.hpp", "#ifdef _WIN32", False),
]


def check(file, include):
    with tempfile.TemporaryDirectory() as root:
        path = pathlib.Path(root) / file
        path.parent.mkdir(parents=True)
        path.write_text(f"// planted\n{include}\n")
        result = subprocess.run([sys.executable, str(CHECKER), root], capture_output=True, text=True)
        return result


def main():
    failures = 0
    for file, include, refused in CASES:
        result = check(file, include)
        expected = 1 if refused else 0
        named = f"{file}:2:" in result.stdout
        if result.returncode != expected or named != refused:
            failures += 1
            print(f"FAIL {file}: {include!r}: expected {'refused' if refused else 'allowed'}, "
                  f"got status {result.returncode}\n{result.stdout}{result.stderr}")
    print(f"{len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
