#!/bin/sh
# End-to-end test of the real program under a private Xvfb: the main window
# with a 30-host list (title, colours, the clock ticking, paging with Next and
# Prev compared row by row in screenshots, File > Exit), -t without a clock,
# -x with the usage window, -s with the search window alone, and -dw2 with the debug window and its dump file.
# Runs inside the network sandbox. Screenshots are kept in OUTPUT_FOLDER.
# Usage: main_window_e2e.sh TIKORA CLOSE_WINDOW OUTPUT_FOLDER
set -u
tikora=$1
close_window=$2
out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.png "$out"/*.log

xvfb_pid=""
app_pid=""
work=$(mktemp -d /tmp/tikora-e2e.XXXXXX)
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "main_window_e2e: $*"
  [ -f "$out/tikora.log" ] && sed 's/^/  tikora> /' "$out/tikora.log"
  exit 1
}

# A display number of our own: the first one whose server starts.
display=""
n=$(( 150 + $$ % 50 ))
for attempt in 1 2 3 4 5 6 7 8; do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for i in $(seq 1 50); do
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then display=":$n"; break; fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$display" ] && break
    kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=""
  fi
  n=$((n + 1))
done
[ -n "$display" ] || fail "no Xvfb display could be started"
export DISPLAY="$display"

cd "$work" || fail "no work folder"
for k in $(seq 0 29); do printf 'h%02d.test\n' "$k"; done >ntphosts.txt

# start ARGS...: runs tikora in the background.
start() {
  "$tikora" "$@" >"$out/tikora.log" 2>&1 &
  app_pid=$!
}
# window TITLE: the id of the visible window with exactly this title.
window() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
# finish WHAT: waits for the program to end and checks its exit code 0.
finish() {
  for i in $(seq 1 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$app_pid" 2>/dev/null && fail "$1: the program did not end"
  wait "$app_pid"
  status=$?
  app_pid=""
  [ "$status" = 0 ] || fail "$1: exit code $status, not 0"
}
shot() {
  import -window root "$out/$1.png" || fail "no screenshot $1"
}
# The colour of one pixel as #RRGGBB.
pixel() {
  convert "$out/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}
# crop SHOT NAME X Y WIDTH HEIGHT
crop() {
  convert "$out/$1.png" -crop "${5}x${6}+${3}+${4}" +repage "$work/$2.png"
}
# How many pixels of two crops differ.
differ() {
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | cut -d' ' -f1
}

# ---- The main window -----------------------------------------------------------
start
main=$(window Tikora)
[ -n "$main" ] || fail "no window titled Tikora"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
# The window is 100W wide and 28H high; everything else follows from W and H.
W=$((WIDTH / 100))
H=$((HEIGHT / 28))
RH=$((H + H / 3))
left=$X
shot main-first
# The client area starts below the menu bar: find the header's "DNS" cell.
header=$(convert "$out/main-first.png" -crop "1x$((Y + HEIGHT))+$((left + 11))+0" -depth 8 txt:- |
  grep -i '#A0A0FF' | head -n 1 | cut -d, -f2 | cut -d: -f1)
[ -n "$header" ] || fail "no header line in the screenshot"
top=$((header - 4 * H - 10))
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
click() {  # X Y
  xdotool mousemove "$1" "$2" click 1
  sleep 0.6
}
next_x=$((left + 10 * W + 10 + 3 * W))
prev_x=$((left + 10 + 3 * W))
button_y=$((top + 10 + RH / 2))

page_shot page0
click "$next_x" "$button_y"
page_shot page11
[ "$(differ page0-row11 page11-row0)" = 0 ] || fail "Next: row 0 does not show host 11"
[ "$(differ page0-row0 page11-row0)" != 0 ] || fail "Next: the page did not change"
click "$next_x" "$button_y"
page_shot page22
[ "$(differ page11-row11 page22-row0)" = 0 ] || fail "second Next: row 0 does not show host 22"
click "$next_x" "$button_y"
page_shot page24
[ "$(differ page22-row2 page24-row0)" = 0 ] || fail "third Next: row 0 does not show host 24"
click "$next_x" "$button_y"
page_shot page24-again
[ "$(differ page24-rows page24-again-rows)" = 0 ] || fail "Next at the end moved the page"
click "$prev_x" "$button_y"
page_shot page12
[ "$(differ page11-row1 page12-row0)" = 0 ] || fail "Prev: row 0 does not show host 12"
click "$prev_x" "$button_y"
page_shot page0-again
[ "$(differ page0-rows page0-again-rows)" = 0 ] || fail "second Prev: not back on the first page"

# File > Exit ends the program with 0.
xdotool key alt+f
sleep 0.3
xdotool key x
finish "File > Exit"

# ---- -t: no clock ------------------------------------------------------------------
start -t
main=$(window Tikora)
[ -n "$main" ] || fail "-t: no main window"
sleep 0.5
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
start -x
help=$(window Help)
[ -n "$help" ] || fail "-x: no usage window"
sleep 0.5
shot usage
[ -z "$(xdotool search --onlyvisible --name '^Tikora$' 2>/dev/null)" ] || fail "-x: a main window opened"
"$close_window" "$help" || fail "-x: cannot close the usage window"
finish "-x, close box"

# ---- -s: the search window alone (no search is started) ------------------------------
start -s 127.0.0.5 -dw2
search=$(window SearchServers)
[ -n "$search" ] || fail "-s: no search window"
sleep 0.5
shot search-only
[ -z "$(xdotool search --onlyvisible --name '^Tikora$' 2>/dev/null)" ] || fail "-s: a main window opened"
[ -z "$(xdotool search --onlyvisible --name '^Debugwin$' 2>/dev/null)" ] || fail "-s: a debug window opened"
"$close_window" "$search" || fail "-s: cannot close the search window"
finish "-s, close box"

# ---- -dw2: the debug window and its dump file ------------------------------------------
printf '1: an earlier run\n' >debugwin-out.txt
start -dw2
debug=$(window Debugwin)
[ -n "$debug" ] || fail "-dw2: no debug window"
[ -n "$(window Tikora)" ] || fail "-dw2: no main window"
sleep 0.5
shot debug
printf '1: an earlier run\n1: debug lev = 2\n' | cmp -s - debugwin-out.txt ||
  fail "-dw2: debugwin-out.txt holds: $(cat debugwin-out.txt)"
# Closing the debug window ends the program's loop.
"$close_window" "$debug" || fail "-dw2: cannot close the debug window"
finish "-dw2, debug window closed"

echo "main_window_e2e: ok"
