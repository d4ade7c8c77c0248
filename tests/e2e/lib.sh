# Shared by the end-to-end tests of the real ostrel binary. Each test runs in
# a private mount namespace in which a fixture tree written by the test stands
# in for /sys/class/drm, with its preferences in a temporary folder, and
# leaves no tmux server or process behind.
#
# A test script sources this file and calls e2e_begin "$@" first.

set -euo pipefail

readonly E2E_SKIP=77
readonly TITLE='Load 37%   Dec N Enc N  GPU/VRAM 1340/875MHz  61C  VRAM used 2147MB 1450RPM'
readonly MAXIMA='Max Temp: 61  Max CLK: 1340'
readonly NO_GPU_MESSAGE=$'Can\u00b4t get the AMD PerformanceStatistics for that specific AMD GPU.'
readonly PREF_NAME='Save State with Preferences File.pref'

export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset TMUX  # the tests' own tmux servers, also when run from inside tmux

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the calling script again inside a private mount namespace: as root
# with `unshare -m`, otherwise in a user namespace with `unshare -rm`. Skips
# the test when neither can be had.
e2e_enter_namespace() {
  [ -n "${OSTREL_E2E_IN_NAMESPACE:-}" ] && return 0
  local flags=-m
  [ "$(id -u)" -eq 0 ] || flags=-rm
  if ! unshare "$flags" true 2>/dev/null; then
    echo "SKIP: cannot make a mount namespace with unshare $flags"
    exit "$E2E_SKIP"
  fi
  OSTREL_E2E_IN_NAMESPACE=1 exec unshare "$flags" --propagation private bash "$0" "$@"
}

# $1: the ostrel binary. Sets OSTREL, WORK (a temporary folder), FIXTURE
# (what /sys/class/drm shows), PREF (the preferences file) and the clean-up.
e2e_begin() {
  [ $# -ge 1 ] || fail "usage: $0 path/to/ostrel"
  e2e_enter_namespace "$@"
  OSTREL=$(realpath "$1")
  [ -x "$OSTREL" ] || fail "no program at $1"
  WORK=$(mktemp -d)
  FIXTURE=$WORK/drm
  mkdir -p "$FIXTURE" "$WORK/config"
  export XDG_CONFIG_HOME=$WORK/config
  PREF=$XDG_CONFIG_HOME/$PREF_NAME
  TMUX_SOCKET=
  BACKGROUND_PIDS=()
  trap e2e_end EXIT
  if [ -d /sys/class/drm ]; then
    mount --bind "$FIXTURE" /sys/class/drm
  else
    # A machine without graphics has no drm class to cover: lay one out.
    mount -t tmpfs ostrel-e2e /sys/class
    mkdir /sys/class/drm
    mount --bind "$FIXTURE" /sys/class/drm
  fi
}

e2e_end() {
  local status=$?
  if [ -n "$TMUX_SOCKET" ]; then tmux -S "$TMUX_SOCKET" kill-server 2>/dev/null || true; fi
  local pid
  for pid in "${BACKGROUND_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${BACKGROUND_PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  umount /sys/class/drm 2>/dev/null || true
  rm -rf "$WORK"
  exit "$status"
}

# An AMD GPU as the amdgpu driver shows it: card0 at PCI address
# 0000:ee:00.0 with its load, video memory and hwmon sensors.
write_amd_gpu() {
  local device=$FIXTURE/card0/device
  local hwmon=$device/hwmon/hwmon0
  mkdir -p "$hwmon"
  echo 0x1002 >"$device/vendor"
  printf 'DRIVER=amdgpu\nPCI_CLASS=30000\nPCI_ID=1002:73BF\nPCI_SLOT_NAME=0000:ee:00.0\n' \
    >"$device/uevent"
  echo 37 >"$device/gpu_busy_percent"
  echo 2147483648 >"$device/mem_info_vram_used"
  echo amdgpu >"$hwmon/name"
  echo 1340000000 >"$hwmon/freq1_input"
  echo sclk >"$hwmon/freq1_label"
  echo 875000000 >"$hwmon/freq2_input"
  echo mclk >"$hwmon/freq2_label"
  echo 61000 >"$hwmon/temp1_input"
  echo edge >"$hwmon/temp1_label"
  echo 1450 >"$hwmon/fan1_input"
}

# Replaces a fixture file at once, so the program never reads it half-written.
# $1: path below the fixture, $2: the new content.
set_fixture() {
  echo "$2" >"$WORK/next-value"
  mv "$WORK/next-value" "$FIXTURE/$1"
}

# Waits until the command succeeds; $1 seconds at most.
wait_until() {
  local seconds=$1
  shift
  local tries=$((seconds * 20))
  until "$@"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || return 1
    sleep 0.05
  done
}

pref_holds() { [ -f "$PREF" ] && [ "$(cat "$PREF")" = "$1" ]; }

# Starts the program under tmux with the interval 3000 saved, opens its menu
# to show it, then takes the file away: only a save on the way out brings it
# back, which expect_interval_saved checks.
start_with_saved_interval() {
  echo "Settings=3000" >"$PREF"
  tmux_start
  wait_for_screen "$TITLE"
  keys Enter
  wait_for_screen "3000 mS"
  rm "$PREF"
}
expect_interval_saved() {
  pref_holds "Settings=3000" || fail "preferences file holds '$(cat "$PREF" 2>/dev/null)'"
}

# --- the program in a terminal, under tmux ---

# Starts the program in a 100 by 30 terminal. The pane's shell records the
# terminal settings before and after the run and the exit status (128 plus
# the signal's number when a signal ended it; no core file is left). Skips
# the test where there is no tmux.
tmux_start() {
  if ! command -v tmux >/dev/null; then
    echo "SKIP: tmux is not installed"
    exit "$E2E_SKIP"
  fi
  TMUX_SOCKET=$WORK/tmux.sock
  printf 'set -g default-terminal screen\n' >"$WORK/tmux.conf"
  # The pane lingers a while after the run for the test to look at it, and
  # then ends by itself, and with it the tmux server.
  # As an interactive shell, the pane's shell outlives Ctrl-C and Ctrl-\,
  # which reach every process in the terminal's foreground group.
  cat >"$WORK/pane.sh" <<PANE
trap : INT QUIT
ulimit -c 0
stty -g >"$WORK/stty.before"
"$OSTREL"
echo \$? >"$WORK/status.tmp"
stty -g >"$WORK/stty.after"
mv "$WORK/status.tmp" "$WORK/status"
sleep 30
PANE
  tmux -S "$TMUX_SOCKET" -f "$WORK/tmux.conf" new-session -d -x 100 -y 30 -s e2e \
    "sh '$WORK/pane.sh'"
}

tmux_cmd() { tmux -S "$TMUX_SOCKET" "$@"; }
screen_text() { tmux_cmd capture-pane -p -t e2e; }
# The screen is taken whole before it is searched: a reader that stops early
# would make capture-pane fail under pipefail.
screen_shows() {
  local text
  text=$(screen_text)
  grep -qF -- "$1" <<<"$text"
}
keys() { tmux_cmd send-keys -t e2e "$@"; }

wait_for_screen() {
  wait_until "${2:-10}" screen_shows "$1" || {
    screen_text >&2
    fail "the screen does not show '$1'"
  }
}

# The top line without the blanks before the status item.
top_line() {
  local text
  text=$(screen_text)
  text=${text%%$'\n'*}
  echo "${text#"${text%%[! ]*}"}"
}

program_pid() {
  local shell
  shell=$(tmux_cmd display-message -p -t e2e '#{pane_pid}')
  pgrep -P "$shell" -x ostrel
}

# A tmux mode flag of the pane, such as mouse_button_flag or alternate_on.
pane_flag() { tmux_cmd display-message -p -t e2e "#{$1}"; }

# Attaches a client to the session on a 100 by 30 pseudo-terminal of its own,
# as the user's terminal. What client_send writes reaches tmux as that
# terminal's input, mouse reports included (SGR form: `\033[<0;X;YM` press,
# `\033[<32;X;YM` move with the button down, `\033[<0;X;Ym` release, X and Y
# from 1), and tmux passes on to the program only what its mouse mode asks for.
tmux_attach() {
  if ! command -v script >/dev/null; then
    echo "SKIP: no script command to give a client a terminal"
    exit "$E2E_SKIP"
  fi
  mkfifo "$WORK/client.in"
  script -qfec "stty rows 30 cols 100; exec tmux -S '$TMUX_SOCKET' attach -t e2e" /dev/null \
    <"$WORK/client.in" >/dev/null 2>&1 &
  BACKGROUND_PIDS+=($!)
  exec {CLIENT_FD}>"$WORK/client.in"
  client_attached() { [ -n "$(tmux_cmd list-clients -t e2e)" ]; }
  wait_until 5 client_attached || fail "no client attached"
}
client_send() { printf '%b' "$1" >&"$CLIENT_FD"; }

# Waits for the program to end and echoes its exit status.
wait_for_exit() {
  wait_until "${1:-10}" test -f "$WORK/status" || fail "the program did not end"
  cat "$WORK/status"
}

# The terminal is as the program found it: same settings, main screen, no
# mouse reporting, cursor shown, cursor keys in normal mode.
# tmux reads the program's last bytes on its own time, so the modes are
# waited for rather than taken at once.
expect_terminal_restored() {
  cmp -s "$WORK/stty.before" "$WORK/stty.after" || fail "terminal settings changed"
  terminal_modes() {
    tmux_cmd display-message -p -t e2e \
      '#{alternate_on} #{mouse_any_flag} #{cursor_flag} #{keypad_cursor_flag}'
  }
  modes_restored() { [ "$(terminal_modes)" = "0 0 1 0" ]; }
  wait_until 5 modes_restored || fail "terminal left in another mode: $(terminal_modes)"
}
