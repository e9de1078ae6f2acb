#!/bin/sh
# End-to-end test of tikora.exe, the Windows build, as a person uses it:
# under Wine on an Xvfb of its own, inside the network sandbox, against
# chronyd (started here with -x, so it never touches the clock).
#   - The main window opens; a host typed into row 0 (ntp-a.test, which the
#     sandbox names 127.0.0.5) and resolved by a click on its number is
#     checked at once, and the row shows the answer; File > Save(overwrite)
#     replaces the ntphosts.txt there with its line (CR LF, as Windows text
#     files have it); File > Exit ends the program.
#   - tikora.exe -s 127.0.0.1 opens the search window with the start address
#     in both address fields; Start(UP) logs every answering address upwards
#     into 127.0.0.1.txt, the result list shows the answers and the
#     current-address field follows the search; Stop, File > Exit.
# Positions come from the layout and the screen, as in the Linux end-to-end
# tests; under Wine the X window is the window without the frame a window
# manager would draw, and the menus are Win32 menus, reached by their keys.
# Every wait is a deadline of real time. ADJUST-> is never pressed.
# Screenshots are kept in OUTPUT_FOLDER.
# Usage: tikora_e2e.sh TIKORA_EXE WINE_TEMPLATE OUTPUT_FOLDER
set -u
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "tikora_e2e: $*"
  show_file tikora "$app_log"
  show_file ntphosts.txt "$work/ntphosts.txt"
  exit 1
}
. "$here/../../sandbox/lib.sh"
require_sandbox tikora_e2e
own_pid_namespace "$here/tikora_e2e.sh" "$@"
tikora=$1
template=$2
use_output "$3"
app_log=$out/tikora.log
click_pause=0.5

work=$(mktemp -d /tmp/tikora-wine-e2e.XXXXXX)
# The program first, then the rest of Wine, then the servers.
e2e_cleanup() {
  end_process "$app_pid"
  end_wine
  end_process "$chronyd_pid"
  end_process "$xvfb_pid"
  rm -rf "$work"
}
trap e2e_cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

start_chronyd "$work/chrony" "$out/chronyd.log"
start_xvfb 200 1024x768 "$out/xvfb.log"
start_wine "$work/wine" "$template"
cd "$work" || fail "no work folder"

# dark_pixels SHOT X Y WIDTH HEIGHT: how many pixels of that part of the
# screenshot are dark (text).
dark_pixels() {
  convert "$shots/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -threshold 50% \
    -format '%[fx:round(w*h*(1-mean))]' info:
}
# cell_has_text SHOT X WIDTH ROW_Y: text within a cell of the main window's
# row at ROW_Y (its middle), client coordinates, inside its border; more than
# the "-" of a row without an answer.
cell_has_text() {
  [ "$(dark_pixels "$1" $((client_left + $2 + 2)) $((client_top + $4 - RH / 2 + 3)) $(($3 - 4)) $((RH - 6)))" -ge 12 ]
}
# ended_within SECONDS: waits for the program to end, then its exit code
# must be 0.
ended_within() {
  within "$1" ended "$app_pid" || fail "$2: the program did not end"
  if wait "$app_pid"; then app_status=0; else app_status=$?; fi
  app_pid=""
  [ "$app_status" = 0 ] || fail "$2: exit code $app_status, not 0"
}

# ==== The main window ============================================================
# A host file is there already (a comment, so no row shows it): the save must
# take its place.
printf '# hosts of the e2e test\r\n' >ntphosts.txt
start_app "$wine" "$tikora"
await_window main Tikora 60 "no window titled Tikora"
geometry "$main"
within 30 labels_drawn first || fail "the main window shows no header line"
wine_main_layout "$main" start
echo "tikora_e2e: main window W=$W H=$H, client at ($client_left, $client_top)"
row_y() { echo $((4 * H + 10 + ($1 + 1) * RH + RH / 2)); }
number_x=$((10 + 2 * W))
host_x=$((5 * W + 10 + 4 * W))
send_x=$((24 * W + 11 + W))
response_x=$((46 * W + 12))
vn_x=$((64 * W + 12))
stratum_x=$((67 * W + 12))
code_x=$((70 * W + 12))

# ---- Type the name, resolve it: the check against chronyd follows -----------------------
click_client "$host_x" "$(row_y 0)"
xdotool type --delay 60 ntp-a.test
sleep 0.3
# A changed name empties the row's result cells: none holds text yet.
shot typed
! cell_has_text typed "$response_x" $((8 * W)) "$(row_y 0)" && ! cell_has_text typed "$stratum_x" $((2 * W)) "$(row_y 0)" ||
  fail "the result cells of row 0 are not empty after typing (screenshot typed.png)"
click_client "$number_x" "$(row_y 0)"
# answered SHOT: the send cell is green (the name has its address) and the
# response, version, stratum and code cells hold text.
answered() {
  shot "$1"
  [ "$(pixel "$1" $((client_left + send_x)) $((client_top + $(row_y 0))))" = "#20FF20" ] &&
    cell_has_text "$1" "$response_x" $((8 * W)) "$(row_y 0)" &&
    cell_has_text "$1" "$vn_x" $((2 * W)) "$(row_y 0)" &&
    cell_has_text "$1" "$stratum_x" $((2 * W)) "$(row_y 0)" &&
    cell_has_text "$1" "$code_x" $((15 * W + 1)) "$(row_y 0)"
}
within 30 answered checked || fail "row 0 shows no answer for ntp-a.test (screenshot checked.png)"

# ---- File > Save(overwrite) -------------------------------------------------------------
menu f s
saved() { ! grep -q '^#' ntphosts.txt && [ -s ntphosts.txt ]; }
within 20 saved || fail "File > Save(overwrite) did not replace ntphosts.txt"
shot saved
[ "$(wc -l <ntphosts.txt)" = 1 ] || fail "ntphosts.txt holds $(wc -l <ntphosts.txt) lines, not 1"
[ "$(od -An -c ntphosts.txt | tr -d ' \n' | tail -c 4)" = '\r\n' ] || fail "the line does not end in CR LF"
line=$(tr -d '\r' <ntphosts.txt)
echo "tikora_e2e: saved: $line"
# shellcheck disable=SC2086
set -- $line
[ $# = 8 ] || fail "the saved line has $# fields: $line"
[ "$1" = ntp-a.test ] && [ "$2" = 0 ] && [ "$3" = 127.0.0.5 ] || fail "saved line: $line"
[ "$4" -ge 0 ] 2>/dev/null || fail "no response time in the saved line: $line"
awk -v s="$5" 'BEGIN { exit !(s > -0.05 && s < 0.05) }' || fail "shift $5 is not near 0: $line"
[ "$6" = 3 ] && [ "$7" = 3 ] || fail "version $6 and stratum $7, not chronyd's 3 and 3: $line"
[ "$8" = 127.127.1.1 ] || fail "code $8, not chronyd's local reference 127.127.1.1: $line"

# ---- File > Exit --------------------------------------------------------------------------
menu f x
ended_within 30 "File > Exit of the main window"

# ==== The search window ==========================================================
start_app "$wine" "$tikora" -s 127.0.0.1
await_window search SearchServers 60 "tikora.exe -s 127.0.0.1 shows no window titled SearchServers"
geometry "$search"
within 30 labels_drawn search-first || fail "the search window shows no Start IP label"
wine_search_layout "$search" before
echo "tikora_e2e: search window W=$W H=$H T=$T, client at ($client_left, $client_top)"
button_y=$((8 + 6 * H + 4 * T + (H + T) / 2))
start_x=$((10 + 5 * W))
stop_x=$((44 * W + 10 + 3 * W))
# The two address fields (inside their borders) and the result list, on the
# screen.
start_field_x=$((client_left + 10 + 9 * W + W / 2 + 3))
start_field_y=$((client_top + 8 + H + T + 3))
current_x=$((client_left + 10 + 3))
current_y=$((client_top + 8 + 8 * H + 4 * T + 3))
current_w=$((17 * W - 6))
current_h=$((H + T - 6))
results_x=$((client_left + 12))
results_y=$((client_top + 8 + 13 * H + 6 * T + 2))

lines() {
  if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}
has_lines() { [ "$(lines "$1")" -ge "$2" ]; }

# address_shown SHOT X Y WIDTH: an address field shows an address, not only
# the three dots of a blank one.
address_shown() {
  [ "$(dark_pixels "$1" "$2" "$3" "$4" "$current_h")" -ge 40 ]
}
address_shown before "$start_field_x" "$start_field_y" $((16 * W - 6)) ||
  fail "the start-address field is blank at the start (screenshot before.png)"
address_shown before "$current_x" "$current_y" "$current_w" ||
  fail "the current-address field is blank at the start (screenshot before.png)"
click_client "$start_x" "$button_y"
# Past ntp-d.test on 127.0.0.8.
within 60 has_lines 127.0.0.1.txt 10 || fail "Start(UP): $(lines 127.0.0.1.txt) answers logged in 60 s"
shot running
crop running current-a "$current_x" "$current_y" "$current_w" "$current_h"
sleep 1
shot running-later
crop running-later current-b "$current_x" "$current_y" "$current_w" "$current_h"
address_shown running "$current_x" "$current_y" "$current_w" || fail "the current-address field is blank while searching"
[ "$(differ current-a current-b)" != 0 ] || fail "the current-address field did not follow the search"
click_client "$stop_x" "$button_y"
# The search thread ends after the query under way: the log then stays.
log_still() {
  lib_before=$(lines 127.0.0.1.txt)
  sleep 1
  [ "$(lines 127.0.0.1.txt)" = "$lib_before" ]
}
within 20 log_still || fail "the log still grows after Stop"
shot stopped
answers=$(lines 127.0.0.1.txt)
echo "tikora_e2e: $answers answers logged"

# Every line whole and CR LF ended, the addresses one after the other upwards
# from 127.0.0.2, each chronyd's answer, the sandbox's names for theirs.
[ "$(od -An -c 127.0.0.1.txt | tr -d ' \n' | tail -c 4)" = '\r\n' ] || fail "the log does not end in CR LF"
[ "$(grep -c "$(printf '\r')\$" 127.0.0.1.txt)" = "$answers" ] || fail "a line of the log does not end in CR LF"
tr -d '\r' <127.0.0.1.txt >log.txt
awk '
  { split($3, o, ".")
    if (NF != 8 || o[1] != 127 || o[2] != 0 || o[3] * 256 + o[4] != NR + 1 || $4 < 0 ||
        $5 <= -0.05 || $5 >= 0.05 || $6 != 3 || $7 != 3 || $8 != "127.127.1.1") {
      print "line " NR ": " $0; exit 1 } }
' log.txt || fail "the log holds a line out of place"
for n in a:5 b:6 c:7 d:8; do
  grep -q "^ntp-${n%:*}\\.test 0 127\\.0\\.0\\.${n#*:} " log.txt || fail "127.0.0.${n#*:} is not logged as ntp-${n%:*}.test"
done
# The result list shows the answers.
[ "$(dark_pixels stopped "$results_x" "$results_y" $((30 * W)) $((4 * H)))" -gt 50 ] ||
  fail "no text in the result list (screenshot stopped.png)"

# ---- File > Exit ------------------------------------------------------------------------------
menu f x
ended_within 30 "File > Exit of the search window"
echo "tikora_e2e: ok"
