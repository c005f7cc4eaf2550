#!/bin/sh
# Installs the build tree into an empty prefix and checks that the tree holds
# the two programs, runnable, their manual pages, the licence, the desktop
# entries, metainfo and icons (tests/install/check_desktop.sh), and nothing
# else.
# Usage: check_install.sh CMAKE BUILD_DIR SOURCE_DIR BINDIR MANDIR DOCDIR DATADIR VERSION [CONFIG]
set -u
cmake=$1
build=$2
source=$3
bindir=$4
mandir=$5
docdir=$6
datadir=$7
version=$8
config=${9:-}

prefix=$(mktemp -d "${TMPDIR:-/tmp}/suite-install.XXXXXX") || exit 1
trap 'rm -rf "$prefix"' EXIT

if ! "$cmake" --install "$build" --prefix "$prefix" ${config:+--config "$config"}; then
    echo "cmake --install failed"
    exit 1
fi

failed=0
fail() {
    echo "$1"
    failed=1
}

for program in talmeris quorvan; do
    file=$prefix/$bindir/$program
    if [ ! -f "$file" ] || [ ! -x "$file" ]; then
        fail "$bindir/$program is not installed as an executable file"
        continue
    fi
    # Away from a terminal the program refuses to start, with status 1; any
    # other status means the installed file does not run as the program.
    "$file" </dev/null >/dev/null 2>&1
    status=$?
    [ "$status" -eq 1 ] || fail "$bindir/$program without a terminal: exit status $status, not 1"
done

for page in talmeris.6 quorvan.6; do
    file=$prefix/$mandir/man6/$page
    if [ ! -f "$file" ]; then
        fail "$mandir/man6/$page is not installed"
    elif ! cmp -s "$file" "$source/man/$page"; then
        fail "$mandir/man6/$page differs from man/$page"
    fi
done

cmp -s "$prefix/$docdir/LICENSE" "$source/LICENSE" || fail "$docdir/LICENSE is not the licence"

sh "$source/tests/install/check_desktop.sh" "$prefix/$datadir" "$prefix/$bindir" "$version" || failed=1

id=org.example.biorhythm_suite
icons=$(for size in 16 22 24 32 48 64 128 256 512; do
    echo "$datadir/icons/hicolor/${size}x$size/apps/$id.png"
done)
expected=$(printf '%s\n' "$bindir/talmeris" "$bindir/quorvan" \
    "$mandir/man6/talmeris.6" "$mandir/man6/quorvan.6" "$docdir/LICENSE" \
    "$datadir/applications/$id.talmeris.desktop" "$datadir/applications/$id.quorvan.desktop" \
    "$datadir/metainfo/$id.talmeris.metainfo.xml" "$datadir/metainfo/$id.quorvan.metainfo.xml" \
    $icons "$datadir/icons/hicolor/scalable/apps/$id.svg" | sort)
installed=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort)
if [ "$installed" != "$expected" ]; then
    fail "the install tree differs from the expected files"
    echo "expected:"
    echo "$expected"
    echo "installed:"
    echo "$installed"
fi

exit "$failed"
