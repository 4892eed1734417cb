#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) through
# start-up and checks what a user sees:
#  - on the demonstration home: start-up ends in the reader's area
#    selection screen with the status line, and quitting there ends the
#    program with exit code 0 and the terminal as it was (modes, the
#    shell's text back);
#  - a word after the options is typed as keys: the area list's quit
#    command given as its number ends the program alone (and -W writes the
#    area definitions);
#  - -? prints the usage text and ends with 0;
#  - a missing configuration file: the "Cannot start" line naming the file
#    that -C asked for (joined to its name), exit code 32;
#  - a configuration without areas: the refusal's log lines repeated on the
#    terminal after the screen is given back, exit code 33;
#  - configuration errors are counted and wait for a key before the screen;
#  - a first-run installation left with Esc: its message, the new main file
#    deleted, exit code 32.
#   startup_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup startup

# Runs the program with the arguments in a new pane, in the work directory,
# reporting its exit code and whether the terminal modes came back.
start() {
  new_server
  local args="" a
  for a in "$@"; do args+=" '$a'"; done
  tm new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && sh -c 'echo shell before; before=\$(stty -g); \"$yelvar\"$args; echo program exit \$?; \
     after=\$(stty -g); [ \"\$before\" = \"\$after\" ] && echo modes restored || echo modes changed; sleep 60'"
}

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }

# The demonstration home: start-up hands over to the area selection screen.
start "-C$work/home/yelvar.cfg"
if wait_for ">>Pick New Area:"; then
  screen=$(pane)
  tail -n 1 <<<"$screen" | grep -qF "Yelvar/LNX 3.0.0 │" || fail "no version on the status line"
  grep -qF "┌" <<<"$screen" || fail "no frame"
  tm send-keys -t e2e C-q
  if wait_for "modes restored"; then
    screen=$(pane)
    grep -qF "shell before" <<<"$screen" || fail "the shell's text is not back"
    grep -qF "program exit 0" <<<"$screen" || fail "the demo run did not end with 0"
    grep -qF ">>Pick New Area:" <<<"$screen" && fail "the program's screen is still showing"
  fi
fi
[ -e "$work/home/yelvar.yew" ] || fail "no configuration cache written"

# Read from the cache this time; the separate word is typed as a key (65200
# is the area list's quit command); -W writes the area definitions.
start "-C$work/home/yelvar.cfg" "-W" "65200"
if wait_for "modes restored"; then
  pane | grep -qF "program exit 0" || fail "the keystacked run did not end with 0"
fi
grep -q "^AREADEF DEMO.CHAT " "$work/home/YELVAREA.INC" 2>/dev/null || fail "-W wrote no area definitions"

# The usage text.
start "-?"
if wait_for "program exit 0"; then
  pane | grep -qF "Commandline syntax: YLVLNX [-options] [keystacking]" || fail "no usage text"
fi

# A missing configuration file: named with the extension filled in (the
# line is longer than the pane: wrapped lines are joined).
start "-C$work/nothere"
if wait_for "program exit"; then
  screen=$(pane -J)
  grep -qF "*** Cannot start: $work/nothere.cfg not found! ***" <<<"$screen" || fail "no Cannot start line"
  grep -qF "program exit 32" <<<"$screen" || fail "a missing configuration did not end with 32"
fi

# A configuration without areas.
printf 'ADDRESS 2:5020/1999\nUSERNAME Demo User\nLOGTEXTFILE %s/empty.log\n' "$work" >"$work/empty.cfg"
start "-C$work/empty.cfg"
if wait_for "modes restored"; then
  screen=$(pane -J)
  grep -qF "There do not seem to be any mail areas defined." <<<"$screen" || fail "no reason shown"
  grep -qF "Advice: Check your setup of mail areas." <<<"$screen" || fail "no advice shown"
  grep -qF "program exit 33" <<<"$screen" || fail "a configuration without areas did not end with 33"
  grep -qF "╔" <<<"$screen" && fail "the program's screen is still showing"
fi
grep -qF "There do not seem to be any mail areas defined." "$work/empty.log" || fail "the refusal is not logged"

# A configuration error: counted, then a key, then the start-up screen.
{ cat "$work/home/yelvar.cfg"; echo "NOSUCHKEYWORD 1"; } >"$work/errors.cfg"
start "-C$work/errors.cfg"
if wait_for "Total CFG errors found: 1. Press almost any key to continue."; then
  pane | grep -qF 'Unknown keyword "NOSUCHKEYWORD"' || fail "the error itself is not shown"
  tm send-keys -t e2e Enter
  if wait_for ">>Pick New Area:"; then
    tm send-keys -t e2e C-q
    wait_for "program exit 0" >/dev/null || fail "the run with an error did not end with 0"
  fi
fi

# The first-run installation, left at its first question.
start "-INSTALL" "-C$work/install.cfg"
if wait_for "Please enter your name:"; then
  tm send-keys -t e2e Escape
  if wait_for "modes restored"; then
    screen=$(pane)
    grep -qF "*** INSTALL NOT COMPLETED ***" <<<"$screen" || fail "no INSTALL NOT COMPLETED"
    grep -qF "program exit 32" <<<"$screen" || fail "an install not completed did not end with 32"
  fi
fi
[ -e "$work/install.cfg" ] && fail "the uncompleted main file was not deleted"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "start-up: all checks passed"
