#!/usr/bin/env bash
# What ostrel costs per tick on a quiet machine against conky printing the
# same readout from the same files at the same interval, side by side.
#
#   bench/against-conky.sh [-r rounds] [-s seconds] [-w warm-up-lines] path/to/ostrel [other/ostrel...]
#   (defaults: 6 rounds of 20 s, after 5 lines)
#
# Everything runs at once in a private mount namespace where a fixture GPU
# stands in for /sys/class/drm (tests/e2e/lib.sh) and a folder for /dev/dri
# (bench/dri-folder.sh; OSTREL_BENCH_NO_DRI=1 leaves it out), writing its lines into
# files: each ostrel given (a second one, say the build of another commit,
# is measured beside the first), the first one again with an empty /proc
# (so without its search for the programs that use the GPU), and conky in
# console mode. Conky reads the same six value files with its `cat` object,
# which opens and reads a file at each update as ostrel does, so neither is
# charged for starting other programs; it cannot convert units, so it prints
# the raw numbers, and it leaves out the video engines' flags, which it has
# no way to find. Both run every 2 s: ostrel's timer keeps its period of
# 2000 ms until the slider moves, and line output has no slider.
#
# A round takes each process's CPU time (/proc/PID/schedstat, ns) and its
# number of lines before and after the span; CPU per tick is their quotient,
# and the ratio to conky is taken within the round. The rounds' median and
# their range are printed. Skips (77) where conky is missing (Debian package
# conky-cli) or no mount namespace can be made; not part of the test suite.
# The options travel in the environment, as the script runs itself again
# inside the namespace with the programs' paths only.
while getopts "r:s:w:" option; do
  case $option in
    r) export CONKY_BENCH_ROUNDS=$OPTARG ;;
    s) export CONKY_BENCH_SPAN=$OPTARG ;;
    w) export CONKY_BENCH_WARM_UP=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
rounds=${CONKY_BENCH_ROUNDS:-6}
span=${CONKY_BENCH_SPAN:-20}
warm_up=${CONKY_BENCH_WARM_UP:-5}
if ! command -v conky >/dev/null; then
  echo "SKIP: needs conky (Debian package conky-cli)"
  exit 77
fi
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then export TMPDIR=/dev/shm; fi
source "$(dirname "$0")/../tests/e2e/lib.sh"
e2e_begin "$@"
programs=()
for program in "$@"; do programs+=("$(realpath "$program")"); done

write_amd_gpu
source "$(dirname "$0")/dri-folder.sh"
lay_out_dri_folder
device=/sys/class/drm/card0/device
hwmon=$device/hwmon/hwmon0
cat >"$WORK/conky.conf" <<CONF
conky.config = {
  out_to_console = true, out_to_x = false, out_to_ncurses = false, out_to_stderr = false,
  background = false, update_interval = 2, total_run_times = 0, use_spacer = 'none',
  extra_newline = false,
}
conky.text = [[Load \${cat $device/gpu_busy_percent}%   Dec N Enc N  GPU/VRAM \${cat $hwmon/freq1_input}/\${cat $hwmon/freq2_input}MHz  \${cat $hwmon/temp1_input}C  VRAM used \${cat $device/mem_info_vram_used}MB \${cat $hwmon/fan1_input}RPM]]
CONF

names=()
pids=()
# $1: name; the rest: the command, whose output goes to a file of its own.
start() {
  local name=$1 index=${#names[@]}
  shift
  mkdir -p "$WORK/config$index"
  XDG_CONFIG_HOME=$WORK/config$index "$@" </dev/null >"$WORK/out$index" 2>"$WORK/err$index" &
  names+=("$name")
  pids+=($!)
  BACKGROUND_PIDS+=($!)
}
for i in "${!programs[@]}"; do start "ostrel #$((i + 1))" "${programs[$i]}"; done
start "ostrel #1, empty /proc" unshare -m --propagation private \
  sh -c 'mount -t tmpfs empty /proc && exec "$0"' "${programs[0]}"
start conky conky -c "$WORK/conky.conf"
conky_index=$((${#names[@]} - 1))

lines() { wc -l <"$WORK/out$1"; }
warmed_up() {
  local i
  for i in "${!pids[@]}"; do [ "$(lines "$i")" -ge "$warm_up" ] || return 1; done
}
wait_until $((warm_up * 2 + 20)) warmed_up || {
  for i in "${!pids[@]}"; do echo "${names[$i]}: $(head -c 300 "$WORK/err$i")" >&2; done
  fail "not every program wrote $warm_up lines"
}
grep -qF "$TITLE" "$WORK/out0" || fail "ostrel does not read the fixture: $(head -n 1 "$WORK/out0")"
echo "conky prints: $(tail -n 1 "$WORK/out$conky_index")"

cpu_ns() { cut -d' ' -f1 "/proc/$1/schedstat"; }
sample() {
  local i
  for i in "${!pids[@]}"; do echo "$i $(cpu_ns "${pids[$i]}") $(lines "$i")"; done
}
for round in $(seq "$rounds"); do
  sample >"$WORK/before"
  sleep "$span"
  sample >"$WORK/after"
  join "$WORK/before" "$WORK/after" | awk -v round="$round" '
    { us[$1] = ($4 - $2) / ($5 - $3) / 1000 }
    END { for (i in us) printf "%d %d %.1f\n", round, i, us[i] }' >>"$WORK/rounds"
done

awk -v conky="$conky_index" -v n="${#names[@]}" -v names="$(printf '%s\n' "${names[@]}")" '
  BEGIN { split(names, name, "\n") }
  { us[$1, $2] = $3; if ($1 > rounds) rounds = $1 }
  function median(values, count,   sorted, k, j, v) {
    for (k = 1; k <= count; ++k) {
      v = values[k]
      for (j = k - 1; j >= 1 && sorted[j] > v; --j) sorted[j + 1] = sorted[j]
      sorted[j + 1] = v
    }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  END {
    printf "%-26s %-24s %s\n", "CPU per tick, " rounds " rounds", "median (range), us", "ratio to conky, median (range)"
    for (i = 0; i < n; ++i) {
      lo = hi = ""; rlo = rhi = ""
      for (r = 1; r <= rounds; ++r) {
        t[r] = us[r, i]; q[r] = us[r, i] / us[r, conky]
        if (lo == "" || t[r] < lo) lo = t[r]; if (hi == "" || t[r] > hi) hi = t[r]
        if (rlo == "" || q[r] < rlo) rlo = q[r]; if (rhi == "" || q[r] > rhi) rhi = q[r]
      }
      printf "%-26s %6.1f (%.1f to %.1f)   ", name[i + 1], median(t, rounds), lo, hi
      if (i == conky) printf "1\n"; else printf "%.2f (%.2f to %.2f)\n", median(q, rounds), rlo, rhi
    }
  }' "$WORK/rounds"
leave_dri_folder
