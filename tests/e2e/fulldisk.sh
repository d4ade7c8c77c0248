#!/usr/bin/env bash
# A slider move while the preferences folder is on a full disk: the program
# goes on and the readout follows the sensors at the new interval, the old
# file stays whole with nothing left beside it, and after "Quit" the terminal
# is given back, one line on standard error names the file, and the exit
# status is 1.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
# A small file system of its own for the preferences, filled up once the old
# file is in it.
mount -t tmpfs -o size=64k ostrel-full "$XDG_CONFIG_HOME"
# Unmounted before the clean-up removes the folder; e2e_end takes the status
# from $?, which errexit must not act on.
trap 'status=$?; umount "$XDG_CONFIG_HOME" 2>/dev/null; set +e; (exit $status); e2e_end' EXIT
echo "Settings=600" >"$PREF"
dd if=/dev/zero of="$XDG_CONFIG_HOME/filler" bs=4k 2>/dev/null || true
! echo x 2>/dev/null >>"$XDG_CONFIG_HOME/filler" || fail "the file system is not full"
expected_entries=$(printf '%s\n' "$PREF_NAME" filler)
entries() { ls -A "$XDG_CONFIG_HOME" | sort; }

# Standard error goes to the terminal as ever, and to a file as well.
program=$OSTREL
OSTREL=$WORK/ostrel-with-stderr-copy
cat >"$OSTREL" <<WRAPPER
#!/usr/bin/env bash
exec "$program" 2> >(tee "$WORK/stderr" >&2)
WRAPPER
chmod +x "$OSTREL"

tmux_start
wait_for_screen "$TITLE"
keys Enter
wait_for_screen "600 mS"
keys Down Left
wait_for_screen "500 mS"

set_fixture card0/device/gpu_busy_percent 80
wait_for_screen "Load 80%   Dec N Enc N" 5
program_pid >/dev/null || fail "the program did not go on"
pref_holds "Settings=600" || fail "the old file is not whole: '$(cat "$PREF")'"
[ "$(entries)" = "$expected_entries" ] || fail "left in the folder: $(entries)"

keys Down Enter
status=$(wait_for_exit)
[ "$status" = 1 ] || fail "exit status $status"
expect_terminal_restored
pref_holds "Settings=600" || fail "the old file is not whole: '$(cat "$PREF")'"
[ "$(entries)" = "$expected_entries" ] || fail "left in the folder: $(entries)"

told="Could not save the interval in \"$PREF\": No space left on device"
wait_until 5 test -s "$WORK/stderr" || fail "nothing on standard error"
[ "$(cat "$WORK/stderr")" = "$told" ] || fail "standard error holds '$(cat "$WORK/stderr")'"
# Wrapped lines joined: the line is wider than the terminal.
tmux_cmd capture-pane -p -J -t e2e | grep -qF -- "$told" ||
  fail "the terminal does not show the line after the run"
echo "PASS"
