#!/usr/bin/env bash
# No AMD GPU: the program shows its message and quits with status 0, in a
# terminal (a modal box, dismissed by Enter, or ended by a signal while it is
# up) and as line output (the message on standard error).
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

# A GPU of another maker, and a connector entry that is not a card.
mkdir -p "$FIXTURE/card0/device" "$FIXTURE/card0-DP-1"
echo 0x10de >"$FIXTURE/card0/device/vendor"
printf 'DRIVER=nouveau\nPCI_SLOT_NAME=0000:01:00.0\n' >"$FIXTURE/card0/device/uevent"

# Line output first: it needs no tmux.
status=0
timeout 15 "$OSTREL" </dev/null >"$WORK/out" 2>"$WORK/err" || status=$?
[ "$status" = 0 ] || fail "line output: exit status $status"
[ ! -s "$WORK/out" ] || fail "line output wrote to standard output: $(cat "$WORK/out")"
[ "$(cat "$WORK/err")" = "$NO_GPU_MESSAGE" ] || fail "standard error: $(cat "$WORK/err")"

tmux_start
wait_for_screen "$NO_GPU_MESSAGE"
wait_for_screen "[ OK ]"
keys Enter
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status after the message"
expect_terminal_restored

# A SIGTERM while the box is up ends the program all the same.
tmux_cmd kill-server
rm -f "$WORK/status"
tmux_start
wait_for_screen "$NO_GPU_MESSAGE"
pid=$(program_pid) || fail "no program running"
kill -TERM "$pid"
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status after SIGTERM"
expect_terminal_restored

echo "PASS"
