#!/usr/bin/env bash
# msgdump only looks: after dumping every base of the demonstration home
# (JAM and *.MSG, echo and netmail, and a JAM base without its last-read
# file) every file has the bytes and times it had, and no file was added.
# A netmail area dumped with --netmail shows its INTL line.
#   msgdump_readonly.sh MKDEMO MSGDUMP    exit 0 pass, 1 fail
set -u
mkdemo=$1
msgdump=$2
mkdir -p "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}"
work=$(mktemp -d "${YELVAR_TEST_TMP:-${TMPDIR:-/tmp}}/msgdump-ro.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$mkdemo" "$work/home" >/dev/null 2>&1 || { echo "FAIL: mkdemo"; exit 1; }
rm -f "$work/home/jam/local.jlr"
# A WildCat! area of one message, written field by field: the index head
# {6, 1, 2} and the entry {1, 0}; a 348-byte header (magic, number, sender,
# subject, text length) and its text.
mkdir -p "$work/home/wcat"
put() { printf "$2" | dd of="$1" bs=1 seek="$3" conv=notrunc status=none; }
printf '\006\000\001\000\002\000\001\000\000\000\000\000' >"$work/home/wcat/area.IX"
head -c 348 /dev/zero >"$work/home/wcat/area.DAT"
put "$work/home/wcat/area.DAT" '\033\032\032\000\001\000\012JOHN SMITH' 0
put "$work/home/wcat/area.DAT" '\005Hello' 178
put "$work/home/wcat/area.DAT" '\005\000' 290
printf 'Text\r' >>"$work/home/wcat/area.DAT"
# Times older than any the dump could give, so that a touch shows; the
# change time shows any write, truncation or change of mode.
find "$work/home" -type f -exec touch -d "2020-01-02 03:04:05" {} +
snapshot() { (cd "$work/home" && find . -type f -printf '%p %s %T@ %C@\n' | sort && find . -type f -exec md5sum {} + | sort); }
before=$(snapshot)

for args in "jam $work/home/jam/chat" "jam $work/home/jam/local" "msg $work/home/echo/linux/" \
            "--netmail msg $work/home/netmail/" "--netmail jam $work/home/jam/chat"; do
  # shellcheck disable=SC2086
  "$msgdump" $args >"$work/out" 2>&1 || fail "msgdump $args failed: $(head -3 "$work/out")"
  grep -q '^messages: [1-9]' "$work/out" || fail "msgdump $args found no messages"
done
"$msgdump" --netmail msg "$work/home/netmail/" | grep -q '^  |@INTL ' || fail "the netmail dump shows no INTL line"
"$msgdump" wildcat "$work/home/wcat/area" >"$work/out" 2>&1 || fail "msgdump wildcat failed: $(head -3 "$work/out")"
for want in 'messages: 1' 'from: John Smith' 'subject: Hello' '  |Text'; do
  grep -qxF "$want" "$work/out" || fail "the WildCat! dump lacks \"$want\": $(cat "$work/out")"
done
"$msgdump" wildcat "$work/home/wcat/none" >/dev/null 2>&1 && fail "msgdump of a missing WildCat! area succeeded"

after=$(snapshot)
[ "$before" = "$after" ] || { fail "the dump changed the base:"; diff <(echo "$before") <(echo "$after"); }

[ $failures -eq 0 ] || exit 1
echo "msgdump: all checks passed"
