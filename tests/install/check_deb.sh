#!/bin/sh
# Checks a Debian package of the suite: lintian reports no error and no
# warning, dpkg installs it, the installed quorvan tells its version from /usr/games, and
# dpkg removes it again. Needs root (dpkg) and lintian.
# Usage: check_deb.sh PACKAGE.deb VERSION
set -eu
if [ "$#" -ne 2 ] || [ ! -f "$1" ]; then
    echo "usage: check_deb.sh PACKAGE.deb VERSION (an existing file, the version it holds)" >&2
    exit 2
fi
deb=$1

echo "lintian $deb"
lintian --fail-on error,warning --display-info "$deb"

dpkg -i "$deb"
trap 'dpkg -r biorhythm-suite >/dev/null' EXIT

for file in /usr/games/quorvan /usr/games/talmeris /usr/share/man/man6/quorvan.6.gz \
            /usr/share/man/man6/talmeris.6.gz /usr/share/doc/biorhythm-suite/copyright; do
    [ -f "$file" ] || { echo "$file is not installed"; exit 1; }
done

# --version prints the name and the version without touching the terminal.
version=$(/usr/games/quorvan --version </dev/null) || { echo "quorvan --version failed"; exit 1; }
echo "/usr/games/quorvan --version: $version"
[ "$version" = "quorvan $2" ] || { echo "quorvan --version does not say quorvan $2"; exit 1; }
