#!/usr/bin/env python3
"""Writes the functions of a web program that catch exceptions, for
emscripten's -sEXCEPTION_CATCHING_ALLOWED=@OUTPUT, read from the program's
object files and libraries (LLVM bitcode, as -flto leaves them).

A function counts when it enters a catch for anything other than ending the
program by std::terminate (the landing pad the compiler gives a noexcept
function). Every such function is listed, so that no catch is dropped on
the web however the code changes, and nothing else is, so that every other
call stays a plain call.

usage: catching_functions.py --ar LLVM_AR --dis LLVM_DIS OUTPUT FILE...
       (FILE: a .a library or a .o object file)
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

DEFINE = re.compile(r"^define [^@]*@(\"[^\"]+\"|[\w.$]+)\(")
CALL = re.compile(r"\b(?:call|invoke) ")
BEGIN_CATCH = "@__cxa_begin_catch("
TERMINATES = ("@_ZSt9terminatev(", "@__clang_call_terminate(")


def catching_functions(assembly):
    """The functions of one module's textual IR that catch: a call to
    __cxa_begin_catch whose next call is not std::terminate."""
    found = set()
    function = None
    entered = False
    for line in assembly.splitlines():
        defined = DEFINE.match(line)
        if defined:
            function, entered = defined.group(1).strip('"'), False
        elif line.startswith("}"):
            function = None
        elif function and CALL.search(line) and "@llvm." not in line:  # intrinsics do nothing here
            if entered and not any(name in line for name in TERMINATES):
                found.add(function)
            entered = BEGIN_CATCH in line
    return found


def bitcode_files(paths, ar, folder):
    """The object files of PATHS, the members of libraries extracted into FOLDER."""
    for index, path in enumerate(paths):
        if not path.endswith(".a"):
            yield path
            continue
        into = os.path.join(folder, str(index))
        os.mkdir(into)
        subprocess.run([ar, "x", os.path.abspath(path)], cwd=into, check=True)
        for member in sorted(os.listdir(into)):
            yield os.path.join(into, member)


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ar", required=True)
    parser.add_argument("--dis", required=True)
    parser.add_argument("output")
    parser.add_argument("files", nargs="+")
    options = parser.parse_args(arguments)
    names = {"main"}
    with tempfile.TemporaryDirectory() as folder:
        for path in bitcode_files(options.files, options.ar, folder):
            assembly = subprocess.run([options.dis, path, "-o", "-"], check=True,
                                      capture_output=True, text=True).stdout
            names |= catching_functions(assembly)
    with open(options.output, "w") as f:
        json.dump(sorted(names), f)
        f.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
