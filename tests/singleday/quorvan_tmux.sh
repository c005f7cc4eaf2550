#!/usr/bin/env bash
# The built quorvan in a real terminal: a private tmux server with an 80x25
# window and TERM=tmux-256color. Types JOHN DOE's birth date and his 40th
# birthday, checks the reading page on screen (text, colours, hidden cursor),
# then leaves with N and an empty name and checks the quiet end.
#
# usage: quorvan_tmux.sh TMUX_PROGRAM QUORVAN_PROGRAM
set -euo pipefail

tmux_program=$1
quorvan=$2

socket="quorvan-e2e-$$-$RANDOM"
socket_path=""  # known once the server runs; kill-server leaves the file behind
work=$(mktemp -d)
cleanup() {
  "$tmux_program" -L "$socket" -f /dev/null kill-server 2>/dev/null || true
  [ -z "$socket_path" ] || rm -f "$socket_path"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

tm() { "$tmux_program" -L "$socket" -f /dev/null "$@"; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# Waits until the pane shows the text, ten seconds at most.
wait_for() {
  for _ in $(seq 200); do
    if tm capture-pane -t quorvan -p | grep -qF -- "$1"; then return 0; fi
    sleep 0.05
  done
  tm capture-pane -t quorvan -p >&2
  fail "the screen never showed: $1"
}

answer() {
  tm send-keys -t quorvan -l "$1"
  tm send-keys -t quorvan Enter
}

# Both in the form of capture-pane: trailing blanks cut; \e stands for Escape.
expected_text=$(cat <<'PAGE'
           BIORHYTHM   For : MARCH  10, 1990

For: JOHN DOE   >>   Astrological Sign = PISCES
     Date of Birth : FRIDAY - MARCH 10, 1950

 PHYSICAL -------->  +5     (HIGH)
 EMOTIONAL ------->  -6     (LOW)
 INTELLECTUAL ---->  -8     (LOW)

     HAPPY BIRTHDAY

   LUCK ---------->    .9   (LOW)
   ROMANCE ------->   1.4   (LOW)
   CREATIVITY ---->    .6   (LOW)
   HEALTH -------->  10.0   (HIGH)
   SEX ----------->   4.9   (GOOD)
   MOTIVATION ---->   4.0   (GOOD)
   ENDURANCE ----->   7.4   (HIGH)
   FINANCES ------>   3.4   (GOOD)
   FRIENDSHIP ---->   1.2   (LOW)
   LEISURE PLANS ->   5.7   (GOOD)



                   DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?
PAGE
)

# Grey on black around the header, black on grey for it (PC 0 on 7), light
# cyan (bright 6) for the person, green for the cycles, light magenta
# (bright 5) for the greeting, grey for the ratings and yellow (bright 3)
# for the question.
expected_colours=$(sed 's/\\e/\x1b/g' <<'PAGE'
\e[37m\e[40m          \e[30m\e[47m BIORHYTHM   For : MARCH  10, 1990 \e[37m\e[40m

\e[96mFor: JOHN DOE   >>   Astrological Sign = PISCES\e[37m
\e[96m     Date of Birth : FRIDAY - MARCH 10, 1950\e[37m

\e[32m PHYSICAL -------->  +5     (HIGH)\e[37m
\e[32m EMOTIONAL ------->  -6     (LOW)\e[37m
\e[32m INTELLECTUAL ---->  -8     (LOW)\e[37m

\e[95m     HAPPY BIRTHDAY\e[37m

   LUCK ---------->    .9   (LOW)
   ROMANCE ------->   1.4   (LOW)
   CREATIVITY ---->    .6   (LOW)
   HEALTH -------->  10.0   (HIGH)
   SEX ----------->   4.9   (GOOD)
   MOTIVATION ---->   4.0   (GOOD)
   ENDURANCE ----->   7.4   (HIGH)
   FINANCES ------>   3.4   (GOOD)
   FRIENDSHIP ---->   1.2   (LOW)
   LEISURE PLANS ->   5.7   (GOOD)



                   \e[93mDO YOU WISH TO CHECK ANOTHER DAY (Y/N) ? \e[37m
PAGE
)

# The pane runs the program in an empty directory (no menu program there),
# records its exit status and then stays open so the last screen can be read.
tm new-session -d -s quorvan -x 80 -y 25 -c "$work" -- \
  sh -c 'TERM=tmux-256color "$1"; echo $? > status; exec sleep 600' sh "$quorvan"
socket_path=$(tm display-message -p '#{socket_path}')

wait_for "ENTER FIRST & LAST NAME or (ENTER/RETURN) :"
answer "john doe"
answer 1950
answer mar
answer 10
wait_for "WHAT YEAR DO YOU WANT BIOTHYTHM FOR"
answer 1990
answer MARCH
answer 10
wait_for "DO YOU WISH TO CHECK ANOTHER DAY (Y/N) ?"

shown_text=$(tm capture-pane -t quorvan -p)
[ "$shown_text" = "$expected_text" ] || {
  diff <(echo "$expected_text") <(echo "$shown_text") >&2 || true
  fail "the reading page's text differs"
}
shown_colours=$(tm capture-pane -t quorvan -p -e)
[ "$shown_colours" = "$expected_colours" ] || {
  diff <(echo "$expected_colours" | cat -v) <(echo "$shown_colours" | cat -v) >&2 || true
  fail "the reading page's colours differ"
}
[ "$(tm display-message -t quorvan -p '#{cursor_flag}')" = 0 ] || fail "the cursor shows at the closing question"

# N goes back to the title screen; an empty name then ends quietly.
tm send-keys -t quorvan n
wait_for "ENTER FIRST & LAST NAME or (ENTER/RETURN) :"
tm send-keys -t quorvan Enter
for _ in $(seq 200); do [ -s "$work/status" ] && break; sleep 0.05; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "exit status $(cat "$work/status" 2>/dev/null || echo none), not 0"
[ -z "$(tm capture-pane -t quorvan -p | tr -d ' \n')" ] || fail "the screen is not blank after the quiet end"

echo "PASS"
