#!/bin/sh
# Checks what an install tree gives a desktop and a software centre: for
# each program a desktop entry (desktop-file-validate clean, a terminal
# program in the Game category that starts the program installed beside it)
# and its AppStream metainfo (appstreamcli clean, the binary it provides, the
# desktop entry it launches, this version's release), and the icon the
# entries name in every hicolor size, each PNG of its size.
# Usage: check_desktop.sh DATADIR BINDIR VERSION
#   DATADIR: the tree's share folder; BINDIR: where it holds the programs
set -u
share=$1
bindir=$2
version=$3
id=org.example.biorhythm_suite

failed=0
fail() {
    echo "$1"
    failed=1
}

for tool in desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is missing (Debian packages desktop-file-utils, appstream)"; exit 1; }
done

# The value of KEY in a desktop entry's main group.
entry_value() {
    sed -n "s/^$2=//p" "$1" | head -n 1
}

for program in talmeris quorvan; do
    desktop=$share/applications/$id.$program.desktop
    metainfo=$share/metainfo/$id.$program.metainfo.xml
    if [ ! -f "$desktop" ]; then
        fail "no desktop entry $desktop"
    else
        report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate $desktop: $report"
        [ -z "$report" ] || fail "desktop-file-validate $desktop says: $report"
        [ "$(entry_value "$desktop" Terminal)" = true ] || fail "$desktop: not Terminal=true"
        case ";$(entry_value "$desktop" Categories)" in
            *";Game;"*) ;;
            *) fail "$desktop: not in the Game category" ;;
        esac
        exec_line=$(entry_value "$desktop" Exec)
        [ "$exec_line" = "$program" ] || fail "$desktop: Exec=$exec_line, not $program"
        [ -x "$bindir/$exec_line" ] || fail "$desktop starts $exec_line, which $bindir does not hold"
        [ "$(entry_value "$desktop" Icon)" = "$id" ] || fail "$desktop: not the icon $id"
    fi
    if [ ! -f "$metainfo" ]; then
        fail "no metainfo $metainfo"
    else
        report=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) ||
            fail "appstreamcli validate $metainfo: $report"
        grep -q "<binary>$program</binary>" "$metainfo" || fail "$metainfo provides no binary $program"
        grep -q "<launchable type=\"desktop-id\">$id.$program.desktop</launchable>" "$metainfo" ||
            fail "$metainfo does not launch $id.$program.desktop"
        grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" "$metainfo" ||
            fail "$metainfo names no release $version with its date"
        grep -q "<screenshot" "$metainfo" && fail "$metainfo shows screenshots, which have no public address"
    fi
done

# A PNG's width and height: the two big-endian words after its IHDR tag.
png_size() {
    od -A n -t u1 -j 16 -N 8 "$1" | awk '{ printf "%dx%d", (($1*256+$2)*256+$3)*256+$4, (($5*256+$6)*256+$7)*256+$8 }'
}

for size in 16 22 24 32 48 64 128 256 512; do
    icon=$share/icons/hicolor/${size}x$size/apps/$id.png
    if [ ! -f "$icon" ]; then
        fail "no icon $icon"
    elif [ "$(png_size "$icon")" != "${size}x$size" ]; then
        fail "$icon is $(png_size "$icon"), not ${size}x$size"
    fi
done
grep -q "<svg" "$share/icons/hicolor/scalable/apps/$id.svg" 2>/dev/null || fail "no scalable icon $id.svg"

exit "$failed"
