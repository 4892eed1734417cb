#!/usr/bin/env bash
# Drives the real program in a detached tmux pane (80x25, UTF-8) through
# the first-run installation over a directory that holds the configurations
# of three other programs, made by mkforeign for the bases of the
# demonstration home: a FastEcho system file, a RemoteAccess 2
# configuration (the Hudson board) and a ProBoard configuration (a JAM
# area), their DOS paths reached through the drive table. Checks what a
# user sees:
#  - "-INSTALL=DIR" finds the three programs and writes an AREAFILE line
#    for each into the new main file;
#  - it asks only for what their configurations do not give (the user
#    name), then starts without configuration errors into the area list,
#    which shows the areas of all three programs;
#  - the Hudson board that came through RemoteAccess opens on its first
#    message;
#  - the next start, on the cache, shows no errors either;
#  - the other programs' files are left as they were.
#   install_in_tmux.sh YELVAR MKDEMO MKFOREIGN   exit 0 pass, 1 fail, 77 skipped (no tmux)
set -u
yelvar=$1
mkdemo=$2
mkforeign=$3
source "$(dirname "${BASH_SOURCE[0]}")/yelvar_e2e.sh"
unset FASTECHO RA PB EZY PCBOARD MAXIMUS QUICKBBS QBBS SUPERBBS SBBS SQUISH FD IM TIMED GE XM
e2e_setup install

PICK=">>Pick New Area:"
ERRORS="Total CFG errors found"

"$mkdemo" "$work/home" >/dev/null || { echo "FAIL: mkdemo"; exit 1; }
mkdir -p "$work/bbs"
for program in fastecho remoteaccess proboard; do
  "$mkforeign" $program "$work/bbs" || { echo "FAIL: mkforeign $program"; exit 1; }
done
sums() { (cd "$work/bbs" && ls -l --time-style=full-iso && md5sum ./*); }
before=$(sums)

# The program with the arguments, on the main file of the work directory.
run() {
  new_server
  local args="" a
  for a in "$@"; do args+=" '$a'"; done
  tm new-session -d -s e2e -x 80 -y 25 \
    "cd '$work' && YLVDRIVES='C=$work/home' sh -c '\"$yelvar\" \"-C$work/yelvar.cfg\"$args; echo program exit \$?; sleep 60'"
}
# The area list's row of a description.
row_of() { pane | grep -F -- "$1" | head -1; }
expect_areas() {
  local desc
  for desc in "FastEcho Netmail" "Chat through FastEcho" "Linux through FastEcho" "Retro through RemoteAccess" \
    "Local notes through ProBoard"; do
    [ -n "$(row_of "$desc")" ] || fail "no row for \"$desc\""
  done
  pane | grep -qF -- "$ERRORS" && fail "configuration errors were reported"
}

# ---- the installation ------------------------------------------------------------
run "-INSTALL=$work/bbs"
if wait_for "Please enter your name:"; then
  for line in "AREAFILE Fastecho $work/bbs/" "AREAFILE RemoteAccess $work/bbs/" "AREAFILE ProBoard $work/bbs/"; do
    grep -qxF -- "$line" "$work/yelvar.cfg" || fail "the main file lacks \"$line\": $(cat "$work/yelvar.cfg")"
  done
  tm send-keys -t e2e "Demo User" Enter
  # The FastEcho configuration gave the address, RemoteAccess the Hudson
  # directory (and so the JAM directory): no further question.
  if wait_for "$PICK"; then
    expect_areas
    # The RemoteAccess record has no echo id: the board got an automatic one.
    echoid=$(row_of "Retro through RemoteAccess" | grep -oE 'ECHO[0-9]+')
    if [ -n "$echoid" ] && pick "$echoid" && wait_for "Msg 1 of 4 (3 left)"; then
      pane | grep -qF " Subj : Hudson bases still in use" || fail "the Hudson board shows another first message"
      tm send-keys -t e2e Escape
      wait_for "$PICK" >/dev/null
    else
      fail "the RemoteAccess board did not open"
    fi
    tm send-keys -t e2e C-q
    wait_for "program exit 0" >/dev/null
  fi
fi
grep -qx "USERNAME Demo User" "$work/yelvar.cfg" || fail "the answer is not in the main file"

# ---- the next start ----------------------------------------------------------------
run
if wait_for "$PICK"; then
  expect_areas
  tm send-keys -t e2e C-q
  wait_for "program exit 0" >/dev/null
fi

[ "$(sums)" = "$before" ] || fail "the other programs' files changed: $(diff <(echo "$before") <(sums))"

if [ $failures -ne 0 ]; then
  pane
  exit 1
fi
echo "install: all checks passed"
