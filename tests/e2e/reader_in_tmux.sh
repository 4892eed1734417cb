#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) through the
# reader on the demonstration home and checks what a user sees:
#  - start-up ends in the area selection screen with every area counted;
#  - an area picked from the list shows its first unread message: the
#    header's labels, the area's title and echo id, the status line's
#    position text;
#  - next and previous message, the control-line switch on and off, go-to
#    by a typed number with its prompt;
#  - Esc goes back to the area list, where the area's unread count has
#    fallen; Enter goes back into the area behind the last message read;
#  - the quit question, and the end with exit code 0;
#  - a second run finds the last-read position kept.
#   reader_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup reader

# The texts the screens show, as the user reads them.
PICK=">>Pick New Area:"
TITLE="Chat about anything (2:5020/1999)"
ECHO="DEMO.CHAT"
FROM_LABEL=" From : "
TO_LABEL=" To   : "
SUBJECT_1=" Subj : Hello everybody"
SUBJECT_2=" Subj : Re: Hello everybody"
STATUS_1="Read All - Msg 1 of 16 (15 left) [Tb]"
STATUS_2="Read All - Msg 2 of 16 (14 left) [Tb]"
STATUS_1_KLUDGES="Read All - Msg 1 of 16 (15 left) [KTb]"
KLUDGE_LINE="MSGID: 2:5020/12 005e0007"
GOTO_PROMPT=" Msg# : 5     of 16"
STATUS_5="Read All - Msg 5 of 16 (11 left) [Tb]"
STATUS_6="Read All - Msg 6 of 16 (10 left) [Tb]"
STATUS_7="Read All - Msg 7 of 16 (9 left) [Tb]"
QUIT_QUESTION=" Quit Yelvar? "

# The unread count the area list shows for an echo id.

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }

# ---- the first run ------------------------------------------------------------
start
if wait_for "$PICK"; then
  [ "$(unread_of $ECHO)" = 16 ] || fail "the area list does not count 16 unread in $ECHO: $(unread_of $ECHO)"
  pick $ECHO
  if wait_for "$STATUS_1"; then
    screen=$(pane)
    for text in "$TITLE" "$ECHO" "$FROM_LABEL" "$TO_LABEL" "$SUBJECT_1"; do
      grep -qF -- "$text" <<<"$screen" || fail "the header lacks \"$text\""
    done
  fi

  tm send-keys -t e2e Right
  wait_for "$STATUS_2" && { pane | grep -qF -- "$SUBJECT_2" || fail "next shows another subject"; }
  tm send-keys -t e2e Left
  wait_for "$STATUS_1" && { pane | grep -qF -- "$SUBJECT_1" || fail "previous shows another subject"; }

  # The control lines on and off.
  tm send-keys -t e2e k
  wait_for "$STATUS_1_KLUDGES" && { pane | grep -qF -- "$KLUDGE_LINE" || fail "no control line shown"; }
  tm send-keys -t e2e k
  wait_for "$STATUS_1" && wait_gone "$KLUDGE_LINE"

  # Go to message 5 by typing its number.
  tm send-keys -t e2e 5
  wait_for "$GOTO_PROMPT"
  tm send-keys -t e2e Enter
  wait_for "$STATUS_5"

  # Back to the area list: five messages of DEMO.CHAT were read.
  tm send-keys -t e2e Escape
  if wait_for "$PICK"; then
    [ "$(unread_of $ECHO)" = 11 ] || fail "the unread count did not fall to 11: $(unread_of $ECHO)"
    tm send-keys -t e2e Enter
    wait_for "$STATUS_6"
  fi

  tm send-keys -t e2e x
  if wait_for "$QUIT_QUESTION"; then
    tm send-keys -t e2e Y
    wait_for "program exit 0"
  fi
fi

# ---- the second run: the last-read position was kept ---------------------------
start
if wait_for "$PICK"; then
  [ "$(unread_of $ECHO)" = 10 ] || fail "the second run counts $(unread_of $ECHO) unread in $ECHO, not 10"
  pick $ECHO
  wait_for "$STATUS_7"
  tm send-keys -t e2e C-q
  wait_for "program exit 0"
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "reader: all checks passed"
