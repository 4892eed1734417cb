#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25) into the first
# message of DEMO.CHAT and checks the colour of each line the reader draws:
#  - with the built-in colours the origin line is yellow and the text grey;
#  - with COLORITEM lines for the reader's WINDOW, TEARLINE, ORIGIN and
#    CONTROL elements each of those lines shows in its configured colour.
#   colours_in_tmux.sh YELVAR MKDEMO     exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
e2e_setup colours

PICK=">>Pick New Area:"
ECHO="DEMO.CHAT"
STATUS_1="Read All - Msg 1 of 16 (15 left) [Tb]"
STATUS_1_KLUDGES="Read All - Msg 1 of 16 (15 left) [KTb]"
TEXT_LINE="Just joined this echo."
TEARLINE="---"
ORIGIN=" * Origin: A demo system"
CONTROL="☺MSGID: 2:5020/12 005e0007"

# The foreground colour (the SGR number, 30-37 or 90-97) in force where the
# first row that begins with the text starts, from the pane with its escapes.
colour_of() {
  pane -e | perl -e '
    my $want = shift; my $fg = "";
    while (my $row = <STDIN>) {
      my $plain = $row; $plain =~ s/\e\[[0-9;]*m//g;
      my $at = $fg;
      if ($row =~ /^((?:\e\[[0-9;]*m)*)/) {
        for my $p (map { split /;/ } ($1 =~ /\e\[([0-9;]*)m/g)) { $at = $p if ($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97); }
      }
      if (index($plain, $want) == 0) { print $at; exit; }
      for my $p (map { split /;/ } ($row =~ /\e\[([0-9;]*)m/g)) { $fg = $p if ($p >= 30 && $p <= 37) || ($p >= 90 && $p <= 97); }
    }' -- "$1"
}
expect_colour() {  # text, SGR number, what it is
  local got
  got=$(colour_of "$1")
  [ "$got" = "$2" ] || fail "$3 (\"$1\") shows in colour $got, not $2"
}
# On a fresh home with the extra configuration lines ($5): into the first
# message, its colours checked ($1-$3), the control lines shown ($4), out.
read_first() {
  rm -rf "$work/home"
  "$mkdemo" "$work/home" >/dev/null || { fail "mkdemo"; return; }
  [ -z "$5" ] || printf '%s\n' "$5" >>"$work/home/yelvar.cfg"
  start
  wait_for "$PICK" || return
  pick $ECHO
  wait_for "$STATUS_1" || return
  expect_colour "$TEXT_LINE" "$1" "the text"
  expect_colour "$TEARLINE" "$2" "the tearline"
  expect_colour "$ORIGIN" "$3" "the origin"
  tm send-keys -t e2e k
  wait_for "$STATUS_1_KLUDGES" && expect_colour "$CONTROL" "$4" "a control line"
  tm send-keys -t e2e C-q
  wait_for "program exit 0"
}

# The built-in colours: grey text, tearline and control lines, a yellow origin.
read_first 37 37 93 37 ""

# Configured colours for every line role checked, each run on a fresh home.
read_first 92 95 91 94 "COLORITEM READER WINDOW lightgreen on black
COLORITEM READER TEARLINE lightmagenta on black
COLORITEM READER ORIGIN lightred on black
COLORITEM READER CONTROL lightblue on black"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "colours: all checks passed"
