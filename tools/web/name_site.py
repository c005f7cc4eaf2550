#!/usr/bin/env python3
"""Puts the files of one build into the site under names that carry a digest
of their contents, and writes the page that names them.

A program's glue and module are named by one digest of the two
(talmeris.3f2a1c0d9e.js and talmeris.3f2a1c0d9e.wasm), so that a glue is
only ever paired with its own module; the page's style and script by their
own. A name never stands for two contents, so no cache, the browser's or
the service worker's, can hand a page a file of another build. The page
(index.html) keeps its name: it names its build's files, in its links and in
the table `window.suiteFiles` of its first script, from which the page's
script takes the programs' files. Files of earlier builds left in the site
are removed, so that the site holds one build.

usage: name_site.py --site SITE --page PAGE --page-out OUT --list LIST GROUP=FILE[,FILE]...
       GROUP=FILE,...: files named GROUP.DIGEST.EXT together (EXT each file's own);
       PAGE: the page's source, whose line `window.suiteFiles = {};` gets the
       table and whose href="NAME" and src="NAME" get the new names; OUT: the
       page written; LIST: the new names, one a line.
"""

import argparse
import hashlib
import json
import os
import re
import shutil
import sys

DIGEST_CHARACTERS = 8
TABLE_LINE = "window.suiteFiles = {};"
NAMED = re.compile(r"^([\w-]+)\.([0-9a-f]{%d})(\.[\w.]+)$" % DIGEST_CHARACTERS)


def digest_of(paths):
    """One digest of the files' contents, in order, each with its length."""
    digest = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as f:
            data = f.read()
        digest.update(b"%d\n" % len(data))
        digest.update(data)
    return digest.hexdigest()[:DIGEST_CHARACTERS]


def extension_of(path):
    """The part of the file's name from its first dot: .js, .wasm, .css."""
    name = os.path.basename(path)
    return name[name.index("."):] if "." in name else ""


def plain_name(group, path):
    return group + extension_of(path)


def named_files(groups):
    """{plain name: (content name, source path)} for every file of the groups."""
    names = {}
    for group, paths in groups:
        digest = digest_of(paths)
        for path in paths:
            plain = plain_name(group, path)
            if plain in names:
                raise ValueError("two files would be " + plain)
            names[plain] = (group + "." + digest + extension_of(path), path)
    return names


def named_page(page, table):
    """The page with the table of its files and every link to them renamed."""
    if page.count(TABLE_LINE) != 1:
        raise ValueError("the page lacks one line " + TABLE_LINE)
    page = page.replace(TABLE_LINE, "window.suiteFiles = " + json.dumps(table, sort_keys=True) + ";")
    for plain, named in table.items():
        for attribute in ("href", "src"):
            page = page.replace('%s="%s"' % (attribute, plain), '%s="%s"' % (attribute, named))
    return page


def remove_earlier_builds(site, names):
    """The files of earlier builds: content-named ones of the groups that this
    build does not have, and any under a name in the source (talmeris.js)."""
    groups = {plain.split(".")[0] for plain in names}
    kept = {named for named, _ in names.values()}
    for name in os.listdir(site):
        found = NAMED.match(name)
        if name in names or (found and found.group(1) in groups and name not in kept):
            os.remove(os.path.join(site, name))


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--site", required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--page-out", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("groups", nargs="+")
    options = parser.parse_args(arguments)
    groups = []
    for argument in options.groups:
        group, _, files = argument.partition("=")
        if not group or not files:
            parser.error("not GROUP=FILE[,FILE]: " + argument)
        groups.append((group, files.split(",")))
    names = named_files(groups)
    os.makedirs(options.site, exist_ok=True)
    for named, path in names.values():
        shutil.copyfile(path, os.path.join(options.site, named))
    remove_earlier_builds(options.site, names)
    with open(options.page, encoding="utf-8") as f:
        page = f.read()
    with open(options.page_out, "w", encoding="utf-8") as f:
        f.write(named_page(page, {plain: named for plain, (named, _) in names.items()}))
    with open(options.list, "w") as f:
        f.write("".join(named + "\n" for named, _ in sorted(names.values())))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv[1:]))
    except (OSError, ValueError) as error:
        print("name_site.py: %s" % error, file=sys.stderr)
        sys.exit(1)
