#!/bin/sh
# End-to-end test of the host rows' cells with the real program under a
# private Xvfb, inside the network sandbox, with a host file of 1100 lines
# whose first rows carry answers of versions 2 to 5 and an 18-character code
# (the table takes 1024 hosts; a box, of WM_CLASS tikora, says so): no text
# runs out of its cell into the gaps beside it, the version cells of versions
# 2, 3, 4 and 5 look different, "DEL" and the row numbers keep clear of their
# cells' frames; Next through the page at 1023 to the last page and Prev back
# to the first leaves every DEL cell drawn as at the start; a blank row's host
# field takes no typing. Screenshots are kept in OUTPUT_FOLDER.
# Usage: cells_e2e.sh TIKORA OUTPUT_FOLDER
set -u
tikora=$1
. "$(dirname "$0")/../../sandbox/lib.sh"
require_sandbox cells_e2e
use_output "$2"

work=$(mktemp -d /tmp/tikora-e2e-cells.XXXXXX)
cleanup_on_exit "$work" app_pid xvfb_pid
crops=$work
app_log=$out/tikora.log
fail() {
  echo "cells_e2e: $*"
  show_file tikora "$app_log"
  exit 1
}

start_xvfb 250 1024x768 "$out/xvfb.log"
cd "$work" || fail "no work folder"
{
  echo 'v2.test 0 127.0.0.5 12 0.012 2 1 GPS'
  echo 'v3.test 0 127.0.0.5 12 0.012 3 2 LOCL'
  echo 'v4.test 0 127.0.0.5 12 0.012 4 3 123.567.901.345'
  echo 'v5.test 0 127.0.0.5 12 0.012 5 1 MMMMMMMMMMMMMMMMMM'
  for k in $(seq 4 1099); do printf 'h%04d.test\n' "$k"; done
} >ntphosts.txt

start_app "$tikora" -t
need_window info Info "no box about the hosts beyond the 1024th"
# Message boxes, too, carry the program's class name.
xprop -id "$info" WM_CLASS | grep -q '"tikora"' || fail "the box's WM_CLASS: $(xprop -id "$info" WM_CLASS)"
xdotool key Return
need_window main Tikora "no window titled Tikora"
main_layout "$main" start
echo "cells_e2e: W=$W H=$H client at ($client_left, $client_top)"
row_top() { echo $((client_top + 4 * H + 10 + ($1 + 1) * RH)); }
col_x() { echo $((client_left + $1)); }
version_x=$(col_x $((64 * W + 12)))
stratum_end=$(col_x $((69 * W + 12)))
code_x=$(col_x $((70 * W + 12)))
code_end=$(col_x $((85 * W + 13)))
delete_x=$(col_x $((86 * W + 13)))
number_x=$(col_x 10)
host_x=$(col_x $((5 * W + 10)))

# colours SHOT X Y WIDTH HEIGHT: how many colours a part of a screenshot has.
colours() {
  convert "$shots/$1.png" -crop "${4}x${5}+${2}+${3}" +repage -format %k info:
}
# clear_inside SHOT X Y WIDTH HEIGHT: true when the columns just inside the
# left and right frame of a cell show only its fill colour.
clear_inside() {
  [ "$(colours "$1" $(($2 + 1)) $(($3 + 1)) 1 $(($5 - 2)))" = 1 ] &&
    [ "$(colours "$1" $(($2 + $4 - 2)) $(($3 + 1)) 1 $(($5 - 2)))" = 1 ]
}

# ---- Texts stay in their cells -------------------------------------------------------
rows_h=$((4 * RH))
[ "$(colours start "$stratum_end" "$(row_top 0)" $((code_x - stratum_end)) "$rows_h")" = 1 ] ||
  fail "a text runs into the gap between the stratum and the code cells"
[ "$(colours start "$code_end" "$(row_top 0)" $((delete_x - code_end)) "$rows_h")" = 1 ] ||
  fail "a text runs into the gap between the code and the DEL cells"
for r in 0 1 2 3; do crop start "version$r" "$version_x" "$(row_top "$r")" $((2 * W)) "$RH"; done
# Told apart at a glance: two different characters differ in dozens of
# pixels, a cut-off remnant of one in a few.
for pair in "0 1" "0 2" "0 3" "1 2" "1 3" "2 3"; do
  set -- $pair
  [ "$(differ "version$1" "version$2")" -ge 20 ] ||
    fail "the version cells of rows $1 and $2 (versions $(($1 + 2)) and $(($2 + 2))) look alike"
done
for r in 0 11; do
  clear_inside start "$delete_x" "$(row_top "$r")" $((3 * W)) "$RH" ||
    fail "DEL of row $r touches its frame"
  clear_inside start "$number_x" "$(row_top "$r")" $((4 * W)) "$RH" ||
    fail "the number of row $r touches its frame"
done

# ---- Through the end of the table and back ---------------------------------------------
crop start delete-start "$delete_x" "$(row_top 0)" $((3 * W)) $((12 * RH))
page_click() {  # X TIMES
  k=0
  while [ "$k" -lt "$2" ]; do
    xdotool mousemove "$1" $((client_top + 10 + RH / 2)) click 1
    sleep 0.05
    k=$((k + 1))
  done
  sleep 0.5
}
# 93 Next reach the page at 1023, whose rows 1 to 11 are blank; one more
# the last page at 1018 (rows 6 to 11 blank), where further ones stay.
page_click $(col_x $((10 * W + 10 + 3 * W))) 95
shot end
for r in 0 5; do
  clear_inside end "$number_x" "$(row_top "$r")" $((4 * W)) "$RH" ||
    fail "at the end the four-digit number of row $r touches its frame"
  [ "$(pixel end $((delete_x + 1)) $(($(row_top "$r") + 1)))" = "#DCDC3C" ] ||
    fail "at the end the DEL cell of row $r is not yellow"
done
[ "$(pixel end $((delete_x + 1)) $(($(row_top 6) + 1)))" = "#E0E0E0" ] ||
  fail "at the end row 6 is no blank row (the page is not the last one)"

# A blank row's host field takes no typing. (Its left end is left out: there
# FLTK marks the keyboard focus of a read-only field.)
crop end blank-host $((host_x + W)) "$(row_top 8)" $((16 * W)) "$RH"
click_at $((host_x + 4 * W)) $(($(row_top 8) + RH / 2))
xdotool type --delay 40 typed.test
xdotool mousemove $((screen_w - 4)) $((screen_h - 8))
sleep 0.5
shot typed
crop typed blank-host-typed $((host_x + W)) "$(row_top 8)" $((16 * W)) "$RH"
[ "$(differ blank-host blank-host-typed)" = 0 ] || fail "the host field of a blank row took typing"

page_click $(col_x $((10 + 3 * W))) 95
shot back
crop back delete-back "$delete_x" "$(row_top 0)" $((3 * W)) $((12 * RH))
[ "$(differ delete-start delete-back)" = 0 ] ||
  fail "back on the first page the DEL cells are not drawn as at the start"

menu f x
finish "File > Exit"
echo "cells_e2e: ok"
