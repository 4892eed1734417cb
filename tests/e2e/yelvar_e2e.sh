# The common ground of the end-to-end tests of the program, sourced after
# `set -u` with $yelvar set: the tmux pane checks (support/tmux_pane.sh), a
# clean environment, the work directory with its removal at the end, a
# tmux server of its own per program run, and the area picker.
#   e2e_setup NAME [DIR]   work directory DIR, or a new one named after NAME
#                          under the test directory; socket names use NAME
#   start [ARGS...]        the program on $work/home/yelvar.cfg with ARGS, in
#                          a new pane; "program exit N" shows when it ends
#   pick ECHOID            from the first area of the list down to the echo
#                          id's row, then Enter
#   unread_of ECHOID       the area list's unread count of the echo id
session=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_pane.sh"
unset TMUX YLVCMD YLVW32 YELVAR YLV

e2e_setup() {
  e2e_name=$1
  if [ $# -gt 1 ]; then
    work=$2
  else
    # The test directory may not exist yet when this test runs first.
    mkdir -p "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}"
    work=$(mktemp -d "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}/$e2e_name-e2e.XXXXXX")
  fi
  run=0
  socket="yelvar-$e2e_name-$$-$run"
  # The program may still write its files for a moment after the server
  # is gone.
  trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }' EXIT
}

# A server per run: a new one on the old socket could meet the old one
# still going down.
new_server() {
  tm kill-server >/dev/null 2>&1
  run=$((run + 1))
  socket="yelvar-$e2e_name-$$-$run"
}

start() {
  new_server
  local args="" a
  for a in "$@"; do args+=" '$a'"; done
  tm new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && sh -c '\"$yelvar\" \"-C$work/home/yelvar.cfg\"$args; echo program exit \$?; sleep 60'"
}

pick() {
  local rows index i
  rows=$(pane | sed -n '3,23p')
  index=$(awk -v e="$1" '{ for (i = 1; i <= NF; i++) if ($i == e) { print NR; exit } }' <<<"$rows")
  [ -n "$index" ] || { fail "$1 is not in the area list"; return 1; }
  for ((i = 1; i < index; i++)); do tm send-keys -t e2e Down; done
  tm send-keys -t e2e Enter
}

unread_of() { pane | awk -v e="$1" '{ for (i = 2; i <= NF; i++) if ($i == e) { print $(i - 1); exit } }'; }
