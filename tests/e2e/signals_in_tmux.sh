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
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup signals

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
  new_server
  rm -f "$work/pid"
  tm new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && sh -c 'echo \$\$ >\"$work/pid\"; exec \"$yelvar\" \"-C$work/home/yelvar.cfg\"'; echo program exit \$?; stty -a; echo terminal settings shown; sleep 60"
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
  # stty prints after the exit line: its settings are read once it is done.
  wait_for "terminal settings shown" || { fail "$where: the terminal's settings were not printed"; return 1; }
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

# The reader, messages read up to the one shown, ended by a signal; the
# next run counts them read and opens the area behind them, and a second
# signal ends that run as well.
#   read_end_and_resume ECHOID TOTAL SHOWN SIGNAL SIGNAL_AGAIN LABEL
read_end_and_resume() {
  local echoid=$1 total=$2 shown=$3 signal=$4 again=$5 label=$6 n
  start
  if wait_for "$PICK"; then
    pick "$echoid"
    if wait_for "Msg 1 of $total"; then
      for ((n = 2; n <= shown; n++)); do
        tm send-keys -t e2e Right
        wait_for "Msg $n of $total" || break
      done
      [ $n -gt "$shown" ] && end_with "$signal" "the reader in $label"
    fi
  fi
  start
  if wait_for "$PICK"; then
    local unread=$((total - shown))
    [ "$(unread_of "$echoid")" = $unread ] ||
      fail "after SIG$signal $label counts $(unread_of "$echoid") unread, not $unread"
    pick "$echoid"
    wait_for "Msg $((shown + 1)) of $total" || fail "after SIG$signal $label does not open behind the messages read"
    end_with "$again" "the reader in $label, again"
  fi
}
read_end_and_resume DEMO.CHAT 16 3 HUP TERM "a JAM area"
read_end_and_resume DEMO.LINUX 12 2 TERM HUP "a *.MSG area"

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

# A new message in the area, up to the stage: its header form (form), the
# editing menu (menu) or the internal editor (editor). False when a screen
# did not come.
#   new_message ECHOID SUBJECT STAGE
new_message() {
  start
  wait_for "$PICK" || return 1
  pick "$1"
  wait_for "$READING" || return 1
  tm send-keys -t e2e e
  wait_for "$FORM_HINT" || return 1
  [ "$3" = form ] && return 0
  tm send-keys -t e2e Enter
  tm send-keys -t e2e -l "$2"
  tm send-keys -t e2e Enter
  wait_for "$EDITING_MENU" || return 1
  [ "$3" = menu ] && return 0
  tm send-keys -t e2e Enter
}
new_message DEMO.LINUX Signals form && end_with TERM "the header form"
new_message DEMO.LINUX Signals menu && end_with HUP "the editing menu"

# ---- the internal editor: the typed line survives --------------------------------------
if new_message DEMO.CHAT "Kept on a signal" editor; then
  tm send-keys -t e2e -l "$TYPED"
  wait_for "$TYPED"
  # Long enough for the keys to be taken, far shorter than the editor's
  # autosave interval.
  sleep 2
  end_with HUP "the internal editor"
fi
if new_message DEMO.CHAT Recovered editor; then
  if wait_for "$RECOVERY"; then
    tm send-keys -t e2e Space
    wait_for "$TYPED" || fail "the recovered text lacks the typed line"
  else
    fail "the next run offers no unfinished message"
  fi
  end_with TERM "the internal editor, again"
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "signals: all checks passed"
