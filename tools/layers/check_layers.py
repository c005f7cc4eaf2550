#!/usr/bin/env python3
"""Checks that every include in the suite's code points down its layers.

The layers, from the bottom: core/ (pure, includes no other folder of the
project), console/ (the screen model, no terminal) and dialogs/ (the answers
given ahead, over core/), the terminals in terminals/ with what two of them
share (terminals/shared/) and the native mains' command line
(command_line/), and the two programs. Each folder may include only the folders
that ALLOWED lists for it, and the platform headers only the terminal that
lives on that platform. Includes are written from the project root, so an
include without a folder, or one that climbs with "..", is refused too.

The model and the programs (PLATFORM_FREE) are the same on every platform:
they include only the C++ standard library's headers, and no preprocessor
test there asks which platform it is built for.

usage: check_layers.py [ROOT]     exit status 0 when every include is allowed,
                                  1 with one line per refused include otherwise
"""

import fnmatch
import os
import pathlib
import re
import sys

# What each folder may include, besides itself. "generated" is the build's
# settings header (version, date, notice line).
ALLOWED = {
    "core": set(),
    "console": set(),
    "dialogs": {"core"},
    "terminals/shared": {"console"},
    "command_line": {"console", "terminals/shared"},
    "terminals/scripted": {"console"},
    "terminals/curses": {"console", "terminals/shared", "command_line"},
    "terminals/web": {"console"},
    "terminals/windows": {"console", "terminals/shared", "command_line"},
    "monthchart": {"core", "console", "dialogs", "generated"},
    "singleday": {"core", "console", "dialogs", "generated"},
}

# System headers that belong to one terminal only: they may appear in that
# terminal's folder and in the folders that test or measure it, nowhere else.
PLATFORM_HEADERS = [
    (re.compile(r"^(n?curses(w)?/.*|n?curses\.h|term\.h|termcap\.h)$"),
     ("terminals/curses", "tests/terminals/curses", "tools/measure")),
    (re.compile(r"^emscripten(/.*|\.h)$"), ("terminals/web", "tests/web", "tests/terminals/web")),
    (re.compile(r"^(windows|wincon|consoleapi\d?|processthreadsapi)\.h$", re.I),
     ("terminals/windows", "tests/terminals/windows")),
]

# Folders that build alike everywhere: standard headers only, no platform test.
PLATFORM_FREE = ("core", "console", "dialogs", "monthchart", "singleday")

STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
deque exception execution expected filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version
""".split())

# The macros that tell one platform from another (operating systems, their C
# libraries and compilers' platform targets).
PLATFORM_MACRO = re.compile(
    r"\b(_WIN32|_WIN64|WIN32|_MSC_VER|__MINGW32__|__MINGW64__|__CYGWIN__|__EMSCRIPTEN__|"
    r"__wasm\w*|__linux\w*|__gnu_linux__|__unix\w*|__APPLE__|__MACH__|__FreeBSD__|__NetBSD__|"
    r"__OpenBSD__|__ANDROID__|_POSIX_\w+|__GLIBC__)\b")
CONDITIONAL = re.compile(r"^\s*#\s*(if|ifdef|ifndef|elif|elifdef|elifndef)\b(.*)")

# Folders of the project that code includes from: the folders above, plus the
# test helpers and the build's settings.
KNOWN_ROOTS = sorted(set(ALLOWED) | {"tests", "generated"}, key=len, reverse=True)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = ("*.cpp", "*.hpp", "*.h", "*.cc", "*.in")


def folder_of(path):
    """The layer a project path (relative to the root) belongs to, or None."""
    text = path.as_posix() if isinstance(path, pathlib.PurePath) else path
    for root in KNOWN_ROOTS:
        if text == root or text.startswith(root + "/"):
            return root
    return None


def sources(root):
    """The source files of the tree, build trees and hidden folders left out."""
    for directory, folders, files in os.walk(root):
        folders[:] = sorted(f for f in folders if not f.startswith((".", "build")))
        for file in sorted(files):
            if any(fnmatch.fnmatch(file, pattern) for pattern in SOURCES):
                yield pathlib.Path(directory) / file


def refusals(root):
    """Yields (file, line number, reason) for every include that is not allowed."""
    for source in sources(root):
        name = source.relative_to(root).as_posix()
        layer = folder_of(name)
        for number, line in enumerate(source.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            reason = None
            condition = CONDITIONAL.match(line)
            match = INCLUDE.match(line)
            if condition and layer in PLATFORM_FREE:
                macro = PLATFORM_MACRO.search(condition.group(2))
                if macro:
                    reason = f"{layer}/ asks which platform it is built for ({macro.group(1)})"
            elif match:
                quoted, target = match.group(1) == '"', match.group(2)
                if quoted:
                    reason = quoted_refusal(layer, target) if layer in ALLOWED else None
                elif layer in PLATFORM_FREE and target not in STANDARD_HEADERS:
                    reason = f"<{target}> is no standard C++ header: {layer}/ is the same on every platform"
                else:
                    reason = system_refusal(name, target)
            if reason:
                yield name, number, reason


def quoted_refusal(layer, target):
    if ".." in pathlib.PurePosixPath(target).parts:
        return f'"{target}" climbs out of its folder: includes are written from the root'
    included = folder_of(target)
    if included is None:
        return f'"{target}" names no folder of the project: includes are written from the root'
    if included == layer or included in ALLOWED[layer]:
        return None
    return f'{layer}/ may not include "{target}" ({included}/ is not below it)'


def system_refusal(name, target):
    for pattern, owners in PLATFORM_HEADERS:
        if pattern.match(target) and not name.startswith(tuple(owner + "/" for owner in owners)):
            return f"<{target}> belongs to {owners[0]}/ only"
    return None


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    found = list(refusals(root))
    for name, number, reason in found:
        print(f"{name}:{number}: {reason}")
    if found:
        print(f"{len(found)} include(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
