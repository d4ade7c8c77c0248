#!/usr/bin/env bash
# SIGTERM to the program in a terminal: it quits with status 0, saves its
# preferences on the way out and leaves the terminal as it found it.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
echo "Settings=3000" >"$PREF"
tmux_start
wait_for_screen "$TITLE"
keys Enter
wait_for_screen "3000 mS"

# Gone from the disk: only the save on the way out brings it back.
rm "$PREF"
pid=$(program_pid) || fail "no program running"
kill -TERM "$pid"
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
pref_holds "Settings=3000" || fail "preferences file holds '$(cat "$PREF" 2>/dev/null)'"
expect_terminal_restored
echo "PASS"
