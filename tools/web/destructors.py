#!/usr/bin/env python3
"""Checks the rule that lets a web program's exceptions skip destructors:
on the web an exception is caught only where it ends the program
(cmake/web.cmake), so the destructors of the functions it passes through
never run, and the page starts a new module for every run. That loses
nothing only while no destructor of the programs' code does more than free
memory. Read from the program's object files and libraries (LLVM bitcode),
every destructor of the programs' code, and whatever it calls, may call only
destructors, the C++ library's own functions and the freeing of memory: a
call of any other function of the programs, of the page (an import) or
through a pointer that is not a virtual destructor's fails the check, named
with the chain of calls that reaches it.

A destructor with a body in a header may be inlined wherever it is used,
leaving no function of its own in the bitcode to check: in the headers of
the folders given, a destructor may only be defaulted or declared, and its
body is written in a source file.

usage: destructors.py --ar LLVM_AR --dis LLVM_DIS --demangle CXXFILT --output OUTPUT
                      --code NAMESPACE... --headers FOLDER... -- FILE...
       NAMESPACE: the programs' namespaces (console::, core::...);
       OUTPUT: written with the destructors checked, once all is well.
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from never_waits import UNFOLLOWED, classes_of_vtables, demangled, read_program  # noqa: E402

RULE = "an exception on the web skips destructors, so a destructor may only free memory"


def is_destructor(name):
    return "::~" in name


def frees(name):
    """The freeing of memory: free, or any operator delete."""
    return name == "free" or name.startswith("operator delete")


def may_be_called(name):
    """Library code a destructor may reach: the C++ library's, destructors,
    freeing."""
    return name.startswith("std::") or is_destructor(name) or frees(name)


def of_code(name, namespaces):
    """A function of the programs' code: its name, without a leading return
    type, starts with one of the namespaces."""
    return any(name.startswith(space) for space in namespaces)


def forbidden_call(program, start, names, class_of_vtable, namespaces):
    """The chain from the destructor start to a call it may not make, or None."""
    came_from = {start: None}
    queue = [start]
    while queue:
        function = queue.pop()
        name = names.get(function, function)
        defined = function in program.calls
        allowed = function == start or may_be_called(name) or (defined and not of_code(name, namespaces))
        if function == UNFOLLOWED or not allowed or (not defined and not may_be_called(name)):
            chain = []
            while function is not None:
                chain.append(names.get(function, function))
                function = came_from[function]
            return list(reversed(chain))
        for call in program.calls.get(function, []):
            targets = (program.overrides(call[1], call[2], class_of_vtable) or [UNFOLLOWED]
                       if isinstance(call, tuple) else [call])
            for target in targets:
                if target not in came_from:
                    came_from[target] = function
                    queue.append(target)
    return None


# A destructor with its body: ~Name(...) [noexcept] [override] {
DESTRUCTOR_BODY = re.compile(r"~\w+\s*\(\s*\)\s*(?:noexcept\s*)?(?:override\s*)?(?:final\s*)?\{")


def destructors_in_headers(folders):
    """Each header of the folders that gives a destructor a body, with its line."""
    found = []
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith((".hpp", ".h")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                for match in DESTRUCTOR_BODY.finditer(text):
                    found.append("%s:%d" % (path, text.count("\n", 0, match.start()) + 1))
    return found


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ar", required=True)
    parser.add_argument("--dis", required=True)
    parser.add_argument("--demangle", required=True)
    parser.add_argument("--code", nargs="+", required=True, metavar="NAMESPACE")
    parser.add_argument("--headers", nargs="*", default=[], metavar="FOLDER")
    parser.add_argument("--output", required=True)
    parser.add_argument("files", nargs="+")
    options = parser.parse_args(arguments)
    program = read_program(options.files, options.ar, options.dis)
    called = {call for calls in program.calls.values() for call in calls if isinstance(call, str)}
    names = demangled(set(program.calls) | set(program.vtables) | called, options.demangle)
    class_of_vtable = classes_of_vtables(program, names)
    failures = []
    checked = sorted(function for function in program.calls
                     if is_destructor(names[function]) and of_code(names[function], options.code))
    for function in checked:
        chain = forbidden_call(program, function, names, class_of_vtable, options.code)
        if chain:
            failures.append("%s: %s" % (RULE, " -> ".join(chain)))
    for place in destructors_in_headers(options.headers):
        failures.append("%s: a destructor with its body in a header, which no check could see once "
                        "inlined (%s): write the body in a source file" % (place, RULE))
    for failure in failures:
        print("destructors.py: " + failure, file=sys.stderr)
    if failures:
        return 1
    with open(options.output, "w") as f:
        f.write("".join(names[function] + "\n" for function in checked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
