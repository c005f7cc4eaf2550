#!/usr/bin/env python3
"""Measures what each of the web build's size tricks saves: links one
program again with the trick left out (its link command as the build wrote
it, one option taken away or one step after the link skipped) and prints
its glue and module, gzipped (level 9), beside the build's own. Asserts
nothing.

usage: tools/web/trick_bytes.py [BUILD] [PROGRAM]   (default build-web talmeris)
"""

import gzip
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDERS = {"talmeris": "monthchart", "quorvan": "singleday"}


def without(*patterns):
    """A change to the link command: the arguments matching the patterns go."""
    return lambda arguments: [a for a in arguments if not any(re.match(p, a) for p in patterns)]


# (trick, what leaving it out changes: the link's arguments, or a step after the link)
TRICKS = [
    ("the build as it is", None),
    ("catching only in the functions that catch (-sEXCEPTION_CATCHING_ALLOWED)",
     without(r"-sEXCEPTION_CATCHING_ALLOWED=")),
    ("functions left out of Asyncify (-sASYNCIFY_REMOVE)", without(r"-sASYNCIFY_REMOVE=")),
    ("no file system (-sFILESYSTEM=0, no_files.js)", without(r"-sFILESYSTEM=0", r"--js-library=.*no_files\.js")),
    ("emmalloc (-sMALLOC=emmalloc)", without(r"-sMALLOC=emmalloc")),
    ("the browser's TextDecoder alone (-sTEXTDECODER=2)", without(r"-sTEXTDECODER=2")),
    ("only the page's settings read (-sINCOMING_MODULE_JS_API)", without(r"-sINCOMING_MODULE_JS_API=")),
    ("no eval (-sDYNAMIC_EXECUTION=0)", without(r"-sDYNAMIC_EXECUTION=0")),
    ("the glue minified by terser", "no terser"),
    ("wasm-opt again after Asyncify", "no wasm-opt"),
]


def link_command(build, program):
    folder = os.path.join(build, FOLDERS[program])
    with open(os.path.join(folder, "CMakeFiles", program + ".dir", "link.txt")) as f:
        return folder, shlex.split(f.read().strip())


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), compresslevel=9))


def measure(build, program, change, into):
    folder, command = link_command(build, program)
    out = command.index("-o")
    glue = os.path.join(into, program + ".js")
    command = command[:out + 1] + [glue] + command[out + 2:]
    if callable(change):
        command = change(command)
    subprocess.run(command, cwd=folder, check=True)
    environment = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    module = os.path.join(into, program + ".wasm")
    if change != "no terser":
        subprocess.run(["node", os.path.join(HERE, "minify.js"), glue, glue], check=True, env=environment)
    if change != "no wasm-opt":
        subprocess.run(["wasm-opt", "-Oz", "--converge", "--mvp-features", module, "-o", module], check=True)
    return gzipped(glue), gzipped(module)


def main(arguments):
    build = os.path.abspath(arguments[1] if len(arguments) > 1 else "build-web")
    program = arguments[2] if len(arguments) > 2 else "talmeris"
    print("%s, gzipped bytes: glue + module = total (what leaving the trick out adds)" % program)
    base = None
    for trick, change in TRICKS:
        into = tempfile.mkdtemp(prefix="suite-trick-")
        try:
            glue, module = measure(build, program, change, into)
        finally:
            shutil.rmtree(into, ignore_errors=True)
        total = glue + module
        base = base if base is not None else total
        print("  %-74s %6d + %6d = %6d (%+d)" % (trick, glue, module, total, total - base), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
