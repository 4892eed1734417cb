#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) over the
# demonstration home and attaches three files to a new netmail: the
# recipient is picked from the nodelist, the subject is a wildcard path
# (which makes the netmail a file attach by itself), the file selector
# lists the three files with their counts and all are tagged, and the
# message is written with an external editor script and saved. Three
# entries do not fit one subject of 71 characters, so two netmails are
# saved: both carry the file-attach attribute and their part of the
# files; the first keeps the typed text. Then crashmail exports both into
# a packet for the destination with the attach attribute and the files
# named in its flow file.
#   attach_in_tmux.sh YELVAR MKDEMO MSGDUMP
#       exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
# Short paths: two of the attached files' paths fit one subject, and
# crashmail cuts the paths it is given at 80 characters.
e2e_setup attach "$(mktemp -d /tmp/ylvat.XXXXXX)"
home=$work/home
files=$work/f

PICK=">>Pick New Area:"
READING="Read All - Msg "
HEADER_FORM="F10: Addressbook"
LOOKUP="Lookup: Anna Berg"
SELECTOR=" Attach Files "
EDITING_MENU=" Editing "
SAVE_MENU=" Save these "
TYPED="The files you asked for."

has() { grep -qF -- "$2" <<<"$1" || fail "$3: no \"$2\""; }
message_number() { awk -v n="#$1" '$0 == n { on = 1 } on { print } on && $0 == "end" { exit }'; }

"$mkdemo" "$home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
mkdir -p "$files"
for n in one two three; do echo "the file $n" >"$files/$n.txt"; done
editor=$work/editor.sh
cat >"$editor" <<EOF
#!/bin/sh
{ echo "$TYPED"; echo; cat "\$1"; } >"\$1.new" && mv "\$1.new" "\$1"
EOF
chmod +x "$editor"
echo "EDITOR $editor @file" >>"$home/yelvar.cfg"

count_before=$("$msgdump" --netmail msg "$home/netmail/" | sed -n 's/^messages: //p')

start
wait_for "$PICK" || exit 1
pick NETMAIL
wait_for "$READING" || exit 1
tm send-keys -t e2e e
wait_for "$HEADER_FORM" || exit 1
tm send-keys -t e2e "Anna Berg" Enter
# Two nodes of that name: the second is the one wanted.
wait_for "$LOOKUP" || exit 1
tm send-keys -t e2e Down Enter
wait_gone "$LOOKUP" || exit 1
tm send-keys -t e2e "$files/*.txt" Enter
wait_for "$SELECTOR" || exit 1
screen=$(pane)
has "$screen" "one.txt" "the file selector"
has "$screen" "three.txt" "the file selector"
has "$screen" "two.txt" "the file selector"
has "$screen" "Total    Files                3" "the file selector"
has "$screen" "         Bytes               41" "the file selector"
tm send-keys -t e2e IC IC IC
wait_for "Selected Files                3" || exit 1
tm send-keys -t e2e Enter
wait_for "$EDITING_MENU" || exit 1
screen=$(pane)
has "$screen" " Att" "the header after the selector"
has "$screen" "File : $files/one.txt $files/three.txt" "the header after the selector"
tm send-keys -t e2e E
wait_for "$SAVE_MENU" || exit 1
tm send-keys -t e2e Y
wait_for "$READING" || exit 1
tm send-keys -t e2e C-q
wait_for "program exit" || exit 1

after=$("$msgdump" --netmail msg "$home/netmail/")
[ "$(sed -n 's/^messages: //p' <<<"$after")" = $((count_before + 2)) ] ||
  fail "not two netmails saved: $(sed -n 's/^messages: //p' <<<"$after") after $count_before"
last=$(grep -E '^#[0-9]+$' <<<"$after" | tail -1 | tr -d '#')
first_saved=$(message_number $((last - 1)) <<<"$after")
second_saved=$(message_number "$last" <<<"$after")
for m in "$first_saved" "$second_saved"; do
  has "$m" "to: Anna Berg" "a saved netmail"
  has "$m" "to-address: 2:5020/77" "a saved netmail"
  grep -qE '^attributes: .*\bAtt\b' <<<"$m" || fail "a saved netmail lacks the file-attach attribute"
  has "$m" "  |@INTL 2:5020/77 2:5020/1999" "a saved netmail"
done
has "$first_saved" "subject: $files/one.txt $files/three.txt" "the first netmail"
has "$first_saved" "  |$TYPED" "the first netmail"
has "$second_saved" "subject: $files/two.txt" "the second netmail"
! grep -qF "$TYPED" <<<"$second_saved" || fail "the second netmail repeats the typed text"

if command -v crashmail >/dev/null 2>&1; then
  cm=$work/cm
  mkdir -p "$cm/in" "$cm/out" "$cm/pkt" "$cm/tmp" "$cm/create" "$cm/bad"
  cat >"$cm/prefs" <<EOF
SYSOP "Demo User"
LOGFILE "$cm/log"
LOGLEVEL 3
DUPEFILE "$cm/dupes" 200000
DUPEMODE BAD
INBOUND "$cm/in"
OUTBOUND "$cm/out"
PACKETDIR "$cm/pkt"
TEMPDIR "$cm/tmp"
CREATEPKTDIR "$cm/create"
STATSFILE "$cm/stats"
AKA 2:5020/1999
NODE 2:5020/77 "" ""
ROUTE "*:*/*.*" "2:5020/77" 2:5020/1999
NETMAIL "NETMAIL" 2:5020/1999 MSG "$home/netmail"
AREA "BAD" 2:5020/1999 MSG "$cm/bad"
EOF
  (cd "$cm" && env TZ=UTC crashmail SETTINGS "$cm/prefs" SCAN >"$cm/output" 2>&1) ||
    fail "crashmail SCAN failed: $(cat "$cm/output")"
  packets=$(find "$cm/out" -type f -name '*.?ut' | sort)
  if [ -z "$packets" ]; then
    fail "crashmail exported no packet: $(cat "$cm/output" "$cm/log" 2>/dev/null)"
  else
    # shellcheck disable=SC2086
    dump=$("$msgdump" pkt $packets)
    has "$dump" "to: 2:5020/77.0" "the packet"
    has "$dump" "subject: one.txt three.txt" "the packet"
    has "$dump" "subject: two.txt" "the packet"
    [ "$(grep -c '^attribute: 0010$' <<<"$dump")" = 2 ] || fail "the packet's messages are not both file attaches: $dump"
    has "$dump" "  |$TYPED" "the packet"
    flow=$(cat "$cm"/out/*.?lo 2>/dev/null)
    for n in one two three; do
      grep -qE "/$n\.txt\$" <<<"$flow" || fail "the flow file does not send $n.txt: $flow"
    done
  fi
else
  echo "crashmail is not installed: the export is not checked"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "attach: all checks passed"
