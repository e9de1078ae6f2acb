#!/bin/sh
# End-to-end test of the real program under a private Xvfb: the main window
# with a 30-host list (title, colours, the clock ticking, paging with Next and
# Prev compared row by row in screenshots, File > Exit), -t without a clock,
# -x with the usage window, --help with the usage window and the same lines on
# standard error, -s with the search window alone, -dw2 with the debug window
# and its dump file, and the main window closed while an Explain window is
# open (the program ends only with the Explain window). Every window carries
# the class name tikora in WM_CLASS. Runs inside the network sandbox.
# Screenshots are kept in OUTPUT_FOLDER.
# Usage: main_window_e2e.sh TIKORA CLOSE_WINDOW OUTPUT_FOLDER
set -u
tikora=$1
close_window=$2
. "$(dirname "$0")/../../sandbox/lib.sh"
require_sandbox main_window_e2e
use_output "$3"

work=$(mktemp -d /tmp/tikora-e2e.XXXXXX)
cleanup_on_exit "$work" app_pid xvfb_pid
crops=$work
app_log=$out/tikora.log
click_pause=0.6
fail() {
  echo "main_window_e2e: $*"
  show_file tikora "$app_log"
  exit 1
}

# wm_class WINDOW WHAT: fails unless the window's WM_CLASS names tikora.
wm_class() {
  xprop -id "$1" WM_CLASS | grep -q '"tikora"' ||
    fail "$2: WM_CLASS is $(xprop -id "$1" WM_CLASS)"
}

start_xvfb 150 1024x768 "$out/xvfb.log"
cd "$work" || fail "no work folder"
for k in $(seq 0 29); do printf 'h%02d.test\n' "$k"; done >ntphosts.txt

# ---- The main window -----------------------------------------------------------
start_app "$tikora"
need_window main Tikora "no window titled Tikora"
wm_class "$main" "main window"
main_layout "$main" main-first
left=$client_left
top=$client_top
echo "main_window_e2e: W=$W H=$H client at ($left, $top)"
row_y() { echo $((top + 4 * H + 10 + ($1 + 1) * RH)); }

# Colours where the layout puts them.
c=$(pixel main-first $((left + 56 * W + W / 2 + 10 - 2)) $((top + 11)))
[ "$c" = "#64FFC8" ] || fail "pending adjustment shows $c, not (100,255,200)"
c=$(pixel main-first $((left + 24 * W + 11 + W)) $(($(row_y 0) + RH / 2)))
[ "$c" = "#5D5D5E" ] || fail "send cell of row 0 shows $c, not dark grey (93,93,94)"
c=$(pixel main-first $((left + 28 * W + 11 + 17 * W - 2)) $(($(row_y 0) + RH / 2)))
[ "$c" = "#646496" ] || fail "address cell of row 0 shows $c, not (100,100,150)"

# The clock ticks: its region changes within a second and a bit.
clock_x=$((left + 68 * W + 2 * (W / 2) + 10))
clock_w=$((2 * (8 * W + W / 2) + W / 3))
crop main-first clock-a "$clock_x" "$((top + 10))" "$clock_w" "$H"
sleep 1.2
shot main-later
crop main-later clock-b "$clock_x" "$((top + 10))" "$clock_w" "$H"
[ "$(differ clock-a clock-b)" != 0 ] || fail "the clock did not change in 1.2 s"

# Paging: the row that should show the same host on both pages is the same
# picture.
rows_w=$((90 * W))
page_shot() {  # NAME: screenshot and crops of rows 0, 1, 2 and 11 and all rows
  shot "$1"
  for r in 0 1 2 11; do crop "$1" "$1-row$r" "$left" "$(row_y "$r")" "$rows_w" "$RH"; done
  crop "$1" "$1-rows" "$left" "$(row_y 0)" "$rows_w" $((12 * RH))
}
# page BUTTON_X NAME SAME_A SAME_B WHY: a click on Next or Prev, the page
# shot as NAME, and the crops SAME_A and SAME_B must be alike.
next_x=$((10 * W + 10 + 3 * W))
prev_x=$((10 + 3 * W))
page() {
  click_client "$1" $((10 + RH / 2))
  page_shot "$2"
  [ "$(differ "$3" "$4")" = 0 ] || fail "$5"
}

page_shot page0
page "$next_x" page11 page0-row11 page11-row0 "Next: row 0 does not show host 11"
[ "$(differ page0-row0 page11-row0)" != 0 ] || fail "Next: the page did not change"
page "$next_x" page22 page11-row11 page22-row0 "second Next: row 0 does not show host 22"
page "$next_x" page24 page22-row2 page24-row0 "third Next: row 0 does not show host 24"
page "$next_x" page24-again page24-rows page24-again-rows "Next at the end moved the page"
page "$prev_x" page12 page11-row1 page12-row0 "Prev: row 0 does not show host 12"
page "$prev_x" page0-again page0-rows page0-again-rows "second Prev: not back on the first page"

# File > Exit ends the program with 0.
menu f x
finish "File > Exit"

# ---- -t: no clock ------------------------------------------------------------------
start_app "$tikora" -t
need_window main Tikora "-t: no main window"
shot notimer-a
sleep 1.2
shot notimer-b
crop notimer-a clock-c "$clock_x" "$((top + 10))" "$clock_w" "$H"
crop notimer-b clock-d "$clock_x" "$((top + 10))" "$clock_w" "$H"
[ "$(differ clock-c clock-d)" = 0 ] || fail "-t: the clock region changed"
c=$(pixel notimer-a $((clock_x + 1)) $((top + 11)))
[ "$c" != "#64FFC8" ] || fail "-t: a clock is drawn"
"$close_window" "$main" || fail "-t: cannot close the main window"
finish "-t, close box"

# ---- -x: the usage window ------------------------------------------------------------
start_app "$tikora" -x
need_window help Help "-x: no usage window"
wm_class "$help" "usage window"
shot usage
window_gone Tikora || fail "-x: a main window opened"
"$close_window" "$help" || fail "-x: cannot close the usage window"
finish "-x, close box"

# ---- --help: the usage window, and the same lines on standard error ----------------
"$tikora" --help >/dev/null 2>"$work/usage.err" &
app_pid=$!
need_window help Help "--help: no usage window"
printf '%s\n' 'usage:' '       -s  search window' '        0.0.0.0    search window with IPV4' |
  cmp -s - "$work/usage.err" || fail "--help: standard error holds: $(cat "$work/usage.err")"
"$close_window" "$help" || fail "--help: cannot close the usage window"
finish "--help, close box"

# ---- -s: the search window alone (no search is started) ------------------------------
start_app "$tikora" -s 127.0.0.5 -dw2
need_window search SearchServers "-s: no search window"
wm_class "$search" "search window"
shot search-only
window_gone Tikora || fail "-s: a main window opened"
window_gone Debugwin || fail "-s: a debug window opened"
"$close_window" "$search" || fail "-s: cannot close the search window"
finish "-s, close box"

# ---- -dw2: the debug window and its dump file ------------------------------------------
printf '1: an earlier run\n' >debugwin-out.txt
start_app "$tikora" -dw2
need_window debug Debugwin "-dw2: no debug window"
need_window main Tikora "-dw2: no main window"
wm_class "$debug" "debug window"
shot debug
printf '1: an earlier run\n1: debug lev = 2\n' | cmp -s - debugwin-out.txt ||
  fail "-dw2: debugwin-out.txt holds: $(cat debugwin-out.txt)"
# Closing the debug window ends the program's loop.
"$close_window" "$debug" || fail "-dw2: cannot close the debug window"
finish "-dw2, debug window closed"

# ---- The main window closed while an Explain window is open ------------------------------
# The program runs on until the Explain window is closed as well.
start_app "$tikora" -t
need_window main Tikora "no main window for Help"
geometry "$main"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 10))
menu h h
need_window explain Explain "Help > Help... opened no Explain window"
wm_class "$explain" "Explain window"
"$close_window" "$main" || fail "cannot close the main window"
poll 30 window_gone Tikora || fail "the main window did not close"
sleep 1
shot explain-alone
ended "$app_pid" && fail "the program ended with the main window while its Explain window was open"
[ -n "$(shown_window Explain)" ] || fail "the Explain window went away with the main window"
"$close_window" "$explain" || fail "cannot close the Explain window"
finish "Explain window closed after the main window"

echo "main_window_e2e: ok"
