#!/usr/bin/env bash
# Drives the real program in a detached tmux pane whose window is resized
# under it, 20x10 -> 80x25 -> 40x8 -> 132x50, and checks that each screen is
# laid out again for the new size, not only repainted:
#  - the area list's frame closes on the row above the status line, which
#    stands alone on the last row, and the columns follow the width;
#  - the reader's header rule spans the whole width and its status line
#    sits on the last row, on the same message;
#  - the header form of a reply moves its hints to the new right edge;
#  - the editor of a reply keeps its text and moves its status line and
#    the header's insert indicator to the new size;
#  - a question open during a resize stays open over the reader laid out
#    again;
#  - the area list entered again at the last size fills it too.
#   resize_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
session=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../support/tmux_pane.sh"
unset TMUX YLVCMD YLVW32 YELVAR YLV
mkdir -p "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}"
work=$(mktemp -d "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}/resize-e2e.XXXXXX")
socket="yelvar-resize-$$"
trap 'tm kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT

PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
LOGO="Yelvar/LNX"
READING="Read All"
RULE_END="$ECHO ─"
FORM_HINT=" F10: Addressbook "
EDITING_MENU="Internal Editor"
DROP_QUESTION="Drop This Msg?"
TYPED="Typed before the resize."

row() { pane | sed -n "$1p"; }
# Waits up to 10 s for row $1 to match the glob $2 and be $3 characters
# wide (the terminal may show a screen half drawn for a moment).
wait_shape() {
  local i line
  for i in $(seq 100); do
    line=$(row "$1")
    [[ $line == $2 && ${#line} = "$3" ]] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to 10 s for row $1 to hold the text $2.
wait_row() {
  local i
  for i in $(seq 100); do
    row "$1" | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  fail "row $1 never showed \"$2\""; pane; return 1
}
resize() { tm resize-window -t "$session" -x "$1" -y "$2"; }
# The status line on the last row only (a tear line also names the program).
status_alone() {
  local rows=$1 count
  count=$(pane | grep -c -- "^ $LOGO")
  [ "$count" = 1 ] || fail "at $rows rows the status line shows $count times"
}
# The area list at the size $1 x $2: its frame ends on the row above the
# status line and reaches the right edge.
area_list_fits() {
  local columns=$1 rows=$2 bottom
  wait_row "$rows" "$LOGO" || return
  wait_shape $((rows - 1)) "└*┘" "$columns"
  bottom=$(row $((rows - 1)))
  [[ $bottom == └*┘ ]] || fail "at ${columns}x$rows the list's frame does not close above the status line: \"$bottom\""
  [ ${#bottom} = "$columns" ] || fail "at ${columns}x$rows the list's frame is ${#bottom} wide"
  status_alone "$rows"
}
# The reader at the size $1 x $2, on message $3.
reader_fits() {
  local columns=$1 rows=$2 rule
  wait_row "$rows" "$READING" || return
  wait_shape 1 "*$RULE_END" "$columns"
  rule=$(row 1)
  [[ $rule == *"$RULE_END" ]] || fail "at ${columns}x$rows the header rule does not end in the echo id: \"$rule\""
  [ ${#rule} = "$columns" ] || fail "at ${columns}x$rows the header rule is ${#rule} wide"
  status_alone "$rows"
  pane | grep -qF -- "$3" || fail "at ${columns}x$rows the reader left \"$3\""
}

# The header form at the size $1 x $2: the hint line ends one column short
# of the right edge and the header rule spans the width.
form_fits() {
  local columns=$1 rows=$2 hints
  wait_shape 6 "*$FORM_HINT*" "$columns"
  hints=$(row 6)
  [[ $hints == *" #F10: Nodelist ─" && ${#hints} = "$columns" ]] ||
    fail "at ${columns}x$rows the form's hints do not end at the edge: \"$hints\""
  status_alone "$rows"
}
# A question over the reader at the size $1 x $2: still open, over a screen
# laid out again (the header rule spans the width, the status line on the
# last row).
question_fits() {
  local columns=$1 rows=$2 rule
  wait_row "$rows" "$LOGO" || return
  wait_shape 1 "*$RULE_END" "$columns"
  rule=$(row 1)
  [[ $rule == *"$RULE_END" && ${#rule} = "$columns" ]] ||
    fail "at ${columns}x$rows the screen under the question was not laid out again: \"$rule\""
  pane | grep -qF -- "$DROP_QUESTION" || fail "at ${columns}x$rows the question is gone"
  status_alone "$rows"
}

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
tm new-session -d -s "$session" -x 20 -y 10 \
  "cd '$work' && sh -c '\"$yelvar\" \"-C$work/home/yelvar.cfg\"; echo program exit \$?; sleep 60'"

if wait_for "$PICK"; then
  area_list_fits 20 10
  resize 80 25
  area_list_fits 80 25
  row 2 | grep -qF "EchoID" || fail "the widened list has no echo-id column: \"$(row 2)\""

  # Into DEMO.CHAT, found by its row in the list, and on to its second
  # message.
  index=$(pane | sed -n '3,23p' | awk -v e="$ECHO" '{ for (i = 1; i <= NF; i++) if ($i == e) { print NR; exit } }')
  [ -n "$index" ] || fail "$ECHO is not in the area list"
  for ((i = 1; i < ${index:-1}; i++)); do tm send-keys -t "$session" Down; done
  tm send-keys -t "$session" Enter
  wait_row 25 "Msg 1 of 16"
  tm send-keys -t "$session" Right
  wait_row 25 "Msg 2 of 16"
  reader_fits 80 25 "Subj : Re: Hello everybody"
  resize 40 8
  reader_fits 40 8 "Subj : Re: Hello everybody"
  resize 132 50
  reader_fits 132 50 "Subj : Re: Hello everybody"
  row 50 | grep -qF "Msg 2 of 16" || fail "the status text did not come back whole: \"$(row 50)\""

  # A reply: its header form follows 80x25 and 132x50 (the hints end at
  # the right edge), then the editor, shrunk to 80x25 under it; the drop
  # question is open while the terminal grows to 132x50, then answered.
  tm send-keys -t "$session" q
  wait_for "$FORM_HINT"
  resize 80 25
  form_fits 80 25
  resize 132 50
  form_fits 132 50
  tm send-keys -t "$session" Enter
  if wait_for "$EDITING_MENU"; then
    tm send-keys -t "$session" Enter
    wait_row 50 "Edit "
    tm send-keys -t "$session" -l -- "$TYPED"
    wait_for "$TYPED"
    resize 80 25
    wait_row 25 "Edit "
    status_alone 25
    wait_shape 6 "*\" Ins ─\"" 80
    rule=$(row 6)
    [[ $rule == *" Ins ─" && ${#rule} = 80 ]] || fail "the editor's rule does not end at 80 columns: \"$rule\""
    pane | grep -qF -- "$TYPED" || fail "the typed text is gone after the resize"
    tm send-keys -t "$session" Escape
    if wait_for "$DROP_QUESTION"; then
      resize 132 50
      question_fits 132 50
      tm send-keys -t "$session" y
      reader_fits 132 50 "Msg 2 of 16"
    fi
  fi
  resize 132 50
  reader_fits 132 50 "Msg 2 of 16"

  tm send-keys -t "$session" Escape
  if wait_for "$PICK"; then
    area_list_fits 132 50
    resize 40 8
    area_list_fits 40 8
  fi
  tm send-keys -t "$session" C-q
  wait_for "program exit 0"
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "resize: all checks passed"
