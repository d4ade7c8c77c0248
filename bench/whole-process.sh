#!/usr/bin/env bash
# What the real ostrel costs as a whole process over a span of its run:
# the CPU time per hour, the peak resident memory and the wake-ups per tick.
#
#   bench/whole-process.sh [path/to/ostrel [span-seconds]]    (defaults: build/ostrel, 30)
#
# The program runs as a bar program runs it: standard input /dev/null and
# standard output a pipe (line output, one line per tick), in a private mount
# namespace where a fixture GPU stands in for /sys/class/drm (the end-to-end
# tests' set-up, tests/e2e/lib.sh) and a folder for /dev/dri
# (bench/dri-folder.sh), with "Settings=500" in its preferences.
#
# The interval: a saved 500 ms shows in the slider, but the timer keeps its
# design period of 2000 ms until the slider is moved, and line output has no
# slider to move (the terminal has, but then standard output is no pipe). So
# the run ticks every 2000 ms, and the figure for 500 ms is scaled from the
# cost of one tick: the process sleeps between ticks (the wake-ups per tick
# show it), so its CPU time is the ticks' and grows with their number.
#
# Two runs: the first undisturbed, read through /proc/<pid>/schedstat (CPU
# time in ns; /proc/<pid>/stat's utime+stime, in 10 ms clock ticks, is shown
# beside it), /proc/<pid>/status (context switches) and /usr/bin/time -v
# (peak RSS); the second under strace -f, which counts the system calls
# between the first and the last line of the span: every poll that returns is
# a wake-up.
# The fixture (and the preferences folder) on tmpfs when there is one, as
# sysfs is served from memory too: a disk file system adds its own costs
# (access times) to every read.
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then export TMPDIR=/dev/shm; fi
source "$(dirname "$0")/../tests/e2e/lib.sh"
program_arg=${1:-build/ostrel}
span=${2:-30}
e2e_begin "$program_arg" "$span"

for tool in /usr/bin/time strace; do
  command -v "$tool" >/dev/null || fail "needs $tool (Debian packages time, strace)"
done

write_amd_gpu
source "$(dirname "$0")/dri-folder.sh"
lay_out_dri_folder
echo "Settings=500" >"$PREF"

lines() { wc -l <"$WORK/out"; }
has_lines() { [ "$(lines)" -ge "$1" ]; }
cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
# utime + stime in clock ticks; the name in field 2 holds no blanks here.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { awk -v key="$2" '$1 == key":" {print $2}' "/proc/$1/status"; }
now_ns() { date +%s%N; }

# Starts `$@ ostrel` writing into a pipe read into $WORK/out; sets WRAPPER
# (the pid of what runs the program) and PROGRAM (the program's pid).
start_piped() {
  rm -f "$WORK/out" "$WORK/pipe"
  mkfifo "$WORK/pipe"
  : >"$WORK/out"
  cat "$WORK/pipe" >"$WORK/out" &
  BACKGROUND_PIDS+=($!)
  "$@" "$OSTREL" </dev/null >"$WORK/pipe" 2>"$WORK/err" &
  WRAPPER=$!
  BACKGROUND_PIDS+=("$WRAPPER")
  find_program() { PROGRAM=$(pgrep -P "$WRAPPER" -x ostrel); }
  wait_until 10 find_program || fail "the program did not start"
  # Past the start-up: the first reading is out.
  wait_until 10 has_lines 1 || fail "no first line: $(cat "$WORK/err")"
}

# Ends the program as a bar program does and checks it ended well.
stop_piped() {
  kill -TERM "$PROGRAM"
  local status=0
  wait "$WRAPPER" || status=$?
  [ "$status" = 0 ] || fail "exit status $status: $(cat "$WORK/err")"
  pref_holds "Settings=500" || fail "preferences file holds '$(cat "$PREF")'"
}

# --- run 1: CPU time, peak RSS, context switches ---
start_piped /usr/bin/time -v -o "$WORK/time"
# Lines written, CPU time (ns and clock ticks), context switches and the time.
snapshot() {
  echo "$(lines) $(cpu_ns "$PROGRAM") $(cpu_ticks "$PROGRAM")" \
    "$(switches "$PROGRAM" voluntary_ctxt_switches)" \
    "$(switches "$PROGRAM" nonvoluntary_ctxt_switches) $(now_ns)"
}
read -r line0 ns0 ticks0 vol0 invol0 t0 < <(snapshot)
sleep "$span"
read -r line1 ns1 ticks1 vol1 invol1 t1 < <(snapshot)
threads=$(ls "/proc/$PROGRAM/task" | wc -l)
stop_piped
grep -qF "$TITLE" "$WORK/out" || fail "the lines are not the fixture's title: $(head -n 1 "$WORK/out")"
peak_kb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$WORK/time")

ticks=$((line1 - line0))
[ "$ticks" -gt 0 ] || fail "no tick in $span s"
clk_tck=$(getconf CLK_TCK)

# --- run 2: system calls under strace ---
start_piped strace -f -qq -ttt -o "$WORK/trace"
sleep "$span"
stop_piped
# Between the first and the last title written during the span: a tick is
# everything after one write of a line up to and including the next.
awk '
  / write\(1, "Load / { writes++; if (writes > 1) { ticks++; calls += pending; polls += pendingPolls }
                        pending = 0; pendingPolls = 0; next }
  writes == 0 { next }
  / poll\(/ && !/unfinished/ { pendingPolls++ }
  / = / { pending++ }
  END { printf "%d %d %d\n", ticks, polls, calls }
' "$WORK/trace" >"$WORK/trace.sum"
read -r strace_ticks strace_wakeups strace_calls <"$WORK/trace.sum"
# Which calls a tick makes, most frequent first, over the same ticks.
breakdown=$(awk -v ticks="$strace_ticks" '
  / write\(1, "Load / {
    if (writes++ > 0) for (name in pending) count[name] += pending[name]
    delete pending
  }
  writes == 0 || !/ = / { next }
  { name = $3; sub(/\(.*/, "", name); pending[name]++ }
  END { for (name in count) printf "%.1f %s\n", count[name] / ticks, name }
' "$WORK/trace" | sort -rn | head -n 6 | awk '{printf "%s%s %s", (NR > 1 ? ", " : ""), $2, $1}')
[ "$strace_ticks" -gt 0 ] || fail "strace saw no tick"

awk -v ns=$((ns1 - ns0)) -v cputicks=$((ticks1 - ticks0)) -v hz="$clk_tck" \
  -v wall=$((t1 - t0)) -v ticks="$ticks" -v vol=$((vol1 - vol0)) -v invol=$((invol1 - invol0)) \
  -v peak="$peak_kb" -v threads="$threads" -v sticks="$strace_ticks" -v swake="$strace_wakeups" \
  -v scalls="$strace_calls" -v breakdown="$breakdown" 'BEGIN {
  period = wall / ticks / 1e6
  per_tick = ns / ticks
  printf "span              %.1f s, %d ticks (one every %.0f ms), %d thread(s)\n", wall / 1e9, ticks, period, threads
  printf "CPU time          %.3f ms in the span (schedstat); %d clock ticks of 1/%d s (stat)\n", ns / 1e6, cputicks, hz
  printf "CPU per tick      %.1f us\n", per_tick / 1e3
  printf "CPU per hour      %.1f ms at the measured period (%.2f%% of one core)\n", ns / wall * 3600e3, ns / wall * 100
  printf "CPU per hour      %.1f ms at 500 ms (7200 ticks, scaled from the tick)\n", per_tick * 7200 / 1e6
  printf "peak RSS          %d kB (/usr/bin/time -v)\n", peak
  printf "wake-ups per tick %.2f (voluntary context switches, %d in %d ticks; %d involuntary)\n", vol / ticks, vol, ticks, invol
  printf "wake-ups per tick %.2f (polls returned under strace, %d in %d ticks)\n", swake / sticks, swake, sticks
  printf "syscalls per tick %.1f (strace): %s\n", scalls / sticks, breakdown
}'
leave_dri_folder
