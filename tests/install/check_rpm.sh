#!/bin/sh
# Checks an RPM of the suite: rpmlint reports no error (with
# packaging/rpm/rpmlint.toml), rpm installs it into a scratch root, the
# programs are in /usr/bin as the family keeps them, the installed quorvan
# tells its version, the cron line its --help shows runs as cron runs it,
# and the desktop files are as tests/install/check_desktop.sh wants them.
# Needs rpm, rpmlint, desktop-file-utils and appstream; no root.
# Usage: check_rpm.sh PACKAGE.rpm VERSION
set -eu
if [ "$#" -ne 2 ] || [ ! -f "$1" ]; then
    echo "usage: check_rpm.sh PACKAGE.rpm VERSION (an existing file, the version it holds)" >&2
    exit 2
fi
package=$1
version=$2
here=$(cd "$(dirname "$0")" && pwd)

echo "rpmlint $package"
rpmlint -c "$here/../../packaging/rpm/rpmlint.toml" "$package"

root=$(mktemp -d "${TMPDIR:-/tmp}/suite-rpm-root.XXXXXX")
trap 'rm -rf "$root"' EXIT
# The scratch root's database knows no other package, so the libraries the
# programs need are not asked for there; the host's serve to run them.
rpm --root "$root" --initdb
rpm -i --root "$root" --nodeps "$package"
rpm --root "$root" -V --nodeps biorhythm-suite || { echo "the installed files differ from the package"; exit 1; }

for file in usr/bin/quorvan usr/bin/talmeris usr/share/man/man6/quorvan.6.gz \
            usr/share/man/man6/talmeris.6.gz usr/share/doc/biorhythm-suite/LICENSE; do
    [ -f "$root/$file" ] || { echo "/$file is not installed"; exit 1; }
done

installed=$("$root/usr/bin/quorvan" --version </dev/null) || { echo "quorvan --version failed"; exit 1; }
echo "/usr/bin/quorvan --version (in the scratch root): $installed"
[ "$installed" = "quorvan $version" ] || { echo "quorvan --version does not say quorvan $version"; exit 1; }

# The help's cron line names /usr/bin, which cron's PATH holds; run from the
# scratch root, as cron would run it from /usr/bin.
for program in quorvan talmeris; do
    line=$("$root/usr/bin/$program" --help | sed -n 's/^ *\([0-9*][0-9*,/-]* \)\{5\} *\(.*--print.*\)$/\2/p')
    case $line in
        "/usr/bin/$program --print "*) ;;
        *) echo "$program --help: the cron line '$line' does not name /usr/bin/$program"; exit 1 ;;
    esac
    out=$(env -i PATH=/usr/bin:/bin sh -c "$root$line") || { echo "'$line' under cron's PATH failed"; exit 1; }
    case $out in
        *"JOHN DOE"*) echo "$program --help: $line: $(echo "$out" | wc -l) lines" ;;
        *) echo "'$line' printed no reading"; exit 1 ;;
    esac
done

sh "$here/check_desktop.sh" "$root/usr/share" "$root/usr/bin" "$version"
