#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) while
# another process holds the write lock of a JAM base (a byte-range lock on
# the first byte of its .jhr, as other mail programs take it):
#  - a save waits visibly: the wait window names the locked base, the status
#    line counts the retries and its clock keeps moving;
#  - Esc asks " Really exit? " and No goes on waiting;
#  - once the lock is released the save completes and the base holds the
#    new message.
#   lockwait_in_tmux.sh YELVAR MKDEMO MSGDUMP   exit 0 pass, 1 fail, 77 skipped (no tmux or python3)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
command -v python3 >/dev/null 2>&1 || { echo "python3 is not installed: skipped"; exit 77; }
e2e_setup lockwait
holder=""
trap '[ -n "$holder" ] && kill "$holder" 2>/dev/null; tm kill-server >/dev/null 2>&1; rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }' EXIT

PICK=">>Pick New Area:"
FORM_HINT=" F10: Addressbook "
EDITING_MENU="Internal Editor"
SAVE_QUESTION="Save these"
BASE="$work/home/jam/chat"
# The window shows as much of the base's path as fits.
WAIT_TEXT=" is locked "
RETRY_TEXT="Lock retry ("
REALLY_EXIT=" Really exit? "
SUBJECT="Saved past a lock"

message_count() { "$msgdump" jam "$BASE" | sed -n 's/^messages: //p'; }
clock() { pane | sed -n 25p | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2} *$' | tr -d ' '; }

"$mkdemo" "$work/home" >/dev/null 2>&1 || { echo "FAIL: mkdemo"; exit 1; }

start
wait_for "$PICK" || exit 1
pick DEMO.CHAT
wait_for "Read All - Msg " || exit 1
tm send-keys -t e2e e
wait_for "$FORM_HINT" || exit 1
tm send-keys -t e2e Enter
tm send-keys -t e2e -l "$SUBJECT"
tm send-keys -t e2e Enter
wait_for "$EDITING_MENU" || exit 1
tm send-keys -t e2e Enter
tm send-keys -t e2e -l "Written while another program held the base."
tm send-keys -t e2e F2
wait_for "$SAVE_QUESTION" || exit 1

# The lock of another program: a process-wide record lock, which conflicts
# with the program's own byte-range locks. It is held until the file
# "release" appears.
python3 - "$BASE.jhr" "$work/release" "$work/locked" <<'EOF' &
import fcntl, os, sys, time
f = open(sys.argv[1], "r+b")
fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB, 1, 0)
open(sys.argv[3], "w").close()
for _ in range(600):
    if os.path.exists(sys.argv[2]):
        break
    time.sleep(0.1)
EOF
holder=$!
for i in $(seq 50); do [ -e "$work/locked" ] && break; sleep 0.1; done
[ -e "$work/locked" ] || { fail "the lock could not be taken"; exit 1; }

tm send-keys -t e2e Enter
if wait_for "$WAIT_TEXT"; then
  # As much of the path as fits: its start, or all of it.
  pane | grep -qE " Wait: (\[\.\.\])?/" || fail "the wait window does not name the base"
  wait_for "$RETRY_TEXT"
  first=$(clock)
  sleep 2.2
  second=$(clock)
  [ -n "$first" ] && [ "$first" != "$second" ] || fail "the clock stood still while waiting: \"$first\" then \"$second\""
  pane | grep -qF "$WAIT_TEXT" || fail "the wait text went away while the lock was held"
  [ "$(message_count)" = 16 ] || fail "the base changed while it was locked"

  # Esc asks; No goes on waiting.
  tm send-keys -t e2e Escape
  if wait_for "$REALLY_EXIT"; then
    tm send-keys -t e2e n
    wait_gone "$REALLY_EXIT"
    wait_for "$WAIT_TEXT"
  fi
fi

touch "$work/release"
wait "$holder"
holder=""
wait_gone "$WAIT_TEXT"
for i in $(seq 50); do [ "$(message_count)" = 17 ] && break; sleep 0.1; done
[ "$(message_count)" = 17 ] || fail "the save did not complete after the lock was released: $(message_count) messages"
"$msgdump" jam "$BASE" | grep -qxF "subject: $SUBJECT" || fail "the saved message is not in the base"

tm send-keys -t e2e C-q
wait_for "program exit"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "lockwait: all checks passed"
