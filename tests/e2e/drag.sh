#!/usr/bin/env bash
# Dragging the slider's knob in a terminal: the program asks the terminal for
# moves with the button down, so tmux passes them on, and the label follows
# the mouse before the button comes up. The mode is gone once it ends.
source "$(dirname "$0")/lib.sh"
e2e_begin "$@"

write_amd_gpu
tmux_start
wait_for_screen "$TITLE"
[ "$(pane_flag mouse_button_flag)" = 1 ] || fail "no button-event mouse tracking while running"

tmux_attach
keys Enter
wait_for_screen "1000 mS"

# Where the knob stands: row and column from 1, as mouse reports count.
knob_row=0 knob_column=0
find_knob() {
  local row=0 line
  while IFS= read -r line; do
    row=$((row + 1))
    if [[ $line == *" mS"* && $line == *█* ]]; then
      local before=${line%%█*}
      knob_row=$row knob_column=$((${#before} + 1))
      return 0
    fi
  done < <(screen_text)
  return 1
}
wait_until 5 find_knob || fail "no knob on the screen: $(screen_text)"

label() {
  local text
  text=$(screen_text)
  grep -oE '[0-9]+ mS' <<<"$text"
}
label_is_not() { [ "$(label)" != "$1" ]; }

client_send "\033[<0;${knob_column};${knob_row}M"
wait_until 5 label_is_not "" || fail "no label after the press"
pressed=$(label)
client_send "\033[<32;$((knob_column + 3));${knob_row}M"
wait_until 5 label_is_not "$pressed" || fail "the label stays at '$pressed' while dragging"
dragged=$(label)
# Off the slider's row the drag still follows the mouse across.
client_send "\033[<32;$((knob_column + 6));$((knob_row + 1))M"
wait_until 5 label_is_not "$dragged" || fail "the label stays at '$dragged' while dragging"
moved=$(label)
[ "${moved% mS}" -gt "${dragged% mS}" ] && [ "${dragged% mS}" -gt "${pressed% mS}" ] ||
  fail "labels $pressed, $dragged, $moved do not follow the mouse to the right"
client_send "\033[<0;$((knob_column + 6));$((knob_row + 1))m"
wait_until 5 pref_holds "Settings=${moved% mS}" || fail "preferences hold '$(cat "$PREF")'"

keys Escape
keys Enter Down Down Enter
status=$(wait_for_exit)
[ "$status" = 0 ] || fail "exit status $status"
expect_terminal_restored
[ "$(pane_flag mouse_button_flag)" = 0 ] || fail "button-event mouse tracking left on"
echo "PASS"
