#!/bin/sh
# End-to-end test of the search window of the real program under a private
# Xvfb, inside the network sandbox with chronyd answering on all of
# 127.0.0.0/8: `tikora -s 127.0.0.1`, Start(UP), Stop, then the log file and a
# screenshot; then a second run closed mid-search; then log names typed into
# the save dialog (a new file, and one in a folder that does not exist); then
# the main window's address cell, which opens a search process at that row's
# address.
# Screenshots are kept in OUTPUT_FOLDER.
# Usage: search_e2e.sh TIKORA CLOSE_WINDOW OUTPUT_FOLDER
set -u
tikora=$1
close_window=$2
. "$(dirname "$0")/../../sandbox/lib.sh"
require_sandbox search_e2e
use_output "$3"

work=$(mktemp -d /tmp/tikora-search-e2e.XXXXXX)
cleanup_on_exit "$work" app_pid chronyd_pid xvfb_pid
app_log=$out/tikora.log
fail() {
  echo "search_e2e: $*"
  show_file tikora "$app_log"
  exit 1
}

start_chronyd "$work/chrony" "$out/chronyd.log"
start_xvfb 200 1024x768 "$out/xvfb.log"
cd "$work" || fail "no work folder"

lines() {
  if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}
# has_lines FILE COUNT: true once the log holds COUNT lines.
has_lines() {
  [ "$(lines "$1")" -ge "$2" ]
}
# check_log FILE: every line is whole (eight fields, ends in a line break)
# and the addresses follow each other upwards from 127.0.0.2.
check_log() {
  [ -s "$1" ] || fail "$1 is empty"
  [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\n' ] || fail "$1 does not end in a line break"
  awk -v file="$1" '
    { split($3, o, ".")
      want = NR + 1
      if (NF != 8 || o[1] != 127 || o[2] != 0 || o[3] * 256 + o[4] != want) {
        print "line " NR " of " file ": " $0; bad = 1; exit 1 } }
  ' "$1" || fail "$1 holds a line out of place"
}
# The search window's buttons, in client coordinates of search_layout.
search_buttons() {
  button_y=$((8 + 6 * H + 4 * T + (H + T) / 2))
  start_x=$((10 + 5 * W))
  stop_x=$((44 * W + 10 + 3 * W))
}

# ---- Start(UP), wait, Stop ------------------------------------------------------------
start_app "$tikora" -s 127.0.0.1
need_window search SearchServers "no window titled SearchServers"
search_layout "$search" before
search_buttons
echo "search_e2e: W=$W H=$H client at ($client_left, $client_top)"

click_client "$start_x" "$button_y"
poll 100 has_lines 127.0.0.1.txt 5 || fail "Start(UP): no answers logged"
sleep 1
shot running
# The elapsed time runs while searching: its region changes within a second.
elapsed_x=$((client_left + 31 * W + 10))
elapsed_y=$((client_top + button_y - (H + T) / 2))
crop running elapsed-a "$elapsed_x" "$elapsed_y" $((12 * W)) "$H"
sleep 1
shot running-later
crop running-later elapsed-b "$elapsed_x" "$elapsed_y" $((12 * W)) "$H"
[ "$(differ elapsed-a elapsed-b)" != 0 ] || fail "the elapsed time did not change while searching"
click_client "$stop_x" "$button_y"
sleep 0.5
stopped=$(lines 127.0.0.1.txt)
sleep 1
[ "$(lines 127.0.0.1.txt)" = "$stopped" ] || fail "the log grew after Stop"
check_log 127.0.0.1.txt
head -n 1 127.0.0.1.txt | grep -q '^127\.0\.0\.2 0 127\.0\.0\.2 ' || fail "first line: $(head -n 1 127.0.0.1.txt)"
grep -q '^ntp-a\.test 0 127\.0\.0\.5 ' 127.0.0.1.txt || fail "127.0.0.5 is not logged as ntp-a.test"
echo "search_e2e: $stopped answers logged before Stop"
shot stopped
# The results box: its first line is on screen, in dark text on white.
results_y=$((client_top + 8 + 13 * H + 6 * T))
crop stopped results $((client_left + 12)) $((results_y + 2)) $((30 * W)) $((4 * H))
dark=$(convert "$out/results.png" -threshold 50% -format '%[fx:round(w*h*(1-mean))]' info:)
[ "$dark" -gt 50 ] || fail "no text in the results box ($dark dark pixels)"
"$close_window" "$search" || fail "cannot close the search window"
finish "close while idle"

# ---- Closed mid-search: the box, then the end, and no line cut --------------------------
rm -f 127.0.0.1.txt
start_app "$tikora" -s 127.0.0.1
need_window search SearchServers "second run: no search window"
click_client "$start_x" "$button_y"
poll 100 has_lines 127.0.0.1.txt 20 || fail "second run: no answers logged"
"$close_window" "$search" || fail "second run: cannot close the search window"
need_window box info "no box after closing mid-search"
shot closed-box
xdotool key --window "$box" Return 2>/dev/null
finish "close mid-search"
check_log 127.0.0.1.txt
echo "search_e2e: $(lines 127.0.0.1.txt) answers logged before the close"

# ---- Log names typed into the save dialog ---------------------------------------------
# choose_log KEY TITLE NAME: File > Save(overwrite) (KEY s) or Save(append)
# (KEY a), the proposed name replaced by NAME typed key by key, then Return.
choose_log() {
  xdotool windowactivate --sync "$search" 2>/dev/null || true
  xdotool windowfocus --sync "$search" 2>/dev/null || true
  menu f "$1"
  need_window chooser "$2" "no dialog titled $2"
  xdotool key --window "$chooser" ctrl+a
  xdotool type --delay 120 "$3"
  sleep 0.3
  shot "typed-$1"
  xdotool key Return
  poll 50 window_gone "$2" || fail "the dialog $2 stayed open after Return"
}
rm -f 127.0.0.1.txt
start_app "$tikora" -s 127.0.0.1
need_window search SearchServers "third run: no search window"
search_layout "$search" typed
search_buttons
choose_log s 'Save \(overwrite\) File Name' typed-log
click_client "$start_x" "$button_y"
poll 100 has_lines typed-log.txt 5 || fail "a typed log name: no answers in typed-log.txt ($(ls))"
click_client "$stop_x" "$button_y"
sleep 0.5
check_log typed-log.txt
[ ! -e 127.0.0.1.txt ] || fail "answers went to 127.0.0.1.txt after typed-log was chosen"
# Exactly the typed name, in the folder the program runs in: nothing else
# was made here.
[ "$(ls | grep -v '^chrony$' | tr '\n' ' ')" = "typed-log.txt " ] || fail "files made: $(ls)"
# A log that cannot be opened is reported when the search starts.
choose_log a 'Save \(append\) File Name' no-folder/x
click_client "$start_x" "$button_y"
need_window box error "Start with a log in a missing folder showed no box"
shot log-box
xdotool key --window "$box" Return 2>/dev/null
poll 50 window_gone error || fail "the box stayed open"
click_client "$stop_x" "$button_y"
[ ! -e no-folder ] || fail "a folder no-folder was made"
"$close_window" "$search" || fail "third run: cannot close the search window"
finish "typed log names"
rm -f typed-log.txt

# ---- From the main window: a click on a row's address cell opens a search there -------
printf '127.0.0.5 0 127.0.0.5\n' >ntphosts.txt
start_app "$tikora"
need_window main Tikora "no main window"
main_layout "$main" main
click_client $((28 * W + 11 + 8 * W)) $((4 * H + 10 + RH + RH / 2))   # the address cell of row 0
need_window relaunched SearchServers "the address cell opened no search window"
search_layout "$relaunched" relaunched
search_buttons
click_client "$start_x" "$button_y"
poll 100 has_lines 127.0.0.5.txt 3 || fail "the relaunched search logged nothing"
click_client "$stop_x" "$button_y"
sleep 0.5
head -n 1 127.0.0.5.txt | grep -q '^ntp-b\.test 0 127\.0\.0\.6 ' ||
  fail "relaunched search, first line: $(head -n 1 127.0.0.5.txt)"
"$close_window" "$relaunched" || fail "cannot close the relaunched search window"
poll 50 window_gone SearchServers || fail "the relaunched search window did not close"
"$close_window" "$main" || fail "cannot close the main window"
finish "main window closed"
echo "search_e2e: ok"
