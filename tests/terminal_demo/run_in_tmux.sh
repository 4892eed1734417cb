#!/usr/bin/env bash
# Drives the terminal demo in a detached tmux pane (80x25, UTF-8) and checks
# what a user would see: box-drawing bytes shown as Unicode line characters,
# PC colours, the cursor where the program put it, the window title, the
# screen back after a suspend around a child process, a repaint at the new
# size after the terminal is resized, and after the exit the shell's plain
# text with the terminal modes as they were.
#   run_in_tmux.sh DEMO_BINARY     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
demo=$1
session=demo
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_pane.sh"
unset TMUX
socket="yelvar-demo-$$"
trap 'tm kill-server >/dev/null 2>&1' EXIT

tm new-session -d -s demo -x 80 -y 25 \
  "sh -c 'echo before the demo; before=\$(stty -g); \"$demo\" --suspend --wait 20; echo demo exit \$?; \
   after=\$(stty -g); [ \"\$before\" = \"\$after\" ] && echo modes restored || echo modes changed; sleep 60'"

wait_for "Resumed after the child." || exit 1
screen=$(pane)
for ch in "┌" "─" "┐" "│" "└" "╔" "═" "╗" "║" "╚" "╝" "☺" "↑" "⌂" "░" "█" "é" "ß"; do
  grep -qF -- "$ch" <<<"$screen" || fail "no $ch on the screen"
done
grep -qF "┌───────────────────────────────────┐" <<<"$screen" || fail "the single-line top edge is broken"
# The double box covers the single one where they overlap.
grep -qF "│               ╔═══" <<<"$screen" || fail "the boxes do not overlap as drawn"
grep -q "a child process ran here" <<<"$screen" && fail "the child's output shows on the program's screen"
# White on blue for the first box; red on light grey inside the second.
colours=$(pane -e)
grep "Single lines" <<<"$colours" | grep -qF $'\e[44m' || fail "the first box is not on blue"
grep "Double lines" <<<"$colours" | grep -qF $'\e[31m' || fail "the red text is not red"
[ "$(tm display -p -t demo '#{cursor_x},#{cursor_y},#{cursor_flag}')" = "26,16,1" ] || fail "cursor not at 16,26"
[ "$(tm display -p -t demo '#{pane_title}')" = "Yelvar terminal demo" ] || fail "title not set"

# Smaller in both directions: the screen grid follows and is redrawn.
tm resize-window -t demo -x 70 -y 20
wait_for "size 20x70" || exit 1
pane | sed -n 20p | grep -q '#$' || fail "the bottom-right cell is not at the new corner"

tm send-keys -t demo Enter
wait_for "modes restored" || exit 1
screen=$(pane)
grep -qF "before the demo" <<<"$screen" || fail "the shell's text is not back"
grep -qF "demo exit 0" <<<"$screen" || fail "the demo did not end with 0"
grep -qF "a child process ran here" <<<"$screen" || fail "the child's line is not on the plain terminal"
grep -qF "╔" <<<"$screen" && fail "the program's screen is still showing"
if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "terminal demo: all checks passed"
