#!/bin/sh
# End-to-end test of the search window of the real program under a private
# Xvfb, inside the network sandbox with chronyd answering on all of
# 127.0.0.0/8: `tikora -s 127.0.0.1`, Start(UP), Stop, then the log file and a
# screenshot; then a second run closed mid-search; then the main window's
# address cell, which opens a search process at that row's address.
# Screenshots are kept in OUTPUT_FOLDER.
# Usage: search_e2e.sh TIKORA CLOSE_WINDOW OUTPUT_FOLDER
set -u
tikora=$1
close_window=$2
out=$3
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out"/*.png "$out"/*.log

[ "${TIKORA_SANDBOX:-}" = 1 ] || { echo "search_e2e: runs only inside tests/sandbox/in-sandbox"; exit 1; }

xvfb_pid=""
app_pid=""
chronyd_pid=""
work=$(mktemp -d /tmp/tikora-search-e2e.XXXXXX)
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  [ -n "$chronyd_pid" ] && kill "$chronyd_pid" 2>/dev/null && wait "$chronyd_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "search_e2e: $*"
  [ -f "$out/tikora.log" ] && sed 's/^/  tikora> /' "$out/tikora.log"
  exit 1
}

# ---- chronyd on every loopback address -------------------------------------------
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
  if ntpdig -t 1 127.0.0.1 >/dev/null 2>&1; then ready=1; break; fi
  kill -0 "$chronyd_pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$ready" ] || fail "chronyd does not answer"

# ---- A display of our own ---------------------------------------------------------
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
cd "$work" || fail "no work folder"

start() {
  "$tikora" "$@" >"$out/tikora.log" 2>&1 &
  app_pid=$!
}
window() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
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
lines() {
  if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}
# wait_lines FILE COUNT: up to 10 s until the log holds COUNT lines.
wait_lines() {
  for i in $(seq 1 100); do
    [ "$(lines "$1")" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
click() {
  xdotool mousemove "$1" "$2" click 1
  sleep 0.3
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

# ---- Start(UP), wait, Stop ------------------------------------------------------------
start -s 127.0.0.1
search=$(window SearchServers)
[ -n "$search" ] || fail "no window titled SearchServers"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$search")"
# The window makes itself 24W + (default width)/3 wide and 20H + (default
# height)/3 high; a default window takes three quarters of the 1024x768
# screen each way.
W=$(( (WIDTH - 768 / 3) / 24 ))
H=$(( (HEIGHT - 576 / 3) / 20 ))
t=$((H / 3))
shot before
# The client area starts below the menu bar: find the "Start IP" label.
label_y=$(convert "$out/before.png" -crop "1x$HEIGHT+$((X + 12))+$Y" -depth 8 txt:- |
  grep -i '#A0A0FF' | head -n 1 | cut -d, -f2 | cut -d: -f1)
[ -n "$label_y" ] || fail "no Start IP label in the screenshot"
left=$X
top=$((Y + label_y - (8 + H + t)))
echo "search_e2e: W=$W H=$H client at ($left, $top)"
button_y=$((top + 8 + 6 * H + 4 * t + (H + t) / 2))

click $((left + 10 + 5 * W)) "$button_y"                  # Start(UP)
wait_lines 127.0.0.1.txt 5 || fail "Start(UP): no answers logged"
sleep 1
shot running
# The elapsed time runs while searching: its region changes within a second.
elapsed_x=$((left + 31 * W + 10))
convert "$out/running.png" -crop "$((12 * W))x${H}+${elapsed_x}+$((button_y - (H + t) / 2))" +repage "$work/elapsed-a.png"
sleep 1
shot running-later
convert "$out/running-later.png" -crop "$((12 * W))x${H}+${elapsed_x}+$((button_y - (H + t) / 2))" +repage "$work/elapsed-b.png"
[ "$(compare -metric AE "$work/elapsed-a.png" "$work/elapsed-b.png" null: 2>&1 | cut -d' ' -f1)" != 0 ] ||
  fail "the elapsed time did not change while searching"
click $((left + 44 * W + 10 + 3 * W)) "$button_y"         # Stop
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
results_y=$((top + 8 + 13 * H + 6 * t))
convert "$out/stopped.png" -crop "$((30 * W))x$((4 * H))+$((left + 12))+$((results_y + 2))" +repage "$out/results.png"
dark=$(convert "$out/results.png" -threshold 50% -format '%[fx:round(w*h*(1-mean))]' info:)
[ "$dark" -gt 50 ] || fail "no text in the results box ($dark dark pixels)"
"$close_window" "$search" || fail "cannot close the search window"
finish "close while idle"

# ---- Closed mid-search: the box, then the end, and no line cut --------------------------
rm -f 127.0.0.1.txt
start -s 127.0.0.1
search=$(window SearchServers)
[ -n "$search" ] || fail "second run: no search window"
sleep 0.5
click $((left + 10 + 5 * W)) "$button_y"
wait_lines 127.0.0.1.txt 20 || fail "second run: no answers logged"
"$close_window" "$search" || fail "second run: cannot close the search window"
box=$(window info)
[ -n "$box" ] || fail "no box after closing mid-search"
sleep 0.3
shot closed-box
xdotool key --window "$box" Return 2>/dev/null
finish "close mid-search"
check_log 127.0.0.1.txt
echo "search_e2e: $(lines 127.0.0.1.txt) answers logged before the close"

# ---- From the main window: a click on a row's address cell opens a search there -------
printf '127.0.0.5 0 127.0.0.5\n' >ntphosts.txt
start
main=$(window Tikora)
[ -n "$main" ] || fail "no main window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$main")"
MW=$((WIDTH / 100))
MH=$((HEIGHT / 28))
shot main
header=$(convert "$out/main.png" -crop "1x$((Y + HEIGHT))+$((X + 11))+0" -depth 8 txt:- |
  grep -i '#A0A0FF' | head -n 1 | cut -d, -f2 | cut -d: -f1)
[ -n "$header" ] || fail "no header line in the main window"
main_top=$((header - 4 * MH - 10))
row0_y=$((main_top + 4 * MH + 10 + (MH + MH / 3) + (MH + MH / 3) / 2))
click $((X + 28 * MW + 11 + 8 * MW)) "$row0_y"              # the address cell of row 0
relaunched=""
for i in $(seq 1 50); do
  relaunched=$(xdotool search --onlyvisible --name '^SearchServers$' 2>/dev/null | head -n 1)
  [ -n "$relaunched" ] && break
  sleep 0.2
done
[ -n "$relaunched" ] || fail "the address cell opened no search window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$relaunched")"
shot relaunched
rl_label=$(convert "$out/relaunched.png" -crop "1x$HEIGHT+$((X + 12))+$Y" -depth 8 txt:- |
  grep -i '#A0A0FF' | head -n 1 | cut -d, -f2 | cut -d: -f1)
[ -n "$rl_label" ] || fail "no Start IP label in the relaunched search window"
rl_top=$((Y + rl_label - (8 + H + t)))
rl_button_y=$((rl_top + 8 + 6 * H + 4 * t + (H + t) / 2))
click $((X + 10 + 5 * W)) "$rl_button_y"                   # Start(UP)
wait_lines 127.0.0.5.txt 3 || fail "the relaunched search logged nothing"
click $((X + 44 * W + 10 + 3 * W)) "$rl_button_y"          # Stop
sleep 0.5
head -n 1 127.0.0.5.txt | grep -q '^ntp-b\.test 0 127\.0\.0\.6 ' ||
  fail "relaunched search, first line: $(head -n 1 127.0.0.5.txt)"
"$close_window" "$relaunched" || fail "cannot close the relaunched search window"
for i in $(seq 1 50); do
  [ -z "$(xdotool search --onlyvisible --name '^SearchServers$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^SearchServers$' 2>/dev/null)" ] ||
  fail "the relaunched search window did not close"
"$close_window" "$main" || fail "cannot close the main window"
finish "main window closed"
echo "search_e2e: ok"
