#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) on a home
# whose configuration takes its areas from other programs' configurations:
# a FastEcho system file and an FMail configuration made by mkforeign for
# the bases of the demonstration home, named by AREAFILE lines, their DOS
# paths reached through the drive table. Checks what a user sees:
#  - the area list shows the areas of both files with the descriptions,
#    echo ids, groups and counts those files and bases give;
#  - a FastEcho JAM area and the FMail local area each open on their first
#    message, with the area's title and the message's header;
#  - the other programs' files are left as they were.
#   foreign_in_tmux.sh YELVAR MKDEMO MKFOREIGN   exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
mkforeign=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
unset FASTECHO FMAIL
e2e_setup foreign

PICK=">>Pick New Area:"

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
mkdir -p "$work/fastecho" "$work/fmail"
"$mkforeign" fastecho "$work/fastecho" && "$mkforeign" fmail "$work/fmail" || { echo "FAIL: mkforeign"; exit 1; }
cat >"$work/yelvar.cfg" <<CFG
ADDRESS 2:5020/1999
USERNAME Demo User
LOGTEXTFILE $work/yelvar.log
FIDOMSGTYPE FTS1
AREASCAN *
AREAFILE FASTECHO $work/fastecho
AREAFILE FMAIL $work/fmail
CFG
sums() { (cd "$work" && ls -l --time-style=full-iso fastecho fmail && md5sum fastecho/* fmail/*); }
before=$(sums)

# The program on the configuration beside the other programs' files, with
# drive C: mapped to the home.
start() {
  new_server
  tm new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && YLVDRIVES='C=$work/home' sh -c '\"$yelvar\" \"-C$work/yelvar.cfg\"; echo program exit \$?; sleep 60'"
}
# The row of the area list that shows the echo id.
row_of() { pane | grep -F -- " $1 " | head -1; }
expect_row() {
  local echoid=$1 desc=$2 counts=$3 group=$4 row
  row=$(row_of "$echoid")
  [ -n "$row" ] || { fail "no row for $echoid"; return; }
  grep -qF -- "$desc" <<<"$row" || fail "$echoid: \"$desc\" not in: $row"
  grep -qE -- "$counts +$echoid +$group" <<<"$row" || fail "$echoid: not \"$counts $echoid $group\": $row"
}

# ---- the area list, and a FastEcho JAM area ---------------------------------------
start
if wait_for "$PICK"; then
  expect_row NETMAIL "FastEcho Netmail" "6 +6" ""
  expect_row DEMO.CHAT "Chat through FastEcho" "16 +16" A
  expect_row DEMO.LINUX "Linux through FastEcho" "12 +12" A
  expect_row LOCAL "Local notes through FMail" "4 +4" L
  pick DEMO.CHAT
  if wait_for "Read All - Msg 1 of 16 (15 left)"; then
    screen=$(pane)
    for text in "Chat through FastEcho (2:5020/1999)" "DEMO.CHAT" " Subj : Hello everybody" "Greetings from the north!"; do
      grep -qF -- "$text" <<<"$screen" || fail "the FastEcho area lacks \"$text\""
    done
  fi
  tm send-keys -t e2e C-q
  wait_for "program exit 0"
fi

# ---- the FMail local area --------------------------------------------------------------
start
if wait_for "$PICK"; then
  pick LOCAL
  if wait_for "Read All - Msg 1 of 4 (3 left)"; then
    screen=$(pane)
    for text in "Local notes through FMail (2:5020/1999)" " From : Demo User" " Subj : To do" "set up the spell checker"; do
      grep -qF -- "$text" <<<"$screen" || fail "the FMail area lacks \"$text\""
    done
  fi
  tm send-keys -t e2e C-q
  wait_for "program exit 0"
fi

[ "$(sums)" = "$before" ] || fail "the other programs' files changed: $(diff <(echo "$before") <(sums))"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "foreign: all checks passed"
