#!/usr/bin/env bash
# SIGTERM to the program in a terminal: it quits with status 0, saves its
# preferences on the way out and leaves the terminal as it found it.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
start_with_saved_interval
pid=$(program_pid) || fail "no program running"
kill -TERM "$pid"
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
expect_interval_saved
expect_terminal_restored
echo "PASS"
