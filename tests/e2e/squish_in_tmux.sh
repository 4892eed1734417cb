#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25) through the Squish
# echo area of the demonstration home and checks what a user sees:
#  - the area list counts the area's five messages;
#  - picked, the area shows its first message with the replies it has
#    (the reply chain kept in the Squish headers), and the next message
#    shows what it answers and its own reply;
#  - leaving the area lowers its unread count, and the program keeps the
#    last-read number in the area's .sql file;
# and that msgdump reads the base without writing to it.
#   squish_in_tmux.sh YELVAR MKDEMO MSGDUMP   exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup squish

PICK=">>Pick New Area:"
ECHO="DEMO.POINTS"
BASE="$work/home/squish/points"
TITLE="Points and their setups (2:5020/1999)"
LINKS_1=" Msg ◄: #2 [5] +3 5"
SUBJECT_1=" Subj : Squish bases for points"
TEXT_1="My point keeps its echoes in Squish bases: one data file,"
STATUS_1="Read All - Msg 1 of 5 (4 left) [Tb]"
LINKS_2=" Msg  : #3 [5] -2 +4"
SUBJECT_2=" Subj : Re: Squish bases for points"
STATUS_2="Read All - Msg 2 of 5 (3 left) [Tb]"

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }

# ---- msgdump only looks ----------------------------------------------------------
before=$(cd "$work/home/squish" && md5sum points.*)
dump=$("$msgdump" squish "$BASE") || fail "msgdump squish failed"
grep -qx "messages: 5" <<<"$dump" || fail "msgdump does not count five messages"
grep -qx "first-reply: 3" <<<"$dump" || fail "msgdump shows no reply link"
[ "$(cd "$work/home/squish" && md5sum points.*)" = "$before" ] || fail "msgdump wrote into the base"
"$msgdump" squish "$work/home/squish/missing" >/dev/null && fail "msgdump reads a base that is not there"
[ -e "$work/home/squish/missing.sqd" ] && fail "msgdump created a base"

# ---- reading ------------------------------------------------------------------------
start
if wait_for "$PICK"; then
  [ "$(unread_of $ECHO)" = 5 ] || fail "the area list does not count 5 unread in $ECHO: $(unread_of $ECHO)"
  pick $ECHO
  if wait_for "$STATUS_1"; then
    screen=$(pane)
    for text in "$TITLE" "$ECHO" "$LINKS_1" "$SUBJECT_1" "$TEXT_1"; do
      grep -qF -- "$text" <<<"$screen" || fail "the first message lacks \"$text\""
    done
  fi
  tm send-keys -t e2e Right
  if wait_for "$STATUS_2"; then
    screen=$(pane)
    for text in "$LINKS_2" "$SUBJECT_2"; do
      grep -qF -- "$text" <<<"$screen" || fail "the second message lacks \"$text\""
    done
  fi
  tm send-keys -t e2e Escape
  if wait_for "$PICK"; then
    [ "$(unread_of $ECHO)" = 3 ] || fail "the unread count did not fall to 3: $(unread_of $ECHO)"
  fi
  tm send-keys -t e2e C-q
  wait_for "program exit 0"
fi
# The last message read is number 3, kept for user 0.
[ "$(od -An -tu4 -N4 "$BASE.sql" | tr -d ' ')" = 3 ] || fail "the last-read number is not 3"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "squish: all checks passed"
