#!/bin/sh
# End-to-end test of the main window's commands with the real program under
# a private Xvfb, inside the network sandbox, against chronyd (started here
# with -x, so it never touches the clock): a host name typed into row 0 and
# resolved by a click on its number is checked at once; File > Save(overwrite)
# writes its eight fields to ntphosts.txt; a click on its address cell starts
# a search process whose arguments are exactly -s and the address; a link of
# Help > Help... runs a stand-in xdg-open (first on PATH) that records its
# argument; DEL removes the row's host, which the next save shows. ADJUST->
# is never pressed. Screenshots are kept in OUTPUT_FOLDER.
# Usage: commands_e2e.sh TIKORA CLOSE_WINDOW OUTPUT_FOLDER
set -u
tikora=$1
close_window=$2
out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.png "$out"/*.log

xvfb_pid=""
app_pid=""
search_pid=""
chronyd_pid=""
work=$(mktemp -d /tmp/tikora-e2e-commands.XXXXXX)
cleanup() {
  [ -n "$search_pid" ] && kill "$search_pid" 2>/dev/null
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$chronyd_pid" ] && kill "$chronyd_pid" 2>/dev/null && wait "$chronyd_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "commands_e2e: $*"
  [ -f "$out/tikora.log" ] && sed 's/^/  tikora> /' "$out/tikora.log"
  [ -f "$work/ntphosts.txt" ] && sed 's/^/  ntphosts.txt> /' "$work/ntphosts.txt"
  exit 1
}
[ "${TIKORA_SANDBOX:-}" = 1 ] || fail "run me through tests/sandbox/in-sandbox"

# ---- chronyd on every loopback address ------------------------------------------------
mkdir "$work/chrony"
cat >"$work/chrony/chrony.conf" <<CONF
local stratum 3
allow 127.0.0.0/8
port 123
cmdport 0
bindcmdaddress /
pidfile $work/chrony/chronyd.pid
driftfile $work/chrony/drift
CONF
chronyd -x -d -u root -f "$work/chrony/chrony.conf" >/dev/null 2>"$out/chronyd.log" &
chronyd_pid=$!
ready=""
for i in $(seq 1 100); do
  # ntpdig only reads the server's time here (no -s or -S: it never sets it).
  if ntpdig -t 1 127.0.0.5 2>&1 | grep -q ' s3 '; then ready=1; break; fi
  kill -0 "$chronyd_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$ready" ] || fail "chronyd does not answer: $(cat "$out/chronyd.log")"

# ---- Xvfb on a display number of our own ------------------------------------------------
display=""
n=$(( 200 + $$ % 50 ))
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
PATH="$work/bin:$PATH" "$tikora" >"$out/tikora.log" 2>&1 &
app_pid=$!

window() {  # TITLE: the id of the visible window with exactly this title
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
shot() {
  import -window root "$out/$1.png" || fail "no screenshot $1"
}
pixel() {  # SHOT X Y: the colour of one pixel as #RRGGBB
  convert "$out/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}
click() {  # X Y
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
}
menu() {  # MENU-KEY ITEM-KEY
  xdotool key "alt+$1"
  sleep 0.3
  xdotool key "$2"
  sleep 0.5
}
# The first line of ntphosts.txt after File > Save(overwrite).
saved_line() {
  rm -f ntphosts.txt
  menu f s
  for i in $(seq 1 30); do [ -s ntphosts.txt ] && break; sleep 0.1; done
  head -n 1 ntphosts.txt 2>/dev/null
}

# ---- Layout, from the window's size and the header's place ------------------------------------
main=$(window Tikora)
[ -n "$main" ] || fail "no window titled Tikora"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
W=$((WIDTH / 100))
H=$((HEIGHT / 28))
RH=$((H + H / 3))
left=$X
shot start
header=$(convert "$out/start.png" -crop "1x$((Y + HEIGHT))+$((left + 11))+0" -depth 8 txt:- |
  grep -i '#A0A0FF' | head -n 1 | cut -d, -f2 | cut -d: -f1)
[ -n "$header" ] || fail "no header line in the screenshot"
top=$((header - 4 * H - 10))
echo "commands_e2e: W=$W H=$H client at ($left, $top)"
row_y() { echo $((top + 4 * H + 10 + ($1 + 1) * RH + RH / 2)); }
number_x=$((left + 10 + 2 * W))
host_x=$((left + 5 * W + 10 + 4 * W))
send_x=$((left + 24 * W + 11 + W))
address_x=$((left + 28 * W + 11 + 8 * W))
delete_x=$((left + 86 * W + 13 + W))

# ---- Type a name, resolve it, and the check against chronyd follows ----------------------------
click "$host_x" "$(row_y 0)"
xdotool type --delay 60 ntp-a.test
sleep 0.3
click "$number_x" "$(row_y 0)"
sleep 1
shot checked
c=$(pixel checked "$send_x" "$(row_y 0)")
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
click "$address_x" "$(row_y 0)"
for i in $(seq 1 50); do
  for p in /proc/[0-9]*; do
    [ "$(awk '/^PPid:/ { print $2 }' "$p/status" 2>/dev/null)" = "$app_pid" ] && search_pid=${p#/proc/}
  done
  [ -n "$search_pid" ] && break
  sleep 0.1
done
[ -n "$search_pid" ] || fail "the address cell started no process"
args=$(tr '\0' '\n' <"/proc/$search_pid/cmdline" | tail -n +2)
count=$(tr '\0' '\n' <"/proc/$search_pid/cmdline" | wc -l)
[ "$count" = 3 ] && [ "$args" = "$(printf -- '-s\n127.0.0.5')" ] ||
  fail "the search process got $count words: $(tr '\0' ' ' <"/proc/$search_pid/cmdline")"
search=$(window SearchServers)
[ -n "$search" ] || fail "the search process shows no search window"
sleep 0.5
shot search-process
"$close_window" "$search" || fail "cannot close the search window"
for i in $(seq 1 50); do kill -0 "$search_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$search_pid" 2>/dev/null && fail "the search process did not end with its window"
search_pid=""

# ---- Help > Help...: a link runs the web opener with the address ---------------------------------
menu h h
explain=$(window Explain)
[ -n "$explain" ] || fail "Help > Help... opened no Explain window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$explain")"
eW=$((WIDTH / 60))
eH=$((HEIGHT / 18))
shot help
# Two text lines, then the first link.
click $((X + 2 * eW + 10)) $((Y + 3 * (eH + eH / 3) + eH / 2))
for i in $(seq 1 50); do [ -f opened ] && break; sleep 0.1; done
[ -f opened ] || fail "a click on the help link ran no xdg-open"
[ "$(head -n 1 opened)" = 1 ] || fail "xdg-open got $(head -n 1 opened) arguments"
case "$(sed -n 2p opened)" in
  http*://*/help.html) ;;
  *) fail "xdg-open got $(sed -n 2p opened)" ;;
esac
echo "commands_e2e: opened $(sed -n 2p opened)"
"$close_window" "$explain" || fail "cannot close the Explain window"
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Explain$' 2>/dev/null)" ] || fail "the Explain window stayed"

# ---- DEL removes the host its row shows ---------------------------------------------------------
click "$host_x" "$(row_y 1)"
xdotool type --delay 60 ntp-b.test
sleep 0.3
click "$delete_x" "$(row_y 0)"
shot deleted
line=$(saved_line)
[ "$(wc -l <ntphosts.txt)" = 1 ] || fail "after DEL the file holds $(wc -l <ntphosts.txt) lines"
set -- $line
[ "$1" = ntp-b.test ] || fail "after DEL of row 0 the saved host is $1"

# ---- File > Exit ------------------------------------------------------------------------------------
menu f x
for i in $(seq 1 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "File > Exit did not end the program"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" = 0 ] || fail "exit code $status"
echo "commands_e2e: ok"
