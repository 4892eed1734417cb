#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) through the
# message list on the demonstration home and checks what a user sees:
#  - "l" in the reader opens the list on the message read: headings, one
#    row per message, the status line's position text;
#  - moving the bar, and the list laid out again when the terminal changes
#    size (wider and taller, then back);
#  - the reply key pressed in the list ends it and answers the message
#    under the bar (the header form names its sender);
#  - the marking menu from the list marks all messages: the list's and the
#    reader's status lines count them;
#  - after a quit and a new start the marks are still there; Space in the
#    reader unmarks the message read.
#   msglist_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup msglist

# The texts the screens show, as the user reads them.
PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
READ_1="Read All - Msg 1 of 16 (15 left)"
LIST_1="Lister - Msg 1 of 16 (15 left)"
LIST_3="Lister - Msg 3 of 16 (13 left)"
HEADINGS_RE="Msg#─From(─)+To(─)+Subj(─)+Written"
ROW_1_RE="^│ +1.? Peter Lund +All +Hello everybody +24 Dec 26"
ROW_3_RE="^│ +3.? Peter Lund +Anna Berg +Re: Hello everybody"
HEADER_FORM="F10: Addressbook"
REPLY_TO="Peter Lund"
MARK_MENU=" Mark What? "
LIST_3_MARKED="Lister - Msg 3 of 16 (13 left) 16 marked"
READ_3_MARKED="Read All - Msg 3 of 16 (13 left) [Tb] 16 marked"
QUIT_QUESTION=" Quit Yelvar? "

resize() { tm resize-window -t e2e -x "$1" -y "$2"; }

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }

# ---- the first run ------------------------------------------------------------
start
if wait_for "$PICK"; then
  pick $ECHO
  wait_for "$READ_1"
  tm send-keys -t e2e l
  if wait_for "$LIST_1"; then
    screen=$(pane)
    grep -qE -- "$HEADINGS_RE" <<<"$screen" || fail "the list's headings: $(sed -n 2p <<<"$screen")"
    grep -qE -- "$ROW_1_RE" <<<"$screen" || fail "the first row: $(sed -n 3p <<<"$screen")"
    [ "$(grep -cE '^│ +[0-9]+' <<<"$screen")" = 16 ] || fail "not one row per message"
  fi
  tm send-keys -t e2e Down Down
  wait_for "$LIST_3"

  # Wider and taller: the window spans the new width, the rows stay.
  resize 100 30
  if wait_for "$LIST_3"; then
    sleep 0.3
    screen=$(pane)
    top=$(sed -n 2p <<<"$screen")
    [ "${#top}" = 100 ] || fail "the list's top border is ${#top} wide at 100 columns"
    grep -qE -- "$ROW_3_RE" <<<"$screen" || fail "row 3 after the resize: $(sed -n 5p <<<"$screen")"
    sed -n 29p <<<"$screen" | grep -q "Re: Hello everybody" ||
      fail "the subject under the bar is not in the bottom border at row 29"
  fi
  resize 80 25
  wait_for "$LIST_3"
  sleep 0.3
  top=$(pane | sed -n 2p)
  [ "${#top}" = 80 ] || fail "the list's top border is ${#top} wide back at 80 columns"

  # The reader's reply key in the list answers the message under the bar.
  tm send-keys -t e2e r
  if wait_for "$HEADER_FORM"; then
    pane | grep -qE "To +: $REPLY_TO" || fail "the reply is not addressed to $REPLY_TO"
  fi
  tm send-keys -t e2e Escape
  wait_for "Read All - Msg 3 of 16"

  # Mark all from the list.
  tm send-keys -t e2e l
  wait_for "$LIST_3"
  tm send-keys -t e2e s
  wait_for "$MARK_MENU"
  tm send-keys -t e2e a
  wait_for "$LIST_3_MARKED"
  tm send-keys -t e2e Enter
  wait_for "$READ_3_MARKED"

  tm send-keys -t e2e Escape
  wait_for "$PICK"
  tm send-keys -t e2e Escape
  wait_for "$QUIT_QUESTION"
  tm send-keys -t e2e y
  wait_for "program exit 0"
fi

# ---- the second run: the marks are kept ------------------------------------------
start
if wait_for "$PICK"; then
  pick $ECHO
  wait_for " 16 marked" || fail "the marks were not kept: $(pane | tail -1)"
  tm send-keys -t e2e l
  wait_for "16 marked"
  pane | grep -qE "^│ +1.►" || fail "message 1 does not show its mark in the list: $(pane | sed -n 3p)"
  # Space in the reader unmarks the message read.
  tm send-keys -t e2e Escape
  wait_for "] 16 marked"
  tm send-keys -t e2e Space
  wait_for "] 15 marked"
  tm send-keys -t e2e C-q
  wait_for "program exit"
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "msglist: all checks passed"
