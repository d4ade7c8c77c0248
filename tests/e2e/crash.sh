#!/usr/bin/env bash
# A crash while the program holds the terminal (a SIGSEGV sent to it, with
# its menu open): the terminal is given back as it was, and the program still
# dies of SIGSEGV, so the shell sees 128 + 11.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
tmux_start
wait_for_screen "$TITLE"
keys Enter
wait_for_screen "$MAXIMA"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen while running"

pid=$(program_pid) || fail "no program running"
kill -SEGV "$pid"
status=$(wait_for_exit)
[ "$status" = $((128 + $(kill -l SEGV))) ] || fail "exit status $status, not death by SIGSEGV"
expect_terminal_restored
echo "PASS"
