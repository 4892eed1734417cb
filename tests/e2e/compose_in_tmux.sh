#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) over the
# demonstration home and answers a message in four kinds of area, with an
# external editor that is a small shell script of this test; every run
# reads the answered message, replies (header form, editing menu, external
# editor, save menu), and quits. What the program saved is read back with
# msgdump through the program's own drivers:
#  - JAM echomail: the reply's header (from, to, "Re: " subject, the reply
#    link both ways), its control lines (MSGID, REPLY with the answered
#    message's MSGID, CHRS; PID or the tearline naming the program), the
#    editor's text, tearline and origin; exit code 4; the JAM export list
#    and the configured export list name the area;
#  - *.MSG echomail: the same, and then crashmail exports the new message
#    into a packet that carries MSGID, REPLY, tearline and origin as saved;
#  - netmail: exit code 2, an INTL line, tearline without origin, and the
#    "Delete Original?" question after the save (answered No: the
#    original stays);
#  - a local area: exit code 1, no tearline and no origin, and the
#    "Delete Original?" question as well;
#  - Squish echomail: the reply's header and control lines as for JAM, the
#    reply link kept in the header of the message it answers (the end of
#    the chain), exit code 4 and the export list;
#  - an editor that appends a line to its file (below the origin): the line
#    is saved above the tearline and the origin.
#   compose_in_tmux.sh YELVAR MKDEMO MSGDUMP
#       exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
# crashmail cuts the paths it is given at 80 characters: a short directory.
e2e_setup compose "$(mktemp -d /tmp/ylvce.XXXXXX)"
home=$work/home

# The texts the screens show.
PICK=">>Pick New Area:"
READING="Read All - Msg "
HEADER_FORM="F10: Addressbook"
EDITING_MENU=" Editing "
SAVE_MENU=" Save these "
DELETE_QUESTION=" Delete Original? "
ORIGIN_TEXT="The compose test"
EDITOR_LINE_1="Hello from the editor script."
EDITOR_LINE_2="A second paragraph of the reply."

# The last message block of a dump (from its "#" line to its "end").
last_message() { awk '/^#[0-9]+$/ { block = "" } { block = block $0 "\n" } END { printf "%s", block }'; }
# The block of the message with that number.
message_number() { awk -v n="#$1" '$0 == n { on = 1 } on { print } on && $0 == "end" { exit }'; }
has() { grep -qF -- "$2" <<<"$1" || fail "$3: no \"$2\""; }
lacks() { ! grep -qF -- "$2" <<<"$1" || fail "$3: \"$2\" should not be there"; }

# One run: the area's first message is answered and the program quit.
# delete_question: whether the "Delete Original?" question must come.
# Prints nothing; sets exit_seen to the program's exit code.
reply_run() {
  local echoid=$1 delete_question=$2
  exit_seen=""
  start
  wait_for "$PICK" || return 1
  pick "$echoid"
  wait_for "$READING" || return 1
  tm send-keys -t e2e r
  wait_for "$HEADER_FORM" || return 1
  tm send-keys -t e2e Enter
  wait_for "$EDITING_MENU" || return 1
  tm send-keys -t e2e E
  wait_for "$SAVE_MENU" || return 1
  tm send-keys -t e2e Y
  if [ "$delete_question" = yes ]; then
    wait_for "$DELETE_QUESTION" || return 1
    tm send-keys -t e2e N
  fi
  wait_for "$READING" || return 1
  [ "$delete_question" = yes ] || ! pane | grep -qF -- "$DELETE_QUESTION" || fail "$echoid asks \"Delete Original?\""
  tm send-keys -t e2e C-q
  wait_for "program exit" || return 1
  exit_seen=$(pane | sed -n 's/^program exit \([0-9]*\)$/\1/p' | tail -1)
}

# Checks shared by every reply: header fields, MSGID, REPLY, the editor's text.
check_reply() {
  local label=$1 reply=$2 to=$3 subject=$4 answered_msgid=$5
  has "$reply" "from: Demo User" "$label"
  has "$reply" "to: $to" "$label"
  has "$reply" "subject: Re: $subject" "$label"
  grep -qE '^  \|@MSGID: 2:5020/1999 [0-9a-f]{8}$' <<<"$reply" || fail "$label: no MSGID of the own address"
  has "$reply" "  |@REPLY: $answered_msgid" "$label"
  has "$reply" "  |$EDITOR_LINE_1" "$label"
  has "$reply" "  |$EDITOR_LINE_2" "$label"
}
# The program named: by a PID line, or by the tearline.
check_program_named() {
  grep -qE '^  \|(@PID: Yelvar|--- Yelvar)' <<<"$2" || fail "$1: neither a PID line nor a tearline names the program"
}
msgid_of() { sed -n 's/^  |@MSGID: //p' <<<"$1" | head -1; }

# ---- the home, its configuration and the editor --------------------------------
"$mkdemo" "$home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
editor=$work/editor.sh
cat >"$editor" <<EOF
#!/bin/sh
# The test's external editor: its two paragraphs go where a writer types,
# above the tearline when the file has one, else at the end.
echo "\$*" >>"$work/editor.calls"
awk 'BEGIN { done = 0 }
     !done && (\$0 ~ /^---( |<<|\$)/) {
       print "$EDITOR_LINE_1"; print ""; print "$EDITOR_LINE_2"; print ""; done = 1 }
     { print }
     END { if (!done) { print "$EDITOR_LINE_1"; print ""; print "$EDITOR_LINE_2" } }' "\$1" >"\$1.new" &&
  mv "\$1.new" "\$1"
EOF
chmod +x "$editor"
# The test's own origin text takes the place of the demo's.
sed -i '/^ORIGIN /d' "$home/yelvar.cfg"
cat >>"$home/yelvar.cfg" <<EOF
EDITOR $editor @file
EDITQUOTEMODE YES
ORIGIN $ORIGIN_TEXT
XLATEXPORT IBMPC
SEMAPHORE EXPORTLIST echotoss.log
EOF

# ---- 1. JAM echomail ------------------------------------------------------------
before=$("$msgdump" jam "$home/jam/chat")
answered=$(message_number 1 <<<"$before")
reply_run DEMO.CHAT no
[ "$exit_seen" = 4 ] || fail "JAM echomail: exit code $exit_seen, not 4"
[ -s "$work/editor.calls" ] || fail "JAM echomail: the external editor did not run"
after=$("$msgdump" jam "$home/jam/chat")
reply=$(last_message <<<"$after")
number=$(head -1 <<<"$reply" | tr -d '#')
[ "$number" = 17 ] || fail "JAM echomail: the reply is #$number, not #17"
check_reply "JAM echomail" "$reply" "Peter Lund" "Hello everybody" "$(msgid_of "$answered")"
has "$reply" "reply-to: 1" "JAM echomail"
has "$reply" "  |@CHRS: IBMPC 2" "JAM echomail"
check_program_named "JAM echomail" "$reply"
has "$reply" "  |--- " "JAM echomail"
has "$reply" "  | * Origin: $ORIGIN_TEXT (2:5020/1999)" "JAM echomail"
has "$(message_number 1 <<<"$after")" "first-reply: 17" "JAM echomail: the answered message"
grep -qF "$home/jam/chat 17" "$home/echomail.jam" 2>/dev/null || fail "JAM echomail: echomail.jam does not name the reply"
grep -qxF $'DEMO.CHAT\r' "$home/echotoss.log" 2>/dev/null || fail "JAM echomail: the export list does not name DEMO.CHAT"

# ---- 2. *.MSG echomail, exported by crashmail -------------------------------------
before=$("$msgdump" msg "$home/echo/linux/")
first=$(head -2 <<<"$before" | sed -n 's/^#//p')
answered=$(message_number "$first" <<<"$before")
answered_msgid=$(msgid_of "$answered")
reply_run DEMO.LINUX no
[ "$exit_seen" = 4 ] || fail "*.MSG echomail: exit code $exit_seen, not 4"
reply=$(last_message <<<"$("$msgdump" msg "$home/echo/linux/")")
check_reply "*.MSG echomail" "$reply" "Olof Strand" "Tosser on a small board" "$answered_msgid"
has "$reply" "reply-to: $first" "*.MSG echomail"
check_program_named "*.MSG echomail" "$reply"
has "$reply" "  | * Origin: $ORIGIN_TEXT (2:5020/1999)" "*.MSG echomail"
grep -qxF $'DEMO.LINUX\r' "$home/echotoss.log" 2>/dev/null || fail "*.MSG echomail: the export list does not name DEMO.LINUX"
saved_msgid=$(msgid_of "$reply")
saved_tearline=$(grep -E '^  \|---( |$)' <<<"$reply" | head -1)

if command -v crashmail >/dev/null 2>&1; then
  cm=$work/cm
  mkdir -p "$cm/in" "$cm/out" "$cm/pkt" "$cm/tmp" "$cm/create" "$cm/bad" "$cm/netmail"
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
NETMAIL "NETMAIL" 2:5020/1999 MSG "$cm/netmail"
AREA "BAD" 2:5020/1999 MSG "$cm/bad"
AREA "DEMO.LINUX" 2:5020/1999 MSG "$home/echo/linux"
EXPORT %2:5020/77
EOF
  (cd "$cm" && env TZ=UTC crashmail SETTINGS "$cm/prefs" SCAN >"$cm/output" 2>&1) ||
    fail "crashmail SCAN failed: $(cat "$cm/output")"
  packets=$(find "$cm/pkt" "$cm/out" -type f \( -name '*.pkt' -o -name '*.out' \) | sort)
  if [ -z "$packets" ]; then
    fail "crashmail exported no packet: $(cat "$cm/output" "$cm/log" 2>/dev/null)"
  else
    # shellcheck disable=SC2086
    dump=$("$msgdump" pkt $packets)
    exported=$(awk -v id="  |@MSGID: $saved_msgid" '
      /^message$/ { block = ""; keep = 0 } { block = block $0 "\n" } $0 == id { keep = 1 }
      /^end$/ && keep { printf "%s", block; exit }' <<<"$dump")
    if [ -z "$exported" ]; then
      fail "no exported message carries MSGID $saved_msgid"
    else
      has "$exported" "  |AREA:DEMO.LINUX" "the packet"
      has "$exported" "  |@REPLY: $answered_msgid" "the packet"
      has "$exported" "$saved_tearline" "the packet"
      has "$exported" "  | * Origin: $ORIGIN_TEXT (2:5020/1999)" "the packet"
      has "$exported" "  |$EDITOR_LINE_1" "the packet"
    fi
  fi
else
  echo "crashmail is not installed: the packet export is not checked"
fi

# ---- 3. netmail --------------------------------------------------------------------
before=$("$msgdump" --netmail msg "$home/netmail/")
first=$(head -2 <<<"$before" | sed -n 's/^#//p')
answered_msgid=$(msgid_of "$(message_number "$first" <<<"$before")")
count_before=$(sed -n 's/^messages: //p' <<<"$before")
reply_run NETMAIL yes
[ "$exit_seen" = 2 ] || fail "netmail: exit code $exit_seen, not 2"
after=$("$msgdump" --netmail msg "$home/netmail/")
reply=$(last_message <<<"$after")
check_reply "netmail" "$reply" "Anna Berg" "Welcome to the point network" "$answered_msgid"
has "$reply" "to-address: 2:5020/77" "netmail"
has "$reply" "  |@INTL 2:5020/77 2:5020/1999" "netmail"
check_program_named "netmail" "$reply"
has "$reply" "  |--- " "netmail"
lacks "$reply" " * Origin: " "netmail"
[ "$(sed -n 's/^messages: //p' <<<"$after")" = $((count_before + 1)) ] ||
  fail "netmail: the original did not stay (answered No)"

# ---- 4. a local area -------------------------------------------------------------
before=$("$msgdump" jam "$home/jam/local")
count_before=$(sed -n 's/^messages: //p' <<<"$before")
reply_run LOCAL yes
[ "$exit_seen" = 1 ] || fail "local: exit code $exit_seen, not 1"
after=$("$msgdump" jam "$home/jam/local")
reply=$(last_message <<<"$after")
has "$reply" "from: Demo User" "local"
has "$reply" "subject: Re: To do" "local"
has "$reply" "  |$EDITOR_LINE_1" "local"
has "$reply" "  |$EDITOR_LINE_2" "local"
lacks "$reply" "  |---" "local"
lacks "$reply" " * Origin: " "local"
[ "$(sed -n 's/^messages: //p' <<<"$after")" = $((count_before + 1)) ] ||
  fail "local: the original did not stay (answered No)"

# ---- 5. Squish echomail ------------------------------------------------------------
before=$("$msgdump" squish "$home/squish/points")
answered=$(message_number 2 <<<"$before")
reply_run DEMO.POINTS no
[ "$exit_seen" = 4 ] || fail "Squish echomail: exit code $exit_seen, not 4"
after=$("$msgdump" squish "$home/squish/points") || fail "Squish echomail: the base does not read back"
reply=$(last_message <<<"$after")
[ "$(head -1 <<<"$reply")" = "#7" ] || fail "Squish echomail: the reply is $(head -1 <<<"$reply"), not #7"
check_reply "Squish echomail" "$reply" "Olof Strand" "Squish bases for points" "$(msgid_of "$answered")"
# Answering #2 answers the end of its reply chain: #2, #3, #4.
has "$reply" "reply-to: 4" "Squish echomail"
check_program_named "Squish echomail" "$reply"
has "$reply" "  | * Origin: $ORIGIN_TEXT (2:5020/1999)" "Squish echomail"
# The answered message keeps the link to the reply in its header.
has "$(message_number 4 <<<"$after")" "first-reply: 7" "Squish echomail: the answered message"
has "$(message_number 2 <<<"$after")" "first-reply: 3" "Squish echomail: the start of the chain"
[ "$(sed -n 's/^messages: //p' <<<"$after")" = 6 ] || fail "Squish echomail: not six messages"
grep -qxF $'DEMO.POINTS\r' "$home/echotoss.log" 2>/dev/null || fail "Squish echomail: the export list does not name DEMO.POINTS"

# ---- 6. an editor that appends below the origin ----------------------------------
# Lines an editor adds at the end of its file stand below the origin: they
# are the user's text and are saved above the trailer the program writes.
APPENDED_LINE="P.S. appended below the origin."
appender=$work/appender.sh
printf '#!/bin/sh\nprintf "%%s\\n" "%s" >>"$1"\n' "$APPENDED_LINE" >"$appender"
chmod +x "$appender"
sed -i "s|^EDITOR .*|EDITOR $appender @file|" "$home/yelvar.cfg"
reply_run DEMO.CHAT no
reply=$(last_message <<<"$("$msgdump" jam "$home/jam/chat")")
has "$reply" "  |$APPENDED_LINE" "appended line"
has "$reply" "  | * Origin: $ORIGIN_TEXT (2:5020/1999)" "appended line: the origin"
order=$(grep -E '^  \|(P\.S\. appended|---( |$)| \* Origin: )' <<<"$reply" | cut -c4-6 | tr -d '\n')
[ "$order" = "P.S--- * " ] || fail "appended line: not above the tearline and the origin ($order)"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "compose: all checks passed"
