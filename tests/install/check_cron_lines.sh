#!/bin/sh
# Runs every crontab line that the README, docs/using.md, the installed
# manual pages and the installed programs' --help show, as cron runs a job:
# the command after the five time fields under `env -i PATH=/usr/bin:/bin
# sh -c`, cron's own environment. Each must print its reading with status 0
# and nothing on stderr, and each of those places must show one.
# Usage: check_cron_lines.sh SOURCE_DIR BINDIR MAN6DIR
#   BINDIR: where the installed programs are; MAN6DIR: their pages (*.6.gz)
set -u
source=$1
bindir=$2
man6=$3

scratch=$(mktemp -d "${TMPDIR:-/tmp}/suite-cron.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

failed=0
fail() {
    echo "$1"
    failed=1
}

# A crontab line: five time fields, then the command; roff's \- as -.
cron_lines() {
    sed 's/\\-/-/g' | sed -n 's/^ *\([0-9*][0-9*,/-]* \)\{5\} *\(.*--print.*\)$/\2/p'
}

# Each place that documents a cron line, as text.
places="README.md docs/using.md man:talmeris man:quorvan help:talmeris help:quorvan"
for place in $places; do
    case $place in
        man:*) gzip -dc "$man6/${place#man:}.6.gz" ;;
        help:*) "$bindir/${place#help:}" --help ;;
        *) cat "$source/$place" ;;
    esac >"$scratch/text" 2>"$scratch/err" || { fail "$place: cannot be read: $(cat "$scratch/err")"; continue; }
    cron_lines <"$scratch/text" >"$scratch/commands"
    [ -s "$scratch/commands" ] || fail "$place shows no cron line"
    while IFS= read -r command; do
        env -i PATH=/usr/bin:/bin sh -c "$command" >"$scratch/out" 2>"$scratch/err" </dev/null
        status=$?
        if [ "$status" -ne 0 ] || [ -s "$scratch/err" ] || ! grep -q "JOHN DOE" "$scratch/out"; then
            fail "$place: '$command' under cron's PATH: status $status, stderr: $(cat "$scratch/err")"
        else
            echo "$place: $command: $(wc -l <"$scratch/out") lines"
        fi
    done <"$scratch/commands"
done
exit "$failed"
