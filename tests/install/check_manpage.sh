#!/bin/sh
# Checks one manual page: groff formats it with every warning switched on and
# says nothing, and its NAME section gives the whatis line "NAME - ...".
# Usage: check_manpage.sh PAGE NAME
set -u
page=$1
name=$2

for tool in groff lexgrog; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing (Debian packages groff-base and man-db)"
        exit 1
    fi
done

warnings=$(groff -ww -man -Tutf8 -z "$page" 2>&1 >/dev/null)
status=$?
if [ "$status" -ne 0 ] || [ -n "$warnings" ]; then
    echo "groff exit status $status on $page:"
    echo "$warnings"
    exit 1
fi

whatis=$(lexgrog "$page" 2>&1)
case $whatis in
    *": \"$name - "?*) ;;
    *)
        echo "the NAME section of $page gives no whatis line for $name:"
        echo "$whatis"
        exit 1
        ;;
esac
