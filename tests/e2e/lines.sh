#!/usr/bin/env bash
# Line output, as a bar program reads it through a pipe: every title is a
# line on standard output at once, the next tick follows a changed sensor,
# SIGTERM ends the program with status 0 and the file saved, and a reader
# that goes away ends it the same way.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
mkfifo "$WORK/pipe"
cat "$WORK/pipe" >"$WORK/out" &
BACKGROUND_PIDS+=($!)
timeout 30 "$OSTREL" </dev/null >"$WORK/pipe" 2>"$WORK/err" &
program=$!
BACKGROUND_PIDS+=("$program")

first_line_is_title() { [ "$(head -n 1 "$WORK/out")" = "$TITLE" ]; }
wait_until 10 first_line_is_title || fail "first line: '$(head -n 1 "$WORK/out")'"

set_fixture card0/device/gpu_busy_percent 80
shows_new_load() { grep -qF "Load 80%   Dec N Enc N" "$WORK/out"; }
wait_until 10 shows_new_load || fail "no line after the change: $(cat "$WORK/out")"

kill -TERM "$program"
status=0
wait "$program" || status=$?
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
pref_holds "Settings=" || fail "preferences file holds '$(cat "$PREF" 2>/dev/null)'"
[ ! -s "$WORK/err" ] || fail "standard error: $(cat "$WORK/err")"
if grep -v '^Load .*RPM$' "$WORK/out"; then fail "standard output holds more than titles"; fi

# The reader takes one line and goes; the next title finds no reader.
rm "$PREF"
set_fixture card0/device/gpu_busy_percent 37
set +o pipefail
timeout 15 "$OSTREL" </dev/null 2>"$WORK/err" | head -n 1 >"$WORK/first"
statuses=("${PIPESTATUS[@]}")
set -o pipefail
[ "${statuses[0]}" = 0 ] || fail "exit status ${statuses[0]} once the reader went away"
[ "$(cat "$WORK/first")" = "$TITLE" ] || fail "the reader got '$(cat "$WORK/first")'"
pref_holds "Settings=" || fail "preferences not saved once the reader went away"
echo "PASS"
