#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25) through the
# reader's commands on the demonstration home, one default key after the
# other, each checked by what it must show or leave on disk: the bookmark
# (Tab, then Shift-Tab back to it), ROT13 (u), real numbers (y), the twit
# and style-code cycles (t, ^H), attribute editing (^S), the shell (o, and
# Alt-O in the area list), the netmail semaphore (^Z), uudecode (^X), the
# user list (^L) and the PATH report (^K). (The scroll bar of p shows only
# on a text longer than the body: the reader's unit tests cover it.)
#   reader_commands_in_tmux.sh YELVAR MKDEMO   exit 0 pass, 1 fail, 77 skipped
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup commands

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
home=$work/home
# The netmail semaphore, in AREAPATH (the home).
echo "SEMAPHORE NETMAILSEM netmail.sem" >>"$home/yelvar.cfg"
# The shell: a program that leaves a mark of each run and returns at once.
cat >"$work/shell.sh" <<EOF
#!/bin/sh
echo ran >>"$work/shell.runs"
EOF
chmod +x "$work/shell.sh"
export COMSPEC=$work/shell.sh

PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
STATUS_1="Read All - Msg 1 of 16 (15 left) [Tb]"
STATUS_2="Read All - Msg 2 of 16 (14 left) [Tb]"

# The body rows of the pane (below the six header rows, above the status).
body() { pane | sed -n '7,24p'; }
runs() { [ -f "$work/shell.runs" ] && wc -l <"$work/shell.runs" || echo 0; }

start
wait_for "$PICK" || { pane; exit 1; }
# The status line of the first area shows once the list waits for keys
# (a key sent earlier may be taken by the start-up's own key checks).
wait_for "NETMAIL: 6 msgs" || { pane; exit 1; }

# ---- Alt-O in the area list: the shell ----------------------------------------
tm send-keys -t e2e M-o
for i in $(seq 50); do [ "$(runs)" -ge 1 ] && break; sleep 0.1; done
[ "$(runs)" = 1 ] || fail "Alt-O in the area list ran the shell $(runs) times"
wait_for "$PICK"

pick $ECHO
wait_for "$STATUS_1" || { pane; exit 1; }

# Each row: keys sent, the text the screen must then show (the keys after
# "|" are sent once it showed, to close what the first ones opened).
# The netmail semaphore's notice names its full path; a home under a long
# path fills the notice's width before the file name, so its start is
# looked for then.
semaphore_shown="/home/netmail.sem "
[ ${#home} -le 60 ] || semaphore_shown=" ${home:0:40}"
while IFS=';' read -r label keys text after; do
  [ -n "$label" ] || continue
  [ "$text" = @SEMAPHORE@ ] && text=$semaphore_shown
  if [ "$keys" = CTRL_H ]; then
    # tmux's terminal names 0x08 its backspace byte: Ctrl-H goes as CSI u.
    tm send-keys -t e2e -l $'\e[104;5u'
  else
    # shellcheck disable=SC2086
    tm send-keys -t e2e $keys
  fi
  wait_for "$text" || fail "$label"
  # shellcheck disable=SC2086
  [ -z "$after" ] || tm send-keys -t e2e $after
  # Gone before the next key: a lone Esc is told from an Alt key by the
  # pause after it.
  wait_gone "$text" || fail "$label: still shown"
  wait_for "$STATUS_1" || fail "$label: back to message 1"
done <<'ROWS'
t: the twit mode steps with its notice;t; Twit Msgs Skipped ;Escape
^H: the style-code display steps with its notice;CTRL_H; Stylecodes enabled ;Escape
^X: nothing to uudecode in the message;C-x; Could not find anything to uudecode in this message ;x
^Z: the netmail semaphore with its notice (its full path);C-z;@SEMAPHORE@;x
^L: the user-list file name prompt;C-l; Userlist filename? ;Enter
^K: the PATH-report file name prompt;C-k; Generating PATH report ;p a t h s . t x t Enter
ROWS
[ -f "$home/netmail.sem" ] || fail "^Z made no $home/netmail.sem"
# The user list's name stands in the nodelist directory, where the lookup
# reads it.
userlist=$home/nodelist/yelvar.lst
for i in $(seq 50); do [ -s "$userlist" ] && [ -s "$home/paths.txt" ] && break; sleep 0.1; done
[ -s "$userlist" ] || fail "^L wrote no $userlist"
[ -s "$home/paths.txt" ] || fail "^K wrote no $home/paths.txt"

# ---- u: ROT13 of the text, and back ---------------------------------------------
before=$(body)
expected=$(grep -m1 '[A-Za-z]' <<<"$before" | tr 'A-Za-z' 'N-ZA-Mn-za-m')
tm send-keys -t e2e u
wait_for "$expected" || fail "u does not show the text in ROT13"
tm send-keys -t e2e u
wait_gone "$expected"
[ "$(body)" = "$before" ] || fail "u twice does not give the text back"

# ---- y: real numbers in the header, and back ------------------------------------
# (The demo shows message numbers to begin with.)
tm send-keys -t e2e y
wait_for ": 1 of 16" || fail "y shows no position"
tm send-keys -t e2e y
wait_for ": #1 [16]" || fail "y again shows no message number"

# ---- Tab: the bookmark, and Shift-Tab back to it ---------------------------------
# Entering the area put the bookmark on message 1 (the header's mark): Tab
# there clears it, Tab on message 2 sets it, Shift-Tab goes back to it.
tm send-keys -t e2e Tab
wait_for "Msg  : #1 [16]" || fail "Tab does not clear the bookmark of message 1"
tm send-keys -t e2e Right
wait_for "$STATUS_2"
tm send-keys -t e2e Tab
wait_for "Msg ◄: #2 [16]" || fail "Tab sets no bookmark on message 2"
tm send-keys -t e2e Left
wait_for "$STATUS_1"
tm send-keys -t e2e BTab
wait_for "$STATUS_2" || fail "Shift-Tab does not go back to the bookmark"
tm send-keys -t e2e Left
wait_for "$STATUS_1"

# ---- ^S: the attributes, Alt-P makes the message private -------------------------
tm send-keys -t e2e C-s
wait_for "Change Message Attributes" || fail "^S shows no attribute prompt"
tm send-keys -t e2e M-p Enter
wait_for "Pvt" || fail "Alt-P in ^S did not make the message private"

# ---- o: the shell, the message shown again ---------------------------------------
tm send-keys -t e2e o
for i in $(seq 50); do [ "$(runs)" -ge 2 ] && break; sleep 0.1; done
[ "$(runs)" = 2 ] || fail "o ran the shell $(runs) times in all"
wait_for "$STATUS_1" || fail "o: the message is not shown again"

tm send-keys -t e2e C-q
wait_for "program exit 0"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "reader commands: all checks passed"
