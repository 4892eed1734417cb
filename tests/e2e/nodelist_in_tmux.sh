#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) over the
# demonstration home, whose small nodelist and own index (nodelist/) the
# header form's lookup reads, and writes two netmails with the internal
# editor:
#  - to a name typed into the header form ("Peter Lund"): the lookup finds
#    that node's address (2:5020/12) and the form shows it;
#  - through the form's nodelist key (Shift-F10): the browser opens with
#    its header lines, columns and titles; typing a name and Enter
#    searches, Enter again takes the entry ("Mark Olsen", 2:5020/88);
#  - a name with two entries ("Anna Berg") opens the browser by itself,
#    and Esc leaves it.
# What the program saved is read back with msgdump: each netmail goes to
# the looked-up node.
#   nodelist_in_tmux.sh YELVAR MKDEMO MSGDUMP
#       exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup nodelist
home=$work/home

PICK=">>Pick New Area:"
READING="Read All - Msg "
FORM_HINT=" F10: Addressbook "
EDITING_MENU="Internal Editor"
SAVE_QUESTION="Save these"
BROWSER_TITLE=" Lookup: "
typed() { tm send-keys -t e2e -l -- "$1"; }
row() { pane | sed -n "$(($1 + 1))p"; }

"$mkdemo" "$home" >/dev/null 2>&1 || { echo "FAIL: mkdemo"; exit 1; }
[ -s "$home/nodelist/yelvnode.yxn" ] || { echo "FAIL: the demo home has no nodelist index"; exit 1; }

start
wait_for "$PICK" || exit 1
tm send-keys -t e2e Enter  # Netmail is the first area
wait_for "$READING" || exit 1

# Writes the rest of a netmail whose header form is done up to the subject:
# the subject, the internal editor with one line, and the save.
finish_message() {
  typed "$1"
  tm send-keys -t e2e Enter
  wait_for "$EDITING_MENU" || return 1
  tm send-keys -t e2e Enter
  sleep 0.3
  typed "$2"
  tm send-keys -t e2e F2
  wait_for "$SAVE_QUESTION" || return 1
  tm send-keys -t e2e Enter
  wait_for "$READING" || return 1
}

# ---- 1. a typed name ---------------------------------------------------------------
tm send-keys -t e2e e
if wait_for "$FORM_HINT"; then
  typed "Peter Lund"
  tm send-keys -t e2e Enter
  wait_for "2:5020/12" || true
  grep -qE "^ To   : Peter Lund.*2:5020/12" <<<"$(row 3)" || fail "the form's To row: \"$(row 3)\""
  finish_message "Lookup by name" "Found in the nodelist."
fi

# ---- 2. the nodelist key -----------------------------------------------------------
tm send-keys -t e2e e
if wait_for "$FORM_HINT"; then
  tm send-keys -t e2e S-F10
  if wait_for "$BROWSER_TITLE"; then
    screen=$(pane)
    grep -qF "YELVNODE.YXA / NODELIST.365" <<<"$screen" || fail "the browser's bottom title: $(row 23)"
    typed "mark olsen"
    wait_for " Lookup: mark olsen " || true
    tm send-keys -t e2e Enter
    wait_for " Mark Olsen, Olsen Hub <Hub>" || true
    grep -qE "^ Moscow, 2:5020/88 +14400 Bps, CM *$" <<<"$(pane)" || fail "the browser's second header line"
    grep -qE "│ Mark Olsen +2:5020/88 +Olsen Hub +│" <<<"$(pane)" || fail "the browser's row of Mark Olsen"
    tm send-keys -t e2e Enter
    wait_gone "$BROWSER_TITLE"
    grep -qE "^ To   : Mark Olsen.*2:5020/88" <<<"$(row 3)" || fail "after the nodelist key the To row: \"$(row 3)\""
    # On from the recipient to the subject.
    tm send-keys -t e2e Enter
    sleep 0.3
    finish_message "Lookup by browser" "Chosen in the browser."
  fi
fi

# ---- 3. a name with two entries ----------------------------------------------------
tm send-keys -t e2e e
if wait_for "$FORM_HINT"; then
  typed "Anna Berg"
  tm send-keys -t e2e Enter
  if wait_for "$BROWSER_TITLE"; then
    screen=$(pane)
    [ "$(grep -cE '│ Anna Berg +2:5020/(0|77) ' <<<"$screen")" = 2 ] || fail "the browser does not list both Anna Berg entries"
    tm send-keys -t e2e Escape
    wait_gone "$BROWSER_TITLE"
  fi
  tm send-keys -t e2e Escape
fi
wait_for "$READING" || true
tm send-keys -t e2e C-q
# "Drop this message?" may be asked for the third one.
sleep 0.5
pane | grep -qi "drop" && tm send-keys -t e2e y
wait_for "program exit 2" || true  # the exit code tells that netmail was saved

dump=$("$msgdump" msg "$home/netmail/")
block() { awk -v s="$1" '/^#[0-9]+$/ { b = "" } { b = b $0 "\n" } $0 == "subject: " s { keep = 1 } /^end$/ && keep { printf "%s", b; exit }' <<<"$dump"; }
first=$(block "Lookup by name")
grep -qF "to: Peter Lund" <<<"$first" || fail "the first netmail's recipient: $first"
grep -qF "to-address: 2:5020/12" <<<"$first" || fail "the first netmail's address: $first"
second=$(block "Lookup by browser")
grep -qF "to: Mark Olsen" <<<"$second" || fail "the second netmail's recipient: $second"
grep -qF "to-address: 2:5020/88" <<<"$second" || fail "the second netmail's address: $second"

if [ "$failures" -eq 0 ]; then echo "nodelist end to end: passed"; exit 0; fi
echo "$failures failure(s)"
exit 1
