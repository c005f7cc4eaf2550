#!/usr/bin/env python3
"""The web build's checks of its Asyncify list (tools/web/never_waits.py)
and of the destructors an exception skips (tools/web/destructors.py), on a
small program compiled as the web build compiles: each case is a set of
arguments and whether the check must pass, or the words its failure names.

usage: build_checks_test.py EMXX LLVM_AR LLVM_DIS CXXFILT TOOLS_FOLDER
"""

import os
import subprocess
import sys
import tempfile

FIXTURE = r"""#include <emscripten.h>
#include <string>
EM_ASYNC_JS(void, pageWaits, (), { await Module.page.keyQueued(); });
EM_JS(void, pageRings, (), { Module.page.beep(); });
namespace fixture {
struct Bell { virtual ~Bell() = default; virtual void ring() = 0; virtual void wait() = 0; };
struct PageBell final : Bell { void ring() override; void wait() override; };
void PageBell::ring() { pageRings(); }
void PageBell::wait() { pageWaits(); }
struct Screen { Bell* bell; void ring(); void wait(); };
void Screen::ring() { bell->ring(); }
void Screen::wait() { bell->wait(); }
void viaPointer(void (*f)()) { f(); }
struct Name { std::string text; ~Name(); };
Name::~Name() = default;
struct Restorer { ~Restorer(); };
Restorer::~Restorer() { pageRings(); }
}
extern "C" fixture::Name* keep(fixture::Screen* s, void (*f)()) {
  s->ring(); s->wait(); fixture::viaPointer(f); fixture::Restorer r; return new fixture::Name{"x"};
}
"""
HANDLER = r"""#include <exception>
extern "C" void install(void (*f)()) { std::set_terminate(f); }
"""
HEADER_WITH_BODY = "namespace fixture { struct Guard { ~Guard() { } }; }\n"
HEADER_DEFAULTED = "namespace fixture { struct Guard { virtual ~Guard() = default; }; struct Other { ~Other(); }; }\n"

# (check, its arguments, the extra source, None to pass or the words of its failure)
CASES = [
    ("never_waits", ["--program", "fixture::Screen::ring*"], None, None),
    ("never_waits", ["--program", "fixture::Screen::wait*"], None,
     ["fixture::Screen::wait()", "fixture::PageBell::wait()", "pageWaits"]),
    ("never_waits", ["--program", "fixture::viaPointer*"], None, ["an indirect call that is not a virtual one"]),
    ("never_waits", ["--program", "fixture::Screen::ring*", "fixture::Gone::*"], None,
     ["fixture::Gone::* matches no function"]),
    ("never_waits", ["--program", "fixture::Screen::ring*", "--runtime", "std::terminate*"], HANDLER,
     ["installs a handler", "set_terminate"]),
    ("destructors", ["--code", "fixture::Name"], None, None),
    ("destructors", ["--code", "fixture::"], None, ["a destructor may only free memory",
                                                    "fixture::Restorer::~Restorer()", "pageRings"]),
    ("destructors", ["--code", "fixture::Name", "--headers", "@with-body"], None,
     ["guard.hpp:1", "a destructor with its body in a header"]),
    ("destructors", ["--code", "fixture::Name", "--headers", "@defaulted"], None, None),
]


def compiled(emxx, folder, name, source):
    path = os.path.join(folder, name + ".cpp")
    with open(path, "w") as f:
        f.write(source)
    objects = os.path.join(folder, name + ".o")
    subprocess.run([emxx, "-fexceptions", "-flto", "-Oz", "-c", path, "-o", objects], check=True)
    return objects


def header_folder(folder, name, text):
    path = os.path.join(folder, name)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, "guard.hpp"), "w") as f:
        f.write(text)
    return path


def main(arguments):
    emxx, ar, dis, demangle, tools = arguments[1:6]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        fixture = compiled(emxx, folder, "fixture", FIXTURE)
        handler = compiled(emxx, folder, "handler", HANDLER)
        headers = {"@with-body": header_folder(folder, "with-body", HEADER_WITH_BODY),
                   "@defaulted": header_folder(folder, "defaulted", HEADER_DEFAULTED)}
        library = os.path.join(folder, "libfixture.a")
        subprocess.run([ar, "rcs", library, fixture], check=True)
        for check, given, extra, words in CASES:
            options = [headers.get(argument, argument) for argument in given]
            files = [library] + ([handler] if extra else [])
            result = subprocess.run(
                [sys.executable, os.path.join(tools, check + ".py"), "--ar", ar, "--dis", dis, "--demangle", demangle,
                 "--output", os.path.join(folder, "checked.txt"), *options, "--", *files],
                capture_output=True, text=True)
            case = "%s %s" % (check, " ".join(given))
            if words is None and result.returncode != 0:
                failures.append("%s: failed: %s" % (case, result.stderr.strip()))
            elif words is not None and (result.returncode == 0 or not all(w in result.stderr for w in words)):
                failures.append("%s: want a failure naming %s, got status %d: %s"
                                % (case, words, result.returncode, result.stderr.strip()))
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
