#!/usr/bin/env bash
# The layer check over the real tree (clean) and over a small tree whose
# library file includes an application header, a start-up header and a
# header of its own layer: it fails and names the two bad lines, no others.
set -u
check=$1
source_dir=$2
fail() { echo "FAIL: $*"; exit 1; }

python3 "$check" "$source_dir" || fail "the source tree breaks its layers"

tree=$(mktemp -d "${YELVAR_TEST_TMP:-/tmp}/layers.XXXXXX")
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/yall" "$tree/app/config" "$tree/app/reader"
printf '#include <cstdio>\n#include "app/config/config_record.h"\n#include "yall/strutil.h"\n' >"$tree/yall/bad.cpp"
printf '#include "app/config/config_record.h"\n#include "app/startup.h"\n' >"$tree/app/config/bad.h"
printf '#include "app/config/config_record.h"\n#include "yall/strutil.h"\n' >"$tree/app/reader/good.cpp"
out=$(python3 "$check" "$tree" 2>&1) && fail "a bad tree passed"
grep -q '^yall/bad.cpp:2: yall includes app/config/config_record.h of the layer app/config above it$' <<<"$out" ||
  fail "the library's line is not named: $out"
grep -q '^app/config/bad.h:2: app/config includes app/startup.h of the layer app above it$' <<<"$out" ||
  fail "the configuration's line is not named: $out"
[ "$(grep -c ': .* includes ' <<<"$out")" -eq 2 ] || fail "more than the two bad lines: $out"
echo "check_layers: 1 passed, 0 failed"
