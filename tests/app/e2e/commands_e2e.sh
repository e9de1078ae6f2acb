#!/bin/sh
# End-to-end test of the main window's commands with the real program under
# a private Xvfb, inside the network sandbox, against chronyd (started here
# with -x, so it never touches the clock): a host name typed into row 0 and
# resolved by a click on its number is checked at once; File > Save(overwrite)
# writes its eight fields to ntphosts.txt; a click on its address cell starts
# a search process whose arguments are exactly -s and the address; a link of
# Help > Help... runs a stand-in xdg-open (first on PATH) that records its
# argument, the file: address of the shipped help page; DEL removes the row's
# host, which the next save shows. ADJUST-> is never pressed. Screenshots are
# kept in OUTPUT_FOLDER.
# Usage: commands_e2e.sh TIKORA CLOSE_WINDOW OUTPUT_FOLDER
set -u
tikora=$1
close_window=$2
. "$(dirname "$0")/../../sandbox/lib.sh"
require_sandbox commands_e2e
use_output "$3"

search_pid=""
work=$(mktemp -d /tmp/tikora-e2e-commands.XXXXXX)
cleanup_on_exit "$work" search_pid app_pid chronyd_pid xvfb_pid
app_log=$out/tikora.log
click_pause=0.5
fail() {
  echo "commands_e2e: $*"
  show_file tikora "$app_log"
  show_file ntphosts.txt "$work/ntphosts.txt"
  exit 1
}

start_chronyd "$work/chrony" "$out/chronyd.log"
start_xvfb 200 1024x768 "$out/xvfb.log"

# ---- The stand-in web opener ------------------------------------------------------------
mkdir "$work/bin"
cat >"$work/bin/xdg-open" <<OPENER
#!/bin/sh
printf '%s\n' "\$#" "\$@" >"$work/opened.tmp"
mv "$work/opened.tmp" "$work/opened"
OPENER
chmod +x "$work/bin/xdg-open"

cd "$work" || fail "no work folder"
: >ntphosts.txt
start_app env PATH="$work/bin:$PATH" "$tikora"

# The first line of ntphosts.txt after File > Save(overwrite).
saved_line() {
  rm -f ntphosts.txt
  menu f s
  poll 30 test -s ntphosts.txt
  head -n 1 ntphosts.txt 2>/dev/null
}

# ---- Layout, from the window's size and the header's place ------------------------------------
need_window main Tikora "no window titled Tikora"
main_layout "$main" start
echo "commands_e2e: W=$W H=$H client at ($client_left, $client_top)"
row_y() { echo $((4 * H + 10 + ($1 + 1) * RH + RH / 2)); }
number_x=$((10 + 2 * W))
host_x=$((5 * W + 10 + 4 * W))
send_x=$((24 * W + 11 + W))
address_x=$((28 * W + 11 + 8 * W))
delete_x=$((86 * W + 13 + W))

# ---- Type a name, resolve it, and the check against chronyd follows ----------------------------
click_client "$host_x" "$(row_y 0)"
xdotool type --delay 60 ntp-a.test
sleep 0.3
click_client "$number_x" "$(row_y 0)"
sleep 1
shot checked
c=$(pixel checked $((client_left + send_x)) $((client_top + $(row_y 0))))
[ "$c" = "#20FF20" ] || fail "send cell of row 0 shows $c, not green (32,255,32) after the resolve"

line=$(saved_line)
[ -n "$line" ] || fail "File > Save(overwrite) wrote no ntphosts.txt"
set -- $line
[ $# = 8 ] || fail "saved line has $# fields: $line"
[ "$1" = ntp-a.test ] && [ "$2" = 0 ] && [ "$3" = 127.0.0.5 ] || fail "saved line: $line"
[ "$4" -ge 0 ] 2>/dev/null || fail "no response time in the saved line: $line"
[ "$7" = 3 ] || fail "stratum $7, not chronyd's 3, in the saved line: $line"
echo "commands_e2e: saved: $line"

# ---- The address cell starts the program again with -s and the address ---------------------------
# search_process: true once a child of the program runs; search_pid is its pid.
search_process() {
  for p in /proc/[0-9]*; do
    [ "$(awk '/^PPid:/ { print $2 }' "$p/status" 2>/dev/null)" = "$app_pid" ] && search_pid=${p#/proc/}
  done
  [ -n "$search_pid" ]
}
click_client "$address_x" "$(row_y 0)"
poll 50 search_process || fail "the address cell started no process"
args=$(tr '\0' '\n' <"/proc/$search_pid/cmdline" | tail -n +2)
count=$(tr '\0' '\n' <"/proc/$search_pid/cmdline" | wc -l)
[ "$count" = 3 ] && [ "$args" = "$(printf -- '-s\n127.0.0.5')" ] ||
  fail "the search process got $count words: $(tr '\0' ' ' <"/proc/$search_pid/cmdline")"
need_window search SearchServers "the search process shows no search window"
shot search-process
"$close_window" "$search" || fail "cannot close the search window"
poll 50 ended "$search_pid" || fail "the search process did not end with its window"
search_pid=""

# ---- Help > Help...: a link runs the web opener with the address ---------------------------------
menu h h
need_window explain Explain "Help > Help... opened no Explain window"
geometry "$explain"
eW=$((WIDTH / 60))
eH=$((HEIGHT / 18))
shot help
# Two text lines, then the first link.
click_at $((X + 2 * eW + 10)) $((Y + 3 * (eH + eH / 3) + eH / 2))
poll 50 test -f opened || fail "a click on the help link ran no xdg-open"
[ "$(head -n 1 opened)" = 1 ] || fail "xdg-open got $(head -n 1 opened) arguments"
# The link is the help page made beside the program's folder.
case "$(sed -n 2p opened)" in
  file:///*/help.html) ;;
  *) fail "xdg-open got $(sed -n 2p opened)" ;;
esac
page=$(sed -n 2p opened)
page=${page#file://}
grep -q 'href="code.html"' "$page" || fail "the help link names $page, which is no help page"

echo "commands_e2e: opened $(sed -n 2p opened)"
"$close_window" "$explain" || fail "cannot close the Explain window"
sleep 0.5
window_gone Explain || fail "the Explain window stayed"

# ---- DEL removes the host its row shows ---------------------------------------------------------
click_client "$host_x" "$(row_y 1)"
xdotool type --delay 60 ntp-b.test
sleep 0.3
click_client "$delete_x" "$(row_y 0)"
shot deleted
line=$(saved_line)
[ "$(wc -l <ntphosts.txt)" = 1 ] || fail "after DEL the file holds $(wc -l <ntphosts.txt) lines"
set -- $line
[ "$1" = ntp-b.test ] || fail "after DEL of row 0 the saved host is $1"

# ---- File > Exit ------------------------------------------------------------------------------------
menu f x
finish "File > Exit"
echo "commands_e2e: ok"
