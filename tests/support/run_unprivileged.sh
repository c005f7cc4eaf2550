#!/bin/sh
# Runs a GoogleTest binary with its arguments as an ordinary user: as root
# (CI runs as root) through setpriv as nobody, on a copy of the binary in a
# folder of its own, since the build tree may sit where nobody cannot read;
# as anyone else, as itself. Fails when a test skips itself, so that a case
# that needs an ordinary user cannot pass unseen.
#
#   tests/support/run_unprivileged.sh BINARY [ARGUMENT...]
set -u
binary=$1
shift
if [ "$(id -u)" -eq 0 ]; then
    if ! command -v setpriv >/dev/null 2>&1; then
        echo "setpriv is missing (Debian package util-linux)"
        exit 1
    fi
    folder=$(mktemp -d)
    trap 'rm -rf "$folder"' EXIT
    chmod 755 "$folder"
    cp "$binary" "$folder/"
    binary="$folder/$(basename "$binary")"
    cd "$folder" || exit 1
    set -- setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$binary" "$@"
else
    set -- "$binary" "$@"
fi
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne 0 ]; then
    exit "$status"
fi
case $output in
    *"[  SKIPPED ]"*)
        echo "a test skipped itself"
        exit 1
        ;;
esac
