#!/usr/bin/env bash
# The program in a terminal: the readout on the top line, the menu with its
# maxima line, slider and "Quit", a slider move saved and shown, the next tick
# following a changed sensor, End saving again where the slider already
# stands, and "Quit" ending with status 0.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
tmux_start
wait_for_screen "$TITLE"
[ "$(top_line)" = "$TITLE" ] || fail "top line is '$(top_line)'"

keys Enter
wait_for_screen "$MAXIMA"
screen_shows "1000 mS" || fail "no slider label"
screen_shows "Quit" || fail "no Quit line"

keys Down Right
wait_for_screen "1100 mS"
wait_until 5 pref_holds "Settings=1100" || fail "slider value not saved: $(cat "$PREF" 2>/dev/null)"

set_fixture card0/device/gpu_busy_percent 80
set_fixture card0/device/hwmon/hwmon0/temp1_input 75000
wait_for_screen "Load 80%   Dec N Enc N  GPU/VRAM 1340/875MHz  75C" 10
wait_for_screen "Max Temp: 75  Max CLK: 1340  Max VRAM used: 2147"

# End where the slider already stands is a move all the same: it saves again.
keys End
wait_for_screen "10000 mS"
wait_until 5 pref_holds "Settings=10000" || fail "End not saved: $(cat "$PREF" 2>/dev/null)"
rm "$PREF"
keys End
wait_until 5 pref_holds "Settings=10000" || fail "End at the end did not save"

keys Down Enter
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
pref_holds "Settings=10000" || fail "preferences file holds '$(cat "$PREF" 2>/dev/null)'"
expect_terminal_restored
echo "PASS"
