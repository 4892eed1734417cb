#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) through
# composition with the internal editor (the demo home sets no external
# editor) and checks what the user sees and what reaches the message base:
#  - a quote-reply in DEMO.CHAT runs the header form in the header view,
#    then the editing menu, then the editor below the message's header,
#    with the insert indicator on the header's closing rule and the
#    position in the status line ("Edit row,col.");
#  - Ins turns the indicator into the rule and back; Alt-H runs the header
#    form from the editor, its attribute toggles draw on the header's
#    attribute line, and Esc comes back to the editor with the indicator;
#  - typed lines, one wrapped by the editor, are saved: the base holds them
#    (the wrapped paragraph as one line, the editor's two rows joined), the
#    quote of the original, MSGID and REPLY (the original's MSGID), the
#    tearline and the origin line; the original links to the reply;
#  - Esc on a new message and "Drop This Msg?" answered yes saves nothing;
#  - with hard line ends configured (EDITFLAG20) the base holds the wrapped
#    line as the editor's two rows.
#   editor_in_tmux.sh YELVAR MKDEMO MSGDUMP   exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup editor

PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
BASE="$work/home/jam/chat"
STATUS_1="Read All - Msg 1 of 16 (15 left)"
STATUS_SAVED="Read All - Msg 1 of 17"
FORM_HINT=" F10: Addressbook "
EDITING_MENU="Internal Editor"
TITLE="Chat about anything (2:5020/1999)"
INDICATOR=" Ins "
SAVE_QUESTION="Save these"
DROP_QUESTION="Drop This Msg?"
ORIGINAL_MSGID="2:5020/12 005e0007"
LINE_1="First typed line."
LINE_2="This second line is long enough to wrap: it runs on past the right edge of the editor window, and on."
LINE_3="Third line."

# One row of the pane, 0-based.
row() { pane | sed -n "$(($1 + 1))p"; }
# Waits for the editor's status text to match the extended regex; sets
# edit_row and edit_col to the row and column it shows.
edit_row=0 edit_col=0 wrap_1="" wrap_2=""
wait_status() {
  local i text=""
  for i in $(seq 100); do
    text=$(row 24 | grep -oE "Edit [0-9]+,[0-9]+\." | head -1)
    if [ -n "$text" ] && grep -qE -- "^$1\.\$" <<<"$text"; then
      read -r edit_row edit_col < <(sed -E 's/Edit ([0-9]+),([0-9]+)\./\1 \2/' <<<"$text")
      return 0
    fi
    sleep 0.1
  done
  fail "the status never showed \"$1.\" (last: \"$text\")"; pane; return 1
}
# The insert indicator's place: the header's closing rule (row 5), six
# columns from the right edge.
indicator_cell() {
  local rule
  rule=$(row 5)
  echo "${rule:74:5}"
}
typed() { tm send-keys -t e2e -l -- "$1"; }
# One message's block of the dump (from "#N" to "end").
message_block() { "$msgdump" jam "$BASE" | awk -v n="#$1" '$0 == n { on = 1 } on { print } on && $0 == "end" { exit }'; }
message_count() { "$msgdump" jam "$BASE" | sed -n 's/^messages: //p'; }

"$mkdemo" "$work/home" >/dev/null 2>&1 || { echo "FAIL: mkdemo"; exit 1; }
[ "$(message_count)" = 16 ] || { echo "FAIL: the demo base does not hold 16 messages"; exit 1; }

# Starts the program; an argument is one more command-line option.

start
wait_for "$PICK" || exit 1
pick $ECHO
wait_for "$STATUS_1" || exit 1

# ---- a quote-reply to the first message -----------------------------------------
tm send-keys -t e2e q
wait_for "$FORM_HINT" || exit 1
pane | grep -qF " Subj : Hello everybody" || fail "the form does not show the reply's subject"
tm send-keys -t e2e Enter
wait_for "$EDITING_MENU" || exit 1
tm send-keys -t e2e Enter
if wait_status "Edit [0-9]+,1"; then
  start_row=$edit_row
  screen=$(pane)
  for text in "$TITLE" " To   : Peter Lund" " Subj : Hello everybody" " PL> Just joined this echo."; do
    grep -qF -- "$text" <<<"$screen" || fail "the editor's screen lacks \"$text\""
  done
  [ "$(indicator_cell)" = "$INDICATOR" ] || fail "no insert indicator on the header's rule: \"$(row 5)\""
  # No message size on the rule while the message is written.
  row 5 | grep -qE "^─[0-9]" && fail "the rule shows a size while composing: \"$(row 5)\""

  tm send-keys -t e2e Insert
  for i in $(seq 50); do [ "$(indicator_cell)" = "─────" ] && break; sleep 0.1; done
  [ "$(indicator_cell)" = "─────" ] || fail "overwrite mode leaves \"$(indicator_cell)\" on the rule"
  tm send-keys -t e2e Insert
  for i in $(seq 50); do [ "$(indicator_cell)" = "$INDICATOR" ] && break; sleep 0.1; done
  [ "$(indicator_cell)" = "$INDICATOR" ] || fail "insert mode does not bring the indicator back"

  typed "$LINE_1"
  wait_status "Edit $start_row,$((${#LINE_1} + 1))"
  tm send-keys -t e2e Enter
  typed "$LINE_2"
  tm send-keys -t e2e Enter
  typed "$LINE_3"
  wait_status "Edit $((start_row + 3)),$((${#LINE_3} + 1))"

  # The header form from the editor: Alt-P toggles Pvt on the attribute
  # line; Esc keeps the header and returns to the editor.
  tm send-keys -t e2e M-h
  if wait_for "$FORM_HINT"; then
    tm send-keys -t e2e M-p
    for i in $(seq 50); do row 1 | grep -qw Pvt && break; sleep 0.1; done
    row 1 | grep -qw Pvt || fail "Alt-P does not show Pvt on the attribute line: \"$(row 1)\""
    tm send-keys -t e2e M-p
    for i in $(seq 50); do row 1 | grep -qw Pvt || break; sleep 0.1; done
    row 1 | grep -qw Pvt && fail "Alt-P again leaves Pvt on the attribute line"
    tm send-keys -t e2e Escape
    wait_gone "$FORM_HINT"
    wait_status "Edit $((start_row + 3)),$((${#LINE_3} + 1))"
    [ "$(indicator_cell)" = "$INDICATOR" ] || fail "after the header form the indicator is gone: \"$(row 5)\""
  fi

  # The editor's rows of the wrapped line, as the user saw them.
  screen=$(pane)
  wrap_1=$(grep -m1 -F "This second line" <<<"$screen")
  wrap_2=$(grep -A1 -m1 -F "This second line" <<<"$screen" | sed -n 2p)
  [ -n "$wrap_2" ] && [ "$wrap_1" != "$LINE_2" ] || fail "the long line did not wrap: \"$wrap_1\""
  [ "$wrap_1 $wrap_2" = "$LINE_2" ] || fail "the wrapped rows \"$wrap_1\" / \"$wrap_2\" are not the typed line"

  tm send-keys -t e2e F2
  if wait_for "$SAVE_QUESTION"; then
    tm send-keys -t e2e Enter
    wait_for "$STATUS_SAVED"
  fi
fi

# ---- what the base holds ----------------------------------------------------------
[ "$(message_count)" = 17 ] || fail "the reply was not saved: $(message_count) messages"
reply=$(message_block 17)
text=$(sed -n '/^text:$/,/^end$/p' <<<"$reply" | sed -n 's/^  |//p')
expect_line() { grep -qxF -- "$1" <<<"$text" || fail "the saved text lacks the line \"$1\""; }
expect_line "$LINE_1"
expect_line "$wrap_1 $wrap_2"
expect_line "$LINE_3"
expect_line " PL> Just joined this echo. Greetings from the north!"
expect_line " PL> The snow came early this year."
expect_line "@REPLY: $ORIGINAL_MSGID"
expect_line "--- Yelvar/LNX 3.0.0"
grep -qE '^@MSGID: 2:5020/1999 [0-9a-f]{8}$' <<<"$text" || fail "no MSGID of the own address"
grep -qE '^ \* Origin: .*\(2:5020/1999\)$' <<<"$text" || fail "no origin line with the own address"
# The typed lines are one after the other, the tearline and origin last.
grep -A2 -xF -- "$LINE_1" <<<"$text" | tr '\n' '|' | grep -qF "$LINE_1|$wrap_1 $wrap_2|$LINE_3|" ||
  fail "the typed lines are not in the order typed"
[ "$(tail -2 <<<"$text" | head -1)" = "--- Yelvar/LNX 3.0.0" ] || fail "the tearline is not before the last line"
grep -qx "reply-to: 1" <<<"$reply" || fail "the reply does not link to message 1"
grep -qx "first-reply: 17" <<<"$(message_block 1)" || fail "message 1 does not link to its reply"
LC_ALL=C grep -q $'[\r\x8d]' <<<"$text" && fail "stray line ends in the saved text"

# ---- a new message dropped ----------------------------------------------------------
tm send-keys -t e2e e
if wait_for "$FORM_HINT"; then
  tm send-keys -t e2e Enter
  typed "Nothing to keep"
  tm send-keys -t e2e Enter
  wait_for "$EDITING_MENU"
  tm send-keys -t e2e Enter
  wait_status "Edit [0-9]+,[0-9]+"
  typed "This text is dropped."
  tm send-keys -t e2e Escape
  if wait_for "$DROP_QUESTION"; then
    tm send-keys -t e2e y
    wait_for "$STATUS_SAVED"
  fi
fi
[ "$(message_count)" = 17 ] || fail "the dropped message was saved: $(message_count) messages"

tm send-keys -t e2e C-q
wait_for "program exit 4"  # the exit code tells that echomail was saved

# ---- hard line ends: the editor's rows become the base's lines -------------------
# -F: the configuration cache keeps file times in two-second steps, and the
# line is added within the second the first run wrote it.
echo "EDITFLAG20 Yes" >>"$work/home/yelvar.cfg"
start -F
if wait_for "$PICK"; then
  pick $ECHO
  if wait_for "Read All - Msg 2 of 17"; then
    tm send-keys -t e2e q
    wait_for "$FORM_HINT" && tm send-keys -t e2e Enter
    wait_for "$EDITING_MENU" && tm send-keys -t e2e Enter
    if wait_status "Edit [0-9]+,1"; then
      typed "$LINE_2"
      wait_status "Edit $((edit_row + 1)),[0-9]+"
      tm send-keys -t e2e F2
      wait_for "$SAVE_QUESTION" && tm send-keys -t e2e Enter
      wait_for "Read All - Msg 2 of 18"
    fi
  fi
  tm send-keys -t e2e C-q
  wait_for "program exit 4"
fi
text=$(message_block 18 | sed -n '/^text:$/,/^end$/p' | sed -n 's/^  |//p')
grep -A1 -xF -- "$wrap_1" <<<"$text" | tr '\n' '|' | grep -qxF "$wrap_1|$wrap_2|" ||
  { fail "with hard line ends the base does not hold the editor's rows \"$wrap_1\" / \"$wrap_2\""; echo "$text"; }

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "editor: all checks passed"
