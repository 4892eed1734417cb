#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) over the
# demonstration home: a search and the thread list as a user meets them.
#  - in DEMO.CHAT the search prompt (f) finds "modems" in message 4; f
#    again (the prompt keeps the word) steps to messages 5 and 6, then
#    " No more matches found " and the reader stays on message 6;
#  - "-museum" searches backward to message 5, its body line shown
#    highlighted, and plain once the message is read again;
#  - in DEMO.POINTS "hash" finds message 2, and the thread list (#) shows
#    its thread from the root with the tree lines; Space marks two of its
#    messages, whose marks show; Enter on the root opens it in the reader.
#   search_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup search

PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
PROMPT=" Enter Searchstring (Header+Text) "
STATUS_1="Read All - Msg 1 of 16"
STATUS_4="Read All - Msg 4 of 16"
STATUS_5="Read All - Msg 5 of 16"
STATUS_6="Read All - Msg 6 of 16"
SUBJECT_4=" Subj : Old modems for free"
BODY_5="for the museum shelf"
POINTS="DEMO.POINTS"
POINTS_1="Read All - Msg 1 of 5"
POINTS_2="Read All - Msg 2 of 5"
NO_MORE=" No more matches found "
THREAD_TITLE=" Thread list "

# The row of the pane holding a text, with its colours.
coloured_row() { pane -e | grep -F -- "$1" | head -1; }

# One search from the prompt: f, the word (or Enter alone to keep it).
search() {
  tm send-keys -t e2e f
  wait_for "$PROMPT" || return 1
  [ -n "$1" ] && tm send-keys -t e2e -l "$1"
  tm send-keys -t e2e Enter
}

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }

start
if wait_for "$PICK"; then
  pick $ECHO
  wait_for "$STATUS_1"

  search modems
  wait_for "$STATUS_4" && { pane | grep -qF -- "$SUBJECT_4" || fail "the search did not show message 4"; }
  search ""
  wait_for "$STATUS_5" || fail "the second search did not step to message 5"
  search ""
  wait_for "$STATUS_6" || fail "the third search did not step to message 6"
  search ""
  if wait_for "$NO_MORE"; then
    tm send-keys -t e2e Escape
    wait_gone "$NO_MORE"
    wait_for "$STATUS_6" || fail "the reader left message 6 after the last search"
  else
    fail "no \"$NO_MORE\""
  fi

  # Backward to the body line of message 5 that holds the word: shown
  # highlighted, and plain once the message is read again.
  tm send-keys -t e2e f
  wait_for "$PROMPT"
  tm send-keys -t e2e -l -- "-museum"
  tm send-keys -t e2e Enter
  if wait_for "$STATUS_5"; then
    found=$(coloured_row "$BODY_5")
    tm send-keys -t e2e Right
    wait_for "$STATUS_6"
    tm send-keys -t e2e Left
    wait_for "$STATUS_5"
    plain=$(coloured_row "$BODY_5")
    [ -n "$found" ] && [ "$found" != "$plain" ] || fail "the body line's hit is not highlighted: $found"
  else
    fail "the backward search did not find message 5"
  fi
  # The thread of a message found in DEMO.POINTS: 1, with the replies 2
  # (answered by 3) and 4.
  tm send-keys -t e2e Escape
  if wait_for "$PICK"; then
    tm send-keys -t e2e Home  # pick counts from the first row
    pick $POINTS
    wait_for "$POINTS_1"
    search hash
    wait_for "$POINTS_2" || fail "the search in $POINTS did not find message 2"
    tm send-keys -t e2e '#'
    if wait_for "$THREAD_TITLE"; then
      screen=$(pane)
      for line in "├ Lena Holm" "│ └ Olof Strand" "└ Demo User"; do
        grep -qF -- "$line" <<<"$screen" || fail "the thread list lacks \"$line\""
      done
      # A row ends in its date inside the frame.
      rows=$(grep -cE '[0-9]{2} [A-Za-z]{3} [0-9]{2} │$' <<<"$screen")
      [ "$rows" = 4 ] || fail "the thread list shows $rows rows, not 4: $screen"
      # The bar starts on message 2: Space marks it and moves on, Space
      # marks message 3; Home and Enter open the root.
      tm send-keys -t e2e Space Space
      sleep 0.5
      marks=$(pane | grep -c '►')
      [ "$marks" = 2 ] || fail "$marks marked rows in the thread list, not 2"
      tm send-keys -t e2e Home Enter
      wait_for "$POINTS_1" || fail "Enter on the root did not open message 1"
    else
      fail "no thread list"
    fi
  fi

  tm send-keys -t e2e C-q
  wait_for "program exit 0" || fail "the program did not end"
fi

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "search: all checks passed"
