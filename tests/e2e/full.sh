#!/usr/bin/env bash
# Line output onto a full device: the failed write is an error, told in one
# line on standard error, and the program saves and ends with status 1.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
status=0
timeout 15 "$OSTREL" </dev/null >/dev/full 2>"$WORK/err" || status=$?
[ "$status" = 1 ] || fail "exit status $status"
[ "$(wc -l <"$WORK/err")" = 1 ] && grep -qF "No space left on device" "$WORK/err" ||
  fail "standard error: $(cat "$WORK/err")"
# No file before the run: the save on the way out makes one.
pref_holds "Settings=" || fail "preferences not saved: '$(cat "$PREF" 2>/dev/null)'"
echo "PASS"
