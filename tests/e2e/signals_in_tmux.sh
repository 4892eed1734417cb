#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) and ends it
# with SIGHUP or SIGTERM in each of its screens, as a closed terminal or a
# shut-down would:
#  - the area list, the reader in a JAM and in a *.MSG area, the header
#    form, the editing menu, the internal editor and the quit question: each
#    time the program ends with the errorlevel reached (0) and gives the
#    terminal its modes back (canonical input and echo on again);
#  - the reading position is kept: a second run counts the messages read
#    before the signal as read and opens the area behind them;
#  - a line typed in the internal editor is kept: the next run's editor
#    offers " Unfinished message found! " and loads it.
#   signals_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
session=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_pane.sh"
unset TMUX YLVCMD YLVW32 YELVAR YLV
mkdir -p "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}"
work=$(mktemp -d "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}/signals-e2e.XXXXXX")
run=0
socket="yelvar-signals-$$-$run"
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }' EXIT

PICK=">>Pick New Area:"
FORM_HINT=" F10: Addressbook "
EDITING_MENU="Internal Editor"
QUIT_QUESTION=" Quit Yelvar? "
RECOVERY=" Unfinished message found! "
READING="Read All - Msg "
TYPED="A line typed just before the terminal went away."

# Starts the program; the shell that runs it writes its process id and
# becomes it, so the signal reaches the program itself.
start() {
  tm kill-server >/dev/null 2>&1
  run=$((run + 1))
  socket="yelvar-signals-$$-$run"
  rm -f "$work/pid"
  tm new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && sh -c 'echo \$\$ >\"$work/pid\"; exec \"$yelvar\" \"-C$work/home/yelvar.cfg\"'; echo program exit \$?; stty -a; sleep 60"
}
unread_of() { pane | awk -v e="$1" '{ for (i = 2; i <= NF; i++) if ($i == e) { print $(i - 1); exit } }'; }
pick() {
  local rows index i
  rows=$(pane | sed -n '3,23p')
  index=$(awk -v e="$1" '{ for (i = 1; i <= NF; i++) if ($i == e) { print NR; exit } }' <<<"$rows")
  [ -n "$index" ] || { fail "$1 is not in the area list"; return 1; }
  for ((i = 1; i < index; i++)); do tm send-keys -t e2e Down; done
  tm send-keys -t e2e Enter
}
# Sends the signal and checks the end: exit code 0 and the terminal's
# canonical mode and echo back on.
end_with() {
  local signal=$1 where=$2 pid
  pid=$(cat "$work/pid" 2>/dev/null)
  [ -n "$pid" ] || { fail "$where: no process id"; return 1; }
  kill "-$signal" "$pid"
  if ! wait_for "program exit"; then
    fail "$where: SIG$signal did not end the program"
    return 1
  fi
  local screen
  screen=$(pane -J)
  grep -qF "program exit 0" <<<"$screen" || fail "$where: SIG$signal ended with $(grep -o 'program exit [0-9]*' <<<"$screen")"
  grep -qE '(^| )icanon( |$)' <<<"$screen" || fail "$where: SIG$signal left the terminal without canonical input"
  grep -qE '(^| )echo( |$)' <<<"$screen" || fail "$where: SIG$signal left the terminal without echo"
}

"$mkdemo" "$work/home" >/dev/null 2>&1 || { echo "FAIL: mkdemo"; exit 1; }

# ---- every screen ends cleanly ------------------------------------------------------
start
wait_for "$PICK" && end_with TERM "the area list"

# The reader in the JAM area, two messages read: the next run starts behind.
start
if wait_for "$PICK"; then
  pick DEMO.CHAT
  if wait_for "Msg 1 of 16"; then
    tm send-keys -t e2e Right
    wait_for "Msg 2 of 16"
    tm send-keys -t e2e Right
    wait_for "Msg 3 of 16" && end_with HUP "the reader in a JAM area"
  fi
fi
start
if wait_for "$PICK"; then
  [ "$(unread_of DEMO.CHAT)" = 13 ] || fail "after SIGHUP the JAM area counts $(unread_of DEMO.CHAT) unread, not 13"
  pick DEMO.CHAT
  wait_for "Msg 4 of 16" || fail "after SIGHUP the JAM area does not open behind the messages read"
  end_with TERM "the reader in a JAM area, again"
fi

# The same in a *.MSG area.
start
if wait_for "$PICK"; then
  pick DEMO.LINUX
  if wait_for "Msg 1 of 12"; then
    tm send-keys -t e2e Right
    wait_for "Msg 2 of 12" && end_with TERM "the reader in a *.MSG area"
  fi
fi
start
if wait_for "$PICK"; then
  [ "$(unread_of DEMO.LINUX)" = 10 ] || fail "after SIGTERM the *.MSG area counts $(unread_of DEMO.LINUX) unread, not 10"
  pick DEMO.LINUX
  wait_for "Msg 3 of 12" || fail "after SIGTERM the *.MSG area does not open behind the messages read"
  end_with HUP "the reader in a *.MSG area, again"
fi

# The quit question. (Each run reads the message it opens: from here on
# the position is not counted.)
start
if wait_for "$PICK"; then
  pick DEMO.CHAT
  if wait_for "$READING"; then
    tm send-keys -t e2e x
    wait_for "$QUIT_QUESTION" && end_with HUP "the quit question"
  fi
fi

# The header form of a new message, then the editing menu.
for stage in form menu; do
  start
  wait_for "$PICK" || continue
  pick DEMO.LINUX
  wait_for "$READING" || continue
  tm send-keys -t e2e e
  wait_for "$FORM_HINT" || continue
  if [ $stage = form ]; then
    end_with TERM "the header form"
    continue
  fi
  tm send-keys -t e2e Enter
  tm send-keys -t e2e -l "Signals"
  tm send-keys -t e2e Enter
  wait_for "$EDITING_MENU" && end_with HUP "the editing menu"
done

# ---- the internal editor: the typed line survives --------------------------------------
start
if wait_for "$PICK"; then
  pick DEMO.CHAT
  if wait_for "$READING"; then
    tm send-keys -t e2e e
    if wait_for "$FORM_HINT"; then
      tm send-keys -t e2e Enter
      tm send-keys -t e2e -l "Kept on a signal"
      tm send-keys -t e2e Enter
      if wait_for "$EDITING_MENU"; then
        tm send-keys -t e2e Enter
        tm send-keys -t e2e -l "$TYPED"
        wait_for "$TYPED"
        # Long enough for the keys to be taken, far shorter than the
        # editor's autosave interval.
        sleep 2
        end_with HUP "the internal editor"
      fi
    fi
  fi
fi
start
if wait_for "$PICK"; then
  pick DEMO.CHAT
  if wait_for "$READING"; then
    tm send-keys -t e2e e
    if wait_for "$FORM_HINT"; then
      tm send-keys -t e2e Enter
      tm send-keys -t e2e -l "Recovered"
      tm send-keys -t e2e Enter
      if wait_for "$EDITING_MENU"; then
        tm send-keys -t e2e Enter
        if wait_for "$RECOVERY"; then
          tm send-keys -t e2e Space
          wait_for "$TYPED" || fail "the recovered text lacks the typed line"
        else
          fail "the next run offers no unfinished message"
        fi
        end_with TERM "the internal editor, again"
      fi
    fi
  fi
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "signals: all checks passed"
