#!/bin/sh
# Checks a Debian package of the suite: lintian reports no error and no
# warning, dpkg installs it, the installed quorvan tells its version from
# /usr/games, the desktop files are as tests/install/check_desktop.sh wants
# them, every documented cron line runs as cron runs it
# (tests/install/check_cron_lines.sh), and dpkg removes it again. Needs root
# (dpkg), lintian, desktop-file-utils and appstream.
# Usage: check_deb.sh PACKAGE.deb VERSION
set -eu
if [ "$#" -ne 2 ] || [ ! -f "$1" ]; then
    echo "usage: check_deb.sh PACKAGE.deb VERSION (an existing file, the version it holds)" >&2
    exit 2
fi
deb=$1
here=$(cd "$(dirname "$0")" && pwd)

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

sh "$here/check_desktop.sh" /usr/share /usr/games "$2" || { echo "the desktop files are not as they should be"; exit 1; }
sh "$here/check_cron_lines.sh" "$here/../.." /usr/games /usr/share/man/man6 ||
    { echo "a documented cron line fails under cron's PATH"; exit 1; }
