#!/bin/sh
# The wire benchmark inside the sandbox (bench/run-wire-bench builds and
# starts it): wire-bench.sh BUILD LIB ROUNDS FLAT SILENT.
#
# Answering: chronyd answers on 127.0.0.0/8. The real program (`tikora -s`
# under Xvfb, Start(UP) clicked) and the minimal client (wire_bench
# reference) each walk up from 127.0.0.223; after 32 warm-up answers the
# next 4096 (127.0.1.0 to 127.0.16.255) are timed by watching the log file
# grow, the same way for both. Silent: chronyd stopped, a server on 0.0.0.0
# that never answers notes when each request arrives; the time per address
# is the mean gap between arrivals, for the program (its timeout typed into
# the window) and the client, at 300 and at 10 ms. Flat: the program alone
# over 65,536 answers, the rate over the last 1024 against the first 1024.
set -u
build=$1
. "$2"
rounds=$3
flat=$4
silent=$5
require_sandbox wire-bench
fail() {
  echo "wire-bench: $*" >&2
  exit 1
}
wire=$build/bench/wire_bench
tikora=$build/app/tikora
warm=32
count=4096
listen_pid=""
watch_pid=""
work=$(mktemp -d /tmp/tikora-wire.XXXXXX)
cleanup_on_exit "$work" app_pid watch_pid listen_pid chronyd_pid xvfb_pid
app_log=$work/tikora.log
shots=$work
start_xvfb 320 1024x768 "$work/xvfb.log"
start_chronyd "$work/chrony" "$work/chronyd.log"
cd "$work" || fail "no work folder"
echo "load: $(uptime)"

# rate FROM TO MARKS: answers per second between two marks of a watch.
rate() {
  awk -v a="$1" -v b="$2" '$1 == a { ta = $2 } $1 == b { tb = $2 }
    END { if (tb > ta) printf "%.0f", (b - a) / (tb - ta); else print 0 }' "$3"
}

# open_search START: the program's search window at START, its layout read.
open_search() {
  start_app "$tikora" -s "$1"
  need_window search SearchServers "no search window"
  search_layout "$search" layout
  button_y=$((8 + 6 * H + 4 * T + (H + T) / 2))
  start_x=$((10 + 5 * W))
  stop_x=$((44 * W + 10 + 3 * W))
}
close_search() {
  click_client "$stop_x" "$button_y"
  stop_app
}

program_answering() {
  rm -f 127.0.0.223.txt
  open_search 127.0.0.223
  "$wire" watch 127.0.0.223.txt $warm $((warm + count)) >program-marks.txt &
  watch_pid=$!
  click_client "$start_x" "$button_y"
  wait "$watch_pid" || fail "the program's log did not grow"
  watch_pid=""
  close_search
  result=$(rate $warm $((warm + count)) program-marks.txt)
}
client_answering() {
  rm -f client.txt
  "$wire" watch client.txt $warm $((warm + count)) >client-marks.txt &
  watch_pid=$!
  "$wire" reference 127.0.0.223 $((warm + count)) 300 client.txt 2>/dev/null || fail "the client failed"
  wait "$watch_pid" || fail "the client's log did not grow"
  watch_pid=""
  result=$(rate $warm $((warm + count)) client-marks.txt)
}

echo "== answering: $count addresses up from 127.0.0.255 (after $warm more), chronyd on 127.0.0.0/8"
round=1
while [ "$round" -le "$rounds" ]; do
  program_answering
  p=$result
  client_answering
  c=$result
  awk -v p="$p" -v c="$c" -v r="$round" 'BEGIN {
    printf "round %d: program %6d/s (%5.1f us each), client %6d/s (%5.1f us each), ratio %.2f\n",
      r, p, 1e6 / p, c, 1e6 / c, p / c }'
  round=$((round + 1))
done

if [ "$flat" != 0 ]; then
  echo "== flat: the program over 65,536 answers up from 127.0.0.255"
  rm -f 127.0.0.255.txt
  open_search 127.0.0.255
  "$wire" watch 127.0.0.255.txt 1 1025 16384 17408 32768 33792 64512 65536 >flat-marks.txt &
  watch_pid=$!
  click_client "$start_x" "$button_y"
  wait "$watch_pid" || fail "the long search did not reach 65,536 answers"
  watch_pid=""
  close_search
  first=$(rate 1 1025 flat-marks.txt)
  last=$(rate 64512 65536 flat-marks.txt)
  awk -v f="$first" -v a="$(rate 16384 17408 flat-marks.txt)" -v b="$(rate 32768 33792 flat-marks.txt)" \
    -v l="$last" -v all="$(rate 1 65536 flat-marks.txt)" 'BEGIN {
    printf "first 1024: %d/s, from 16,384: %d/s, from 32,768: %d/s, last 1024: %d/s, last/first %.2f" \
      " (all 65,536: %d/s)\n", f, a, b, l, l / f, all }'
fi

if [ "$silent" = 0 ]; then
  echo "load: $(uptime)"
  exit 0
fi
end_process "$chronyd_pid"
chronyd_pid=""
"$wire" listen arrivals.txt 2>listen.log &
listen_pid=$!
poll_while "$listen_pid" 50 grep -q listening listen.log || fail "no silent server"

# gap FILE TIMEOUT: the mean and the median gap between arrivals beyond the
# timeout, in ms.
gap() {
  awk -v t="$2" 'NR > 1 { g[n++] = ($1 - last) * 1000 - t; sum += g[n - 1] } { last = $1 }
    END {
      if (!n) { print "nan nan"; exit }
      for (i = 1; i < n; i++) { v = g[i]; j = i - 1; while (j >= 0 && g[j] > v) { g[j + 1] = g[j]; j-- } g[j + 1] = v }
      printf "%.3f %.3f", sum / n, g[int(n / 2)] }' "$1"
}
for timeout in 300 10; do
  n=$((6000 / timeout))
  [ "$n" -ge 40 ] || n=40
  echo "== silent: $n addresses at $timeout ms, a server that never answers"
  : >arrivals.txt
  "$wire" reference 127.0.0.223 $((n + 1)) "$timeout" client-silent.txt 2>/dev/null
  c=$(gap arrivals.txt "$timeout")
  : >arrivals.txt
  open_search 127.0.0.223
  if [ "$timeout" != 300 ]; then
    click_client $((31 * W)) $((8 + H / 2))
    xdotool key ctrl+a
    xdotool type "$timeout"
    click_client $((24 * W)) $((8 + (H + T) / 2))
  fi
  click_client "$start_x" "$button_y"
  has_arrivals() { [ "$(wc -l <arrivals.txt)" -ge $((n + 1)) ]; }
  poll $((n * timeout / 50 + 100)) has_arrivals || fail "the program asked too few addresses"
  close_search
  head -n $((n + 1)) arrivals.txt >program-arrivals.txt
  p=$(gap program-arrivals.txt "$timeout")
  set -- $p $c
  awk -v pm="$1" -v pd="$2" -v cm="$3" -v cd="$4" -v t="$timeout" 'BEGIN {
    printf "timeout %3d ms: beyond the timeout per address (mean, median): program %.3f, %.3f ms;" \
      " client %.3f, %.3f ms; difference of the means %.3f ms\n", t, pm, pd, cm, cd, pm - cm }'
done
echo "load: $(uptime)"
