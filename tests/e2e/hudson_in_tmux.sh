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
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup hudson

PICK=">>Pick New Area:"
ECHO="DEMO.RETRO"
SUBJECT_1=" Subj : Hudson bases still in use"
SUBJECT_2=" Subj : Re: Hudson bases still in use"
STATUS_1="Msg 1 of 4 (3 left)"
STATUS_2="Msg 2 of 4 (2 left)"

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
base="$work/home/hudson"

start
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
