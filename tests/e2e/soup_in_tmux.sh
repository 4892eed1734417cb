#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25) through a SOUP
# import at start-up and checks what the user and the bases get:
#  - with -IMPORTSOUP, an unpacked packet (AREAS, a binary mail file and an
#    rnews news file with its index) is read before the area list opens:
#    the packet's files are gone, the area list counts the new messages, and
#    the JAM bases hold them (read back with msgdump);
#  - an AREAS line whose prefix climbs out of the import directory is
#    refused: the file it names stays where it is;
#  - -EXPORTSOUP with nothing queued writes no reply file.
#   soup_in_tmux.sh YELVAR MKDEMO MSGDUMP   exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
msgdump=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup soup

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
home=$work/home
mkdir -p "$work/soupin" "$work/soupout"
cat >>"$home/yelvar.cfg" <<EOF
AREADEF SOUP.MAIL "Internet mail" 0 EMAIL JAM "$home/jam/soupmail"
AREADEF COMP.LANG.C "The C language" 0 NEWS JAM "$home/jam/complangc"
SOUPINDIR $work/soupin
SOUPOUTDIR $work/soupout
SOUPMAILAREA SOUP.MAIL
EOF

# A message in the binary form: its length as four big-endian bytes.
binary() {
  local n=${#1}
  printf "\\$(printf %03o $((n >> 24 & 255)))\\$(printf %03o $((n >> 16 & 255)))"
  printf "\\$(printf %03o $((n >> 8 & 255)))\\$(printf %03o $((n & 255)))"
  printf '%s' "$1"
}
mail=$'From: Jane Roe <jane@example.org>\nTo: Demo User <demo@example.com>\nSubject: Hello from the net\n\nA mail body.\n'
news=$'From: poster@example.net\nNewsgroups: comp.lang.c\nSubject: Pointers again\n\nA news body.\n'
binary "$mail" >"$work/soupin/0000001.MSG"
{ printf '#! rnews %d\n' ${#news}; printf '%s' "$news"; } >"$work/soupin/0000002.MSG"
printf 'index' >"$work/soupin/0000002.IDX"
binary "$mail" >"$work/outside.MSG"
printf '0000001\tEmail\tb\n0000002\tcomp.lang.c\tun\n../outside\tEmail\tbn\n' >"$work/soupin/AREAS"

start -IMPORTSOUP -EXPORTSOUP
if wait_for ">>Pick New Area:"; then
  for f in AREAS 0000001.MSG 0000002.MSG 0000002.IDX; do
    [ -e "$work/soupin/$f" ] && fail "$f is still in the import directory"
  done
  [ -e "$work/outside.MSG" ] || fail "the refused prefix's file outside the directory is gone"
  screen=$(pane)
  grep -F "Internet mail" <<<"$screen" | grep -qE ' 1 +1\*? ' || fail "the area list does not count the mail"
  tm send-keys -t e2e C-q
  wait_for "program exit 0" || fail "the program did not end with 0"
fi
[ -e "$work/soupout/YELVMAIL.MSG" ] && fail "an export without queued messages wrote a reply file"

dump=$("$msgdump" jam "$home/jam/soupmail") || fail "msgdump jam soupmail failed"
grep -qx "messages: 1" <<<"$dump" || fail "the mail area does not hold one message: $dump"
grep -qx "subject: Hello from the net" <<<"$dump" || fail "the mail's subject is not in the base"
dump=$("$msgdump" jam "$home/jam/complangc") || fail "msgdump jam complangc failed"
grep -qx "subject: Pointers again" <<<"$dump" || fail "the news article is not in its group's area"
if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "soup: all checks passed"
