#!/bin/sh
# Checks a Debian package of the suite: lintian reports no error and no
# warning, dpkg installs it, the installed quorvan runs from /usr/games, and
# dpkg removes it again. Needs root (dpkg), lintian and tmux.
# Usage: check_deb.sh PACKAGE.deb
set -eu
if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: check_deb.sh PACKAGE.deb (one existing file)" >&2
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
# A program without it ignores the argument: it is then started in a private
# tmux server and must show its title screen.
if version=$(/usr/games/quorvan --version </dev/null 2>/dev/null); then
    echo "/usr/games/quorvan --version: $version"
    case $version in
        quorvan*) ;;
        *) echo "quorvan --version does not name the program"; exit 1 ;;
    esac
else
    server=check-deb-$$
    tmux -L "$server" -f /dev/null new-session -d -x 80 -y 25 /usr/games/quorvan
    shown=
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        sleep 0.5
        shown=$(tmux -L "$server" capture-pane -p 2>/dev/null || true)
        case $shown in *Version*) break ;; esac
    done
    tmux -L "$server" kill-server 2>/dev/null || true
    case $shown in
        *Version*) echo "/usr/games/quorvan started in tmux and showed its title screen" ;;
        *) echo "/usr/games/quorvan showed no title screen in tmux:"; echo "$shown"; exit 1 ;;
    esac
fi
