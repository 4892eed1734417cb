# The common ground of the tests that drive a program in a detached tmux
# pane, sourced after `set -u`: the skip when tmux is missing (exit 77),
# UTF-8, tm (tmux on the script's own server, $socket, read when called),
# and the checks on the pane of the session $session: fail counts a
# failure, pane prints the pane, wait_for / wait_gone wait up to 10 s for
# a text to show / to be gone.

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi
export LC_ALL=C.UTF-8
tm() { tmux -u -L "$socket" -f /dev/null "$@"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pane() { tm capture-pane -p -t "$session" "$@"; }
wait_for() {
  local i
  for i in $(seq 100); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  fail "\"$1\" never showed"; pane; return 1
}
wait_gone() {
  local i
  for i in $(seq 100); do
    pane | grep -qF -- "$1" || return 0
    sleep 0.1
  done
  fail "\"$1\" stayed"; pane; return 1
}
