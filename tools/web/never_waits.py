#!/usr/bin/env python3
"""Checks the functions a web program leaves out of Asyncify's instrumenting
(-sASYNCIFY_REMOVE) against the program's code, read from its object files
and libraries (LLVM bitcode, as -flto leaves them): none of them may reach
a wait. Asyncify must instrument every function on the stack when a wait
yields; one that it skipped would return as if the wait were over.

A wait is a call of an import that suspends the module: one declared by
EM_ASYNC_JS (its import is named __asyncjs_...) or one of emscripten's own
that suspend (emscripten_sleep...). From each function of the program whose
name matches one of the PROGRAM patterns, every call is followed: direct
calls by name, a virtual call to every override of its slot in the classes
derived from the class it is made on. An indirect call that is not a
virtual one cannot be followed, and counts as a wait. Functions that are not
in the program's code (the C and C++ libraries) do not call back into it
but through what it hands them.

The RUNTIME patterns name the C++ runtime's functions (operator new, the
type checks, std::terminate), which are not in the program's code. Their
indirect calls go to the handlers a program installs: the check fails if the
code installs one (std::set_new_handler, std::set_terminate,
std::set_unexpected).

Each PROGRAM pattern must match a function of the program, so that a
renamed function leaves no stale name behind.

usage: never_waits.py --ar LLVM_AR --dis LLVM_DIS --demangle CXXFILT --output OUTPUT
                      --program PATTERN... [--runtime PATTERN...] -- FILE...
       OUTPUT: written with the functions checked, once all is well.
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from catching_functions import bitcode_files  # noqa: E402

DEFINE = re.compile(r"^define [^@]*@(\"[^\"]+\"|[\w.$]+)\(")
DECLARE = re.compile(r"^declare [^@]*@(\"[^\"]+\"|[\w.$]+)\(.*?((?:#\d+\s*)*)$")
ATTRIBUTES = re.compile(r"^attributes (#\d+) = \{(.*)\}")
TYPE = re.compile(r"^%(\"[^\"]+\"|[\w.$]+) = type \{ ?(%(\"[^\"]+\"|[\w.$:]+))?")
VTABLE = re.compile(r"^@(_ZTV[\w.$]+) = .*?\{ \[\d+ x i8\*\] \[(.*?)\] \}")
CALLEE = re.compile(r"\b(?:call|invoke)\b.*?(?:bitcast \([^@%]*?(@[\w.$]+|@\"[^\"]+\") to [^(]*\(\S*\)\*\)|"
                    r"(@[\w.$]+|@\"[^\"]+\"|%[\w.$]+))\(")
# The value, the type and the pointer of a getelementptr or a load.
OPERATION = re.compile(r"^\s*(%[\w.$]+) = (getelementptr inbounds|load) (.*)$")
POINTER = re.compile(r"\* (%[\w.$]+)(?:, i(?:32|64) (\d+))?(?:, |$)")
# The classes of a function type's first two parameters: `this`, or the
# place of a returned object and then `this`.
FIRST_CLASSES = re.compile(r"^[^(]*\((%\"(?:class|struct)\.[^\"]+\")\*(?:, (%\"(?:class|struct)\.[^\"]+\")\*)?")
VTABLE_ENTRY = re.compile(r"(@[\w.$]+|@\"[^\"]+\") to i8\*\)$")
HANDLER_SETTERS = ("_ZSt15set_new_handlerPFvvE", "_ZSt13set_terminatePFvvE", "_ZSt14set_unexpectedPFvvE")
# emscripten's own functions that suspend the module.
EMSCRIPTEN_WAITS = {"emscripten_sleep", "emscripten_wget", "emscripten_wget_data", "emscripten_idb_load",
                    "emscripten_idb_store", "emscripten_idb_delete", "emscripten_idb_exists",
                    "emscripten_scan_registers", "emscripten_lazy_load_code", "emscripten_fiber_swap"}
UNFOLLOWED = "an indirect call that is not a virtual one"


def operands(text):
    """The parts of a list split at its commas outside parentheses, braces
    and quoted names."""
    parts, depth, quoted, start = [], 0, False, 0
    for at, character in enumerate(text):
        if character == '"':
            quoted = not quoted
        elif quoted:
            continue
        elif character in "({[<":
            depth += 1
        elif character in ")}]>":
            depth -= 1
        elif character == "," and depth == 0:
            parts.append(text[start:at].strip())
            start = at + 1
    parts.append(text[start:].strip())
    return parts


def first_type(text):
    """The type at the start of an operation's operands."""
    return operands(text)[0]


def unquoted(name):
    return name.lstrip("@%").strip('"')


class Program:
    """The calls, virtual tables and class bases of the program's modules."""

    def __init__(self):
        self.calls = {}       # function: [callee name, or ("slot", class, index), or UNFOLLOWED]
        self.waits = set()    # imports that suspend
        self.vtables = {}     # vtable symbol: [function or None per entry]
        self.bases = {}       # class type name: its first member's type name (its primary base)
        self.referenced = set()
        self.declared = set()  # functions called but defined elsewhere: the libraries, imports

    def read(self, assembly):
        attributes = {}
        declared = []
        function = None
        slots = {}
        for line in assembly.splitlines():
            if function is None:
                defined = DEFINE.match(line)
                if defined:
                    function, slots = unquoted(defined.group(1)), {}
                    self.calls.setdefault(function, [])
                    continue
                found = DECLARE.match(line)
                if found:
                    declared.append((unquoted(found.group(1)), found.group(2).split()))
                found = ATTRIBUTES.match(line)
                if found:
                    attributes[found.group(1)] = found.group(2)
                found = TYPE.match(line)
                if found and found.group(2):
                    self.bases[found.group(1).strip('"')] = found.group(2).lstrip("%").strip('"')
                found = VTABLE.match(line)
                if found:
                    self.vtables[found.group(1)] = [
                        unquoted(entry.group(1)) if entry else None
                        for entry in map(VTABLE_ENTRY.search, operands(found.group(2)))]
                for setter in HANDLER_SETTERS:
                    if "@" + setter in line:
                        self.referenced.add(setter)
                continue
            if line.startswith("}"):
                function = None
                continue
            for setter in HANDLER_SETTERS:
                if "@" + setter in line:
                    self.referenced.add(setter)
            self.read_line(function, line, slots)
        for name, groups in declared:
            self.declared.add(name)
            texts = " ".join(attributes.get(group, "") for group in groups)
            if name in EMSCRIPTEN_WAITS or '"wasm-import-name"="__asyncjs__' in texts:
                self.waits.add(name)

    def read_line(self, function, line, slots):
        """Follows the virtual tables' slots into the calls made through
        them: a getelementptr over a table of functions picks a slot, a
        load of a function pointer from it (or from the table itself, the
        first slot) gives the function called."""
        found = OPERATION.match(line)
        if found:
            value, operation, rest = found.groups()
            kind = first_type(rest)
            owners = FIRST_CLASSES.match(kind)
            pointer = POINTER.search(rest[len(kind):])
            if owners and pointer and kind.endswith(")*"):
                classes = tuple(owner.lstrip("%").strip('"') for owner in owners.groups() if owner)
                if operation == "load":
                    slots[value] = slots.get(pointer.group(1), (classes, 0))
                elif pointer.group(2):
                    slots[value] = (classes, int(pointer.group(2)))
            return
        found = CALLEE.search(line)
        if not found or "@llvm." in line:
            return
        callee = found.group(1) or found.group(2)
        if callee.startswith("@"):
            self.calls[function].append(unquoted(callee))
        elif callee in slots:
            self.calls[function].append(("slot",) + slots[callee])
        else:
            self.calls[function].append(UNFOLLOWED)

    def derives(self, derived, base):
        seen = set()
        while derived and derived not in seen:
            if derived == base:
                return True
            seen.add(derived)
            derived = self.bases.get(derived)
        return False

    def overrides(self, owners, index, class_of_vtable):
        """The functions in slot `index` of the virtual tables of the classes
        derived from one of `owners` (the table's entries start after its
        offset and type information)."""
        found = []
        for symbol, entries in self.vtables.items():
            owner_of_table = class_of_vtable.get(symbol)
            if owner_of_table and any(self.derives(kind + "." + owner_of_table, owner)
                                      for kind in ("class", "struct") for owner in owners):
                if index + 2 < len(entries) and entries[index + 2]:
                    found.append(entries[index + 2])
        return found

    def path_to_wait(self, start, class_of_vtable):
        """A chain of calls from start to a wait, or None."""
        came_from = {start: None}
        queue = [start]
        while queue:
            function = queue.pop()
            if function in self.waits or function == UNFOLLOWED:
                chain = []
                while function is not None:
                    chain.append(function)
                    function = came_from[function]
                return list(reversed(chain))
            for call in self.calls.get(function, []):
                targets = (self.overrides(call[1], call[2], class_of_vtable) or [UNFOLLOWED]
                           if isinstance(call, tuple) else [call])
                for target in targets:
                    if target not in came_from:
                        came_from[target] = function
                        queue.append(target)
        return None


def read_program(files, ar, dis):
    """The Program of the bitcode in the object files and archives given."""
    program = Program()
    with tempfile.TemporaryDirectory() as folder:
        for path in bitcode_files(files, ar, folder):
            program.read(subprocess.run([dis, path, "-o", "-"], check=True,
                                        capture_output=True, text=True).stdout)
    return program


def classes_of_vtables(program, names):
    """The class each of the program's vtables is for, by the vtable's symbol."""
    return {symbol: names[symbol][len("vtable for "):] for symbol in program.vtables
            if names[symbol].startswith("vtable for ")}


def demangled(names, demangler):
    names = sorted(names)
    out = subprocess.run([demangler], input="\n".join(names), capture_output=True, text=True,
                         check=True).stdout.splitlines()
    return dict(zip(names, out))


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--ar", required=True)
    parser.add_argument("--dis", required=True)
    parser.add_argument("--demangle", required=True)
    parser.add_argument("--program", nargs="+", required=True, metavar="PATTERN")
    parser.add_argument("--runtime", nargs="*", default=[], metavar="PATTERN")
    parser.add_argument("--output", required=True)
    parser.add_argument("files", nargs="+")
    options = parser.parse_args(arguments)
    program = read_program(options.files, options.ar, options.dis)
    names = demangled(set(program.calls) | set(program.vtables), options.demangle)
    class_of_vtable = classes_of_vtables(program, names)
    failures = []
    checked = []
    for pattern in options.program:
        matched = sorted(function for function in program.calls if fnmatch.fnmatchcase(names[function], pattern))
        if not matched:
            failures.append("%s matches no function of the program" % pattern)
        for function in matched:
            chain = program.path_to_wait(function, class_of_vtable)
            if chain:
                failures.append("%s (%s) may wait, which Asyncify must then see: %s" % (
                    names[function], pattern, " -> ".join(names.get(f, f) for f in chain)))
            checked.append(names[function])
    for setter in sorted(program.referenced):
        failures.append("the code installs a handler (%s), which the runtime's functions left out (%s) "
                        "would call" % (setter, " ".join(options.runtime)))
    for failure in failures:
        print("never_waits.py: " + failure, file=sys.stderr)
    if failures:
        return 1
    with open(options.output, "w") as f:
        f.write("".join(name + "\n" for name in checked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
