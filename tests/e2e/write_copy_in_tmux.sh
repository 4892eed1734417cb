#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25) through the
# reader's write, copy and delete commands on the demonstration home:
#  - "w", Disk File and a typed name write the message with its header
#    block and CR LF line ends into the file;
#  - "m", Copy and the area picker's Enter copy the message into the area
#    itself: the area counts one message more;
#  - "d" and yes delete it again: one less, and the program ends with 0.
#   write_copy_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup writecopy

PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
STATUS_1="Read All - Msg 1 of 16 (15 left) [Tb]"
WRITE_TO=" Write To: "
FILE_PROMPT=" Write Msg(s) to File "
ACTION=" Action "
COPY_PICK=">>Copy To Area:"
OF_17="of 17"
DELETE_QUESTION=" Delete this msg? "
QUIT_QUESTION=" Quit Yelvar? "

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
out="$work/written.txt"

start
if wait_for "$PICK"; then
  pick $ECHO
  wait_for "$STATUS_1"

  tm send-keys -t e2e w
  if wait_for "$WRITE_TO"; then
    tm send-keys -t e2e D
    if wait_for "$FILE_PROMPT"; then
      tm send-keys -t e2e -l "$out"
      tm send-keys -t e2e Enter
      for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
      [ -s "$out" ] || fail "nothing written to $out"
      grep -qF " Subj : Hello everybody" "$out" || fail "the written file lacks the subject line"
      grep -qF "$ECHO" "$out" || fail "the written file lacks the echo id in its header"
      [ "$(head -c 200 "$out" | tr -cd '\r' | wc -c)" -gt 0 ] || fail "the written file has no CR LF line ends"
    fi
  fi
  wait_for "$STATUS_1"

  tm send-keys -t e2e m
  if wait_for "$ACTION"; then
    tm send-keys -t e2e C
    if wait_for "$COPY_PICK"; then
      tm send-keys -t e2e Enter
      wait_for "$OF_17"
    fi
  fi

  # The copy is the last message: go there and delete it.
  tm send-keys -t e2e ">"
  wait_for "Msg 17 of 17"
  tm send-keys -t e2e d
  if wait_for "$DELETE_QUESTION"; then
    tm send-keys -t e2e Y
    wait_for "of 16"
  fi

  tm send-keys -t e2e x
  if wait_for "$QUIT_QUESTION"; then
    tm send-keys -t e2e Y
    wait_for "program exit 0"
  fi
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "write_copy: all checks passed"
