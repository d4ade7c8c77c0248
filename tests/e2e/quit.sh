#!/usr/bin/env bash
# Ctrl-\ (SIGQUIT) in a terminal quits as the other signals do: status 0, the
# interval saved, the terminal given back as it was. And a SIGTERM that comes
# the moment the program starts catching signals, before its readout, still
# ends it with status 0 and leaves the saved interval as it was.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
start_with_saved_interval
keys -H 1c  # Ctrl-\, as the terminal sends it
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status after Ctrl-\\"
expect_interval_saved
expect_terminal_restored

# Waits, without sleeping, until the process is the program and catches the
# signal, then sends it.
signal_once_caught() {
  local signal=$1 pid=$2 mask name line
  mask=$((1 << ($(kill -l "$signal") - 1)))
  for ((tries = 0; tries < 200000; tries++)); do
    name=
    while IFS= read -r line; do
      case $line in
        Name:*) name=${line#Name:$'\t'} ;;
        SigCgt:*)
          if [ "$name" = ostrel ] && (((0x${line#SigCgt:$'\t'} & mask) != 0)); then
            kill "-$signal" "$pid"
            return 0
          fi
          ;;
      esac
    done <"/proc/$pid/status" || return 1
  done
  return 1
}

"$OSTREL" </dev/null >"$WORK/out" 2>"$WORK/err" &
program=$!
BACKGROUND_PIDS+=("$program")
signal_once_caught TERM "$program" || fail "the program never caught SIGTERM"
status=0
wait "$program" || status=$?
[ "$status" = 0 ] || fail "exit status $status after an early SIGTERM"
expect_interval_saved
[ ! -s "$WORK/err" ] || fail "standard error: $(cat "$WORK/err")"
echo "PASS"
