#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) over the
# demonstration home's Hudson board and checks what a user sees and what
# the base holds afterwards:
#  - start-up counts the board in the area list (4 unread);
#  - the board's first message shows with its subject, the next one after
#    it, and the unread count falls once two are read;
#  - after quitting, lastread.bbs holds the board's last-read number 2 and
#    msgdump (read-only) still finds the four messages, leaving the base
#    byte for byte as it was.
#   hudson_in_tmux.sh YELVAR MKDEMO MSGDUMP   exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
session=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_pane.sh"
unset TMUX YLVCMD YLVW32 YELVAR YLV
mkdir -p "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}"
work=$(mktemp -d "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}/hudson-e2e.XXXXXX")
socket="yelvar-hudson-$$"
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

PICK=">>Pick New Area:"
ECHO="DEMO.RETRO"
SUBJECT_1=" Subj : Hudson bases still in use"
SUBJECT_2=" Subj : Re: Hudson bases still in use"
STATUS_1="Msg 1 of 4 (3 left)"
STATUS_2="Msg 2 of 4 (2 left)"

unread_of() { pane | awk -v e="$1" '{ for (i = 2; i <= NF; i++) if ($i == e) { print $(i - 1); exit } }'; }
pick() {
  local rows index i
  rows=$(pane | sed -n '3,23p')
  index=$(awk -v e="$1" '{ for (i = 1; i <= NF; i++) if ($i == e) { print NR; exit } }' <<<"$rows")
  [ -n "$index" ] || { fail "$1 is not in the area list"; return 1; }
  for ((i = 1; i < index; i++)); do tm send-keys -t e2e Down; done
  tm send-keys -t e2e Enter
}

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
base="$work/home/hudson"

tm new-session -d -s e2e -x 80 -y 25 \
  "cd '$work' && sh -c '\"$yelvar\" \"-C$work/home/yelvar.cfg\"; echo program exit \$?; sleep 60'"
if wait_for "$PICK"; then
  [ "$(unread_of $ECHO)" = 4 ] || fail "the area list does not count 4 unread in $ECHO: $(unread_of $ECHO)"
  if pick $ECHO && wait_for "$STATUS_1"; then
    pane | grep -qF -- "$SUBJECT_1" || fail "the first message shows another subject"
    tm send-keys -t e2e Right
    wait_for "$STATUS_2" && { pane | grep -qF -- "$SUBJECT_2" || fail "next shows another subject"; }
    tm send-keys -t e2e Escape
    if wait_for "$PICK"; then
      [ "$(unread_of $ECHO)" = 2 ] || fail "the unread count did not fall to 2: $(unread_of $ECHO)"
    fi
  fi
  tm send-keys -t e2e C-q
  wait_for "program exit 0"
fi

# The board's last-read number: the first 16-bit word of user 0's record.
lastread=$(od -An -tu2 -N2 "$base/lastread.bbs" | tr -d ' ')
[ "$lastread" = 2 ] || fail "lastread.bbs holds $lastread for board 1, not 2"

before=$(cd "$base" && md5sum *)
dump=$("$msgdump" hudson "$base" 1) || fail "msgdump could not read the board"
grep -qxF "messages: 4" <<<"$dump" || fail "msgdump does not find 4 messages"
grep -qxF "subject: Re: Old door games" <<<"$dump" || fail "msgdump lacks the last message"
[ "$before" = "$(cd "$base" && md5sum *)" ] || fail "msgdump changed the base"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "hudson: all checks passed"
