#!/usr/bin/env bash
# What each tick of the real ostrel costs among other processes, side by side
# for several builds, and how soon its first line comes.
#
#   bench/busy-ticks.sh CASE [seconds] path/to/ostrel [other/ostrel...]   (default 60 s)
#
# CASE is what /proc holds besides the machine's own processes:
#   quiet    nothing more
#   holders  10 processes holding 19,000 open files each, started before ostrel
#   churn    100 new processes a second, each holding 50 files for 3 s
#   start    processes holding 50 files each up to 450 in all; each ostrel is
#            started 10 times one after the other, for its first line
#
# The programs run at once as a bar program runs them (line output into a
# pipe) in a private mount namespace where a fixture GPU stands in for
# /sys/class/drm (tests/e2e/lib.sh), and where a folder stands in for
# /dev/dri, as on a machine with a GPU (bench/dri-folder.sh; set
# OSTREL_BENCH_NO_DRI=1 to leave it out).
# A reader takes the program's CPU time (/proc/PID/schedstat) at each line it
# writes, so a tick's cost is the growth from one line to the next, and the
# first line's is the start-up's with the first reading. Prints, for each
# program, the ticks' median, 99th percentile and worst, and the first line's
# CPU time and delay. Needs python3 for the processes of the cases.
# The case and span travel in the environment, as the script runs itself
# again inside the namespace with the programs' paths only.
if [ -z "${BUSY_TICKS_CASE:-}" ]; then
  case ${1:-} in
    quiet | holders | churn | start) export BUSY_TICKS_CASE=$1 && shift ;;
    *)
      echo "usage: $0 quiet|holders|churn|start [seconds] path/to/ostrel..." >&2
      exit 2
      ;;
  esac
  export BUSY_TICKS_SPAN=60
  if [[ ${1:-} =~ ^[0-9]+$ ]]; then
    BUSY_TICKS_SPAN=$1
    shift
  fi
fi
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then export TMPDIR=/dev/shm; fi
here=$(realpath "$(dirname "$0")")
source "$here/../tests/e2e/lib.sh"
e2e_begin "$@"
case_name=$BUSY_TICKS_CASE
span=$BUSY_TICKS_SPAN
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done
command -v python3 >/dev/null || fail "needs python3"
write_amd_gpu

source "$here/dri-folder.sh"
lay_out_dri_folder
[ -d /dev/dri ] && echo "/dev/dri: present" || echo "/dev/dri: none"

background() {
  python3 "$here/busy-procs.py" "$@" >"$WORK/busy.out" &
  BACKGROUND_PIDS+=($!)
  wait_until 60 grep -q ready "$WORK/busy.out" || fail "the processes did not start"
}
case $case_name in
  holders) background hold 10 19000 ;;
  churn) background churn 100 50 ;;
  start)
    present=$(ls /proc | grep -c '^[0-9]')
    # At least 300 of them, as processes of the machine may be gone by then.
    background hold $((450 - present > 300 ? 450 - present : 300)) 50
    ;;
esac
echo "processes in /proc: $(ls /proc | grep -c '^[0-9]')"

# Starts program $2 as number $1, its lines read into $WORK/ticks$1 as
# "<wall time in s> <CPU time in ns>", the start's wall time first.
start_program() {
  local index=$1 program=$2
  rm -f "$WORK/pipe$index" "$WORK/pid$index" "$WORK/ticks$index"
  mkfifo "$WORK/pipe$index"
  mkdir -p "$WORK/config$index"
  (
    exec 3<"$WORK/pipe$index"
    until [ -s "$WORK/pid$index" ]; do sleep 0.01; done
    pid=$(<"$WORK/pid$index")
    while IFS= read -r _ <&3; do
      read -r ns _ <"/proc/$pid/schedstat"
      echo "$EPOCHREALTIME $ns"
    done
  ) >"$WORK/ticks$index" &
  BACKGROUND_PIDS+=($!)
  echo "$EPOCHREALTIME" >"$WORK/start$index"
  XDG_CONFIG_HOME=$WORK/config$index "$program" </dev/null >"$WORK/pipe$index" 2>"$WORK/err$index" &
  echo $! >"$WORK/pid$index"
  BACKGROUND_PIDS+=($!)
}
stop_program() {
  local pid
  pid=$(<"$WORK/pid$1")
  kill -TERM "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null || true
}
ticks() { wc -l <"$WORK/ticks$1"; }

# The first line's CPU time and delay, then the ticks' spread, from the lines
# in $WORK/ticks$1; $2 names the program.
report() {
  awk -v start="$(<"$WORK/start$1")" -v name="$2" '
    NR == 1 { first_ms = $2 / 1e6; delay_ms = ($1 - start) * 1000 }
    NR > 1 { tick[++n] = ($2 - last) / 1e6 }
    { last = $2 }
    END {
      for (i = 2; i <= n; ++i) {  # insertion sort
        v = tick[i]
        for (j = i - 1; j >= 1 && tick[j] > v; --j) tick[j + 1] = tick[j]
        tick[j + 1] = v
      }
      p99 = n ? tick[int(0.99 * (n - 1)) + 1] : 0
      median = n ? tick[int((n + 1) / 2)] : 0
      printf "%-12s first line %6.1f ms after start, %6.2f ms CPU; %4d ticks: median %.3f, p99 %.3f, worst %.3f ms CPU\n",
        name, delay_ms, first_ms, n, median, p99, (n ? tick[n] : 0)
    }' "$WORK/ticks$1"
}

if [ "$case_name" = start ]; then
  for round in $(seq 10); do
    for i in "${!programs[@]}"; do
      start_program "$i" "${programs[$i]}"
      wait_until 10 test -s "$WORK/ticks$i" || fail "no first line: $(cat "$WORK/err$i")"
      stop_program "$i"
      # The first line's delay and CPU time, in ms.
      awk -v start="$(<"$WORK/start$i")" 'NR == 1 { print ($1 - start) * 1000, $2 / 1e6 }' \
        "$WORK/ticks$i" >>"$WORK/starts$i"
    done
  done
  for i in "${!programs[@]}"; do
    sort -n "$WORK/starts$i" | awk -v name="ostrel #$((i + 1))" '
      { delay[NR] = $1; cpu[NR] = $2 }
      END { printf "%-12s first line after %.1f ms (median of %d starts; worst %.1f ms), %.2f ms CPU\n",
            name, delay[int((NR + 1) / 2)], NR, delay[NR], cpu[int((NR + 1) / 2)] }'
  done
  leave_dri_folder
  exit 0
fi

for i in "${!programs[@]}"; do start_program "$i" "${programs[$i]}"; done
sleep "$span"
for i in "${!programs[@]}"; do stop_program "$i"; done
for i in "${!programs[@]}"; do report "$i" "ostrel #$((i + 1))"; done
leave_dri_folder
