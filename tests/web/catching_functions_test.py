#!/usr/bin/env python3
"""tools/web/catching_functions.py on a small program compiled as the web
build compiles: the functions that catch are listed, as object file and as
library, and neither a noexcept function, nor a catch that only ends the
program by std::terminate, nor a function with only destructors to run is.

usage: catching_functions_test.py EMXX LLVM_AR LLVM_DIS SCRIPT
"""

import json
import os
import subprocess
import sys
import tempfile

FIXTURE = r"""#include <exception>
#include <stdexcept>
#include <string>
extern "C" {
int caught(int (*f)()) { try { return f(); } catch (const std::exception&) { return -1; } }
int swallowed(int (*f)()) { try { return f(); } catch (...) { return 0; } }
int rethrown(int (*f)()) { try { return f(); } catch (...) { throw; } }
int terminating(int (*f)()) { try { return f(); } catch (...) { std::terminate(); } }
int guarded(int (*f)()) noexcept { return f(); }
int cleaned(int (*f)()) { std::string s(40, 'x'); return f() + static_cast<int>(s.size()); }
int plain(int a) { return a + 1; }
}
"""
CATCHING = ["caught", "main", "rethrown", "swallowed"]


def main(arguments):
    emxx, ar, dis, script = arguments[1:5]
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "fixture.cpp")
        with open(source, "w") as f:
            f.write(FIXTURE)
        objects = os.path.join(folder, "fixture.o")
        library = os.path.join(folder, "libfixture.a")
        subprocess.run([emxx, "-fexceptions", "-flto", "-Oz", "-c", source, "-o", objects], check=True)
        subprocess.run([ar, "rcs", library, objects], check=True)
        failures = []
        for given in (objects, library):
            listed = os.path.join(folder, "listed.json")
            subprocess.run([sys.executable, script, "--ar", ar, "--dis", dis, listed, given], check=True)
            with open(listed) as f:
                names = json.load(f)
            if names != CATCHING:
                failures.append("%s: %s, want %s" % (os.path.basename(given), names, CATCHING))
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
