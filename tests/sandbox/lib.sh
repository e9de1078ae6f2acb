# Shell helpers for the scripts that drive the real program (or the FLTK
# probe) on a private Xvfb, most of them inside the network sandbox: chronyd
# as the server on 127.0.0.0/8, a display of our own, waiting for windows,
# clicks, screenshots and crops, the layouts of the main and the search
# window as found on the screen, and ending every process started here by
# its own pid when the script exits. POSIX sh, safe under set -eu.
#
#   . tests/sandbox/lib.sh
#
# The sourcing script defines fail MESSAGE (reports and exits 1), which these
# helpers call on failure, and may set:
#   shots        folder of the screenshots (shot, pixel, crop, mark_y)
#   crops        folder of the crops (crop, differ); default: shots
#   app_log      where start_app sends the program's output
#   click_pause  seconds to wait after each click (default 0.3)
# The helpers set app_pid, xvfb_pid and chronyd_pid; screen_w and screen_h;
# X, Y, WIDTH and HEIGHT (geometry); client_left and client_top, where
# click_client's coordinates start; W, H, RH and T of the window layouts.
# Their own variables start with lib_.

app_pid=""
xvfb_pid=""
chronyd_pid=""
click_pause=0.3
app_log=/dev/null

# require_sandbox NAME: ends the script unless it runs inside
# tests/sandbox/in-sandbox, where no packet can leave the machine.
require_sandbox() {
  if [ "${TIKORA_SANDBOX:-}" != 1 ]; then
    echo "$1: runs only inside tests/sandbox/in-sandbox; nothing done" >&2
    exit 2
  fi
}

# use_output FOLDER: makes FOLDER, as an absolute path, the place of the
# screenshots and logs (out and shots), without those of an earlier run.
use_output() {
  mkdir -p "$1"
  out=$(cd "$1" && pwd)
  shots=$out
  rm -f "$out"/*.png "$out"/*.log
}

# show_file LABEL FILE: FILE's lines, each after "  LABEL> ", if it exists.
show_file() {
  if [ -f "$2" ]; then sed "s/^/  $1> /" "$2"; fi
}

# ---- Processes -------------------------------------------------------------

# end_process PID: ends a process this script started, by its pid, and reaps
# it. An empty PID or one that has already ended is no error, also under
# set -e, so a cleanup goes on to the next process.
end_process() {
  if [ -n "$1" ]; then
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
  fi
  return 0
}

# ended PID: true once the process has ended.
ended() {
  ! kill -0 "$1" 2>/dev/null
}

# cleanup_on_exit FOLDER VAR...: when the script exits, also through a
# signal, ends the processes whose pids the variables named VAR then hold,
# in this order, and removes FOLDER ("" for none).
cleanup_on_exit() {
  lib_cleanup_folder=$1
  shift
  lib_cleanup_vars="$*"
  trap lib_cleanup EXIT
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}
lib_cleanup() {
  for lib_var in $lib_cleanup_vars; do
    eval "end_process \"\${$lib_var:-}\""
  done
  if [ -n "$lib_cleanup_folder" ]; then rm -rf "$lib_cleanup_folder"; fi
}

# poll TENTHS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (returns 0) or has failed TENTHS times (returns 1).
poll() {
  lib_poll "" "$@"
}
# poll_while PID TENTHS COMMAND...: the same, but gives up as soon as the
# process PID has ended.
poll_while() {
  lib_poll "$@"
}
lib_poll() {
  lib_watched=$1
  lib_tries=$2
  shift 2
  while [ "$lib_tries" -gt 0 ]; do
    if "$@"; then return 0; fi
    if [ -n "$lib_watched" ] && ended "$lib_watched"; then return 1; fi
    lib_tries=$((lib_tries - 1))
    sleep 0.1
  done
  return 1
}

# within SECONDS COMMAND...: runs COMMAND every tenth of a second until it
# succeeds (returns 0) or SECONDS of real time have passed (returns 1, after
# one last try), however long each try takes on a busy machine.
within() {
  lib_deadline=$(($(date +%s) + $1))
  shift
  while ! "$@"; do
    if [ "$(date +%s)" -ge "$lib_deadline" ]; then
      "$@"
      return
    fi
    sleep 0.1
  done
}

# start_app PROGRAM ARGS...: runs the program in the background, its output
# in app_log; app_pid is its pid.
start_app() {
  "$@" >"$app_log" 2>&1 &
  app_pid=$!
}
# wait_app WHAT: waits up to 10 s for the program to end and puts its exit
# code into app_status; fails if it still runs.
wait_app() {
  poll 100 ended "$app_pid" || fail "$1: the program did not end"
  if wait "$app_pid"; then app_status=0; else app_status=$?; fi
  app_pid=""
}
# finish WHAT: wait_app, and fails unless the exit code is 0.
finish() {
  wait_app "$1"
  [ "$app_status" = 0 ] || fail "$1: exit code $app_status, not 0"
}
# stop_app: ends the program by its pid (there is no window manager to
# close it).
stop_app() {
  end_process "$app_pid"
  app_pid=""
}

# own_pid_namespace SCRIPT ARGS...: runs SCRIPT with ARGS again in a process
# namespace of its own, unless it already runs in one made so. Wine starts
# service processes that leave their parent; should the script be killed
# before it could end them, the system ends them with the namespace.
own_pid_namespace() {
  if [ "${TIKORA_OWN_PIDS:-}" != "$(readlink /proc/self/ns/mnt)" ]; then
    # --mount-proc makes a mount namespace too, inside the sandbox's; the
    # mark names it, so that the stage inside knows it is there.
    exec unshare --pid --fork --kill-child --mount-proc --propagation private \
      sh -c 'TIKORA_OWN_PIDS=$(readlink /proc/self/ns/mnt) exec "$0" "$@"' "$@"
  fi
}

# ---- Servers ---------------------------------------------------------------

# start_chronyd FOLDER LOG: chronyd as a stratum 3 server on every address
# of 127.0.0.0/8, always with -x so it never touches the clock, with a
# configuration of its own in FOLDER and its messages in LOG; returns once it
# answers with the stratum of its local reference. Only inside the sandbox.
start_chronyd() {
  require_sandbox start_chronyd
  mkdir -p "$1"
  cat >"$1/chrony.conf" <<CONF
local stratum 3
allow 127.0.0.0/8
port 123
cmdport 0
bindcmdaddress /
pidfile $1/chronyd.pid
driftfile $1/drift
CONF
  chronyd -x -d -u root -f "$1/chrony.conf" >/dev/null 2>"$2" &
  chronyd_pid=$!
  poll_while "$chronyd_pid" 100 lib_chronyd_answers || fail "chronyd does not answer: $(cat "$2")"
}
# ntpdig only reads the server's time here (no -s or -S: it never sets it).
lib_chronyd_answers() {
  ntpdig -t 1 127.0.0.1 2>/dev/null | grep -q ' s3 '
}

# start_xvfb FIRST WIDTHxHEIGHT LOG: an Xvfb of our own (no TCP) on the
# first display number from a random one of FIRST to FIRST + 49 on that is
# free and whose server starts, eight tries; exports DISPLAY and sets
# screen_w and screen_h.
start_xvfb() {
  # Not from the pid, which is the same small number in every process
  # namespace of its own (own_pid_namespace).
  lib_n=$(($1 + $(od -An -N1 -tu1 /dev/urandom) % 50))
  screen_w=${2%x*}
  screen_h=${2#*x}
  for lib_attempt in 1 2 3 4 5 6 7 8; do
    if [ ! -e "/tmp/.X$lib_n-lock" ] && [ ! -e "/tmp/.X11-unix/X$lib_n" ]; then
      Xvfb ":$lib_n" -screen 0 "${2}x24" -nolisten tcp >"$3" 2>&1 &
      xvfb_pid=$!
      # A server that lost the display to another one started at the same
      # moment ends at once; the display that answers is then not ours.
      if poll_while "$xvfb_pid" 50 xdpyinfo -display ":$lib_n" >/dev/null 2>&1 && sleep 0.2 &&
        ! ended "$xvfb_pid"; then
        DISPLAY=":$lib_n"
        export DISPLAY
        return 0
      fi
      end_process "$xvfb_pid"
      xvfb_pid=""
    fi
    lib_n=$((lib_n + 1))
  done
  cat "$3" >&2
  fail "no Xvfb display could be started"
}

# ---- Windows ---------------------------------------------------------------

# wait_window TITLE: the id of the visible window whose whole title matches
# TITLE (a regular expression), waiting up to 10 s; empty if none came.
wait_window() {
  timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
# shown_window TITLE: the same without waiting.
shown_window() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}
# await_window VAR TITLE SECONDS WHY: waits up to SECONDS of real time for a
# visible window whose whole title matches TITLE and puts its id into the
# variable VAR; fails with WHY if none came.
await_window() {
  within "$3" lib_window_shown "$2" || fail "$4"
  eval "$1=\$lib_id"
}
lib_window_shown() {
  lib_id=$(shown_window "$1")
  [ -n "$lib_id" ]
}
# window_gone TITLE: true when no visible window has this title.
window_gone() {
  [ -z "$(shown_window "$1")" ]
}
# need_window VAR TITLE WHY: waits for the window as wait_window and puts its
# id into the variable VAR, then gives it half a second to paint; fails with
# WHY if none came.
need_window() {
  lib_id=$(wait_window "$2")
  [ -n "$lib_id" ] || fail "$3"
  eval "$1=\$lib_id"
  sleep 0.5
}
# geometry WINDOW: sets X, Y, WIDTH and HEIGHT to the window's place on the
# screen and its size.
geometry() {
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# menu KEY ITEM: picks an item of a menu bar by its keys (Alt+KEY, then ITEM).
menu() {
  xdotool key "alt+$1"
  sleep 0.3
  xdotool key "$2"
  sleep 0.5
}
# click_at X Y: a left click at a screen point, then click_pause seconds.
click_at() {
  xdotool mousemove "$1" "$2" click 1
  sleep "$click_pause"
}
# click_client X Y: a left click at a point of the client area whose top
# left corner is at client_left, client_top on the screen (below the menu
# bar of a window with one).
click_client() {
  click_at $((client_left + $1)) $((client_top + $2))
}

# ---- Screenshots -------------------------------------------------------------

# shot NAME: the whole screen as $shots/NAME.png.
shot() {
  import -window root "$shots/$1.png" || fail "no screenshot $1"
}
# shot_window WINDOW FILE: the window alone, without the pointer, as a small
# PNG without metadata.
shot_window() {
  xdotool mousemove $((screen_w - 4)) $((screen_h - 8))
  sleep 0.3
  import -window "$1" -strip -define png:compression-level=9 "$2" || fail "no screenshot $2"
}
# pixel SHOT X Y: the colour of one pixel of $shots/SHOT.png as #RRGGBB.
pixel() {
  convert "$shots/$1.png" -crop "1x1+$2+$3" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1
}
# crop SHOT NAME X Y WIDTH HEIGHT: a part of $shots/SHOT.png as
# $crops/NAME.png.
crop() {
  convert "$shots/$1.png" -crop "${5}x${6}+${3}+${4}" +repage "${crops:-$shots}/$2.png"
}
# differ A B: how many pixels of the crops A and B differ.
differ() {
  compare -metric AE "${crops:-$shots}/$1.png" "${crops:-$shots}/$2.png" null: 2>&1 | cut -d' ' -f1
}
# mark_y SHOT X TOP HEIGHT: the first row from TOP on, within HEIGHT rows,
# where column X of $shots/SHOT.png shows (160,160,255), the colour of the
# main window's header and of the search window's labels; empty if none.
mark_y() {
  lib_y=$(convert "$shots/$1.png" -crop "1x$4+$2+$3" -depth 8 txt:- |
    grep -i '#A0A0FF' | head -n 1 | cut -d, -f2 | cut -d: -f1)
  if [ -n "$lib_y" ]; then echo $(($3 + lib_y)); fi
}

# labels_drawn SHOT: takes the screenshot SHOT and is true once it shows the
# labels on (160,160,255) of the window of the last geometry (the main
# window's header line, the search window's "Start IP"), drawn from 10 to
# the right of the client area's left edge.
labels_drawn() {
  shot "$1"
  [ -n "$(mark_y "$1" $((X + 16)) "$Y" "$HEIGHT")" ]
}

# ---- Window layouts ------------------------------------------------------------

# main_layout WINDOW SHOT: for a main window, takes the screenshot SHOT and
# sets W and H (the window is 100W wide and 28H high), RH (a row's height)
# and client_left, client_top: its header line is drawn 4H + 10 below the
# top of the client area.
main_layout() {
  geometry "$1"
  W=$((WIDTH / 100))
  H=$((HEIGHT / 28))
  RH=$((H + H / 3))
  shot "$2"
  lib_top=$(mark_y "$2" $((X + 11)) 0 $((Y + HEIGHT)))
  [ -n "$lib_top" ] || fail "no header line of the main window in the screenshot $2"
  client_left=$X
  client_top=$((lib_top - 4 * H - 10))
}
# search_layout WINDOW SHOT: the same for a search window, which is 24W +
# (default width)/3 wide and 20H + (default height)/3 high, a default window
# taking three quarters of the screen each way; T is H/3, and the "Start IP"
# label is drawn 8 + H + T below the top of the client area.
search_layout() {
  geometry "$1"
  W=$(((WIDTH - screen_w * 3 / 4 / 3) / 24))
  H=$(((HEIGHT - screen_h * 3 / 4 / 3) / 20))
  T=$((H / 3))
  shot "$2"
  lib_top=$(mark_y "$2" $((X + 12)) "$Y" "$HEIGHT")
  [ -n "$lib_top" ] || fail "no Start IP label of the search window in the screenshot $2"
  client_left=$X
  client_top=$((lib_top - (8 + H + T)))
}

# colour_runs SHOT Y COLOUR: the runs of pixels of COLOUR (#RRGGBB) on row Y
# of $shots/SHOT.png, one "FIRST LAST" (x, inclusive) a line, left to right.
colour_runs() {
  convert "$shots/$1.png" -crop "${screen_w}x1+0+$2" -depth 8 txt:- | grep -i "$3" |
    awk -F'[,:]' '{ x = $1; if (x != last + 1) { if (first != "") print first, last; first = x } last = x }
                  END { if (first != "") print first, last }'
}
# colour_height SHOT X Y COLOUR: how many pixels of COLOUR column X of
# $shots/SHOT.png holds from row Y down without a break.
colour_height() {
  convert "$shots/$1.png" -crop "1x$((screen_h - $3))+$2+$3" -depth 8 txt:- | grep -i "$4" |
    awk -F'[,:]' '$2 != NR - 1 { exit } { n = NR } END { print n + 0 }'
}

# wine_main_layout WINDOW SHOT: main_layout for a main window of the Windows
# build under Wine, whose X window is the window without the frame a window
# manager would draw (and none draws it here) but with Wine's own menu bar
# and borders, so that its size tells nothing exact. Everything comes from
# the screenshot SHOT instead: the header's labels on (160,160,255), drawn
# H high, "DNS" at x 10 and "NTP HOST" at 10W + 10 of the client area, the
# line 4H + 10 below its top.
wine_main_layout() {
  geometry "$1"
  lib_shot=$2
  shot "$lib_shot"
  lib_top=$(mark_y "$lib_shot" $((X + 16)) "$Y" "$HEIGHT")
  [ -n "$lib_top" ] || fail "no header line of the main window in the screenshot $lib_shot"
  lib_runs=$(colour_runs "$lib_shot" "$lib_top" '#A0A0FF' | head -n 2 | cut -d' ' -f1 | tr '\n' ' ')
  # shellcheck disable=SC2086
  set -- $lib_runs
  [ $# = 2 ] || fail "the header line of the screenshot $lib_shot shows no DNS and NTP HOST labels"
  client_left=$(($1 - 10))
  W=$((($2 - $1) / 10))
  H=$(colour_height "$lib_shot" "$1" "$lib_top" '#A0A0FF')
  [ "$W" -gt 0 ] && [ "$H" -gt 0 ] || fail "no layout found in the screenshot $lib_shot"
  RH=$((H + H / 3))
  client_top=$((lib_top - 4 * H - 10))
}
# wine_search_layout WINDOW SHOT: the same for a search window under Wine:
# "Start IP" on (160,160,255) at (10, 8 + H + T), H high, and in the result
# list's heading on (100,255,200) "resp" at (16W + 10, 8 + 12H + 6T); sets
# W, H, T, client_left and client_top.
wine_search_layout() {
  geometry "$1"
  lib_shot=$2
  shot "$lib_shot"
  lib_top=$(mark_y "$lib_shot" $((X + 16)) "$Y" "$HEIGHT")
  [ -n "$lib_top" ] || fail "no Start IP label of the search window in the screenshot $lib_shot"
  lib_first=$(colour_runs "$lib_shot" "$lib_top" '#A0A0FF' | head -n 1 | cut -d' ' -f1)
  H=$(colour_height "$lib_shot" "$lib_first" "$lib_top" '#A0A0FF')
  [ "$H" -gt 0 ] || fail "no Start IP label in the screenshot $lib_shot"
  T=$((H / 3))
  client_left=$((lib_first - 10))
  client_top=$((lib_top - 8 - H - T))
  # The heading: "     I  P      " at 4W, then "resp".
  lib_resp=$(colour_runs "$lib_shot" $((client_top + 8 + 12 * H + 6 * T)) '#64FFC8' | sed -n 2p | cut -d' ' -f1)
  [ -n "$lib_resp" ] || fail "the search window of the screenshot $lib_shot shows no resp heading"
  W=$(((lib_resp - client_left - 10) / 16))
  [ "$W" -gt 0 ] || fail "no layout found in the screenshot $lib_shot"
}

# ---- Wine ------------------------------------------------------------------------

# start_wine FOLDER [TEMPLATE]: a Wine of our own, inside the sandbox only: a
# private tmpfs on /tmp/.wine-<uid>, where Wine's wineservers keep their
# sockets, and TMPDIR in FOLDER, where Debian's keep them, so that no other
# Wine on the machine is reached and nothing is left in /tmp; the prefix
# FOLDER/prefix, laid over the prefix TEMPLATE when one is given (a copy of it
# where the system cannot lay one folder over another), else made new with
# wineboot; and a wineserver of our own, wineserver_pid. Sets wine (the
# loader) and exports WINEPREFIX; nothing lands in the user's home. Without
# a display (start_xvfb) the programs run without X.
start_wine() {
  require_sandbox start_wine
  # Wine takes only an absolute WINEPREFIX.
  mkdir -p "$1"
  lib_wine_folder=$(cd "$1" && pwd)
  wine=${TIKORA_WINE:-/usr/lib/wine/wine64}
  lib_wineserver=${TIKORA_WINESERVER:-/usr/lib/wine/wineserver64}
  [ -x "$wine" ] || fail "no Wine loader at $wine (Debian package wine64)"
  [ -x "$lib_wineserver" ] || lib_wineserver=/usr/lib/wine/wineserver
  lib_wine_sockets=/tmp/.wine-$(id -u)
  # Mounted once per sandbox: a second Wine of the same sandbox shares it.
  if [ "${TIKORA_WINE_SOCKETS:-}" != "$(readlink /proc/self/ns/mnt)" ]; then
    mkdir -p "$lib_wine_sockets"
    mount -t tmpfs -o mode=0700 tikora-wine "$lib_wine_sockets" || fail "cannot mount a tmpfs on $lib_wine_sockets"
    TIKORA_WINE_SOCKETS=$(readlink /proc/self/ns/mnt)
    export TIKORA_WINE_SOCKETS
  fi
  mkdir -p "$lib_wine_folder/home" "$lib_wine_folder/tmp"
  TMPDIR=$lib_wine_folder/tmp
  HOME=$lib_wine_folder/home
  XDG_CONFIG_HOME=$HOME/.config
  XDG_DATA_HOME=$HOME/.local/share
  XDG_CACHE_HOME=$HOME/.cache
  WINEPREFIX=$lib_wine_folder/prefix
  # No debug output, no installers for .NET and the HTML engine, no menu
  # entries or file associations made on the desktop.
  WINEDEBUG=-all
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export TMPDIR HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
  if [ -z "$xvfb_pid" ]; then unset DISPLAY; fi
  mkdir -p "$WINEPREFIX"
  if [ -n "${2:-}" ] && [ -d "$2/drive_c" ]; then
    mkdir -p "$lib_wine_folder/upper" "$lib_wine_folder/work"
    if ! mount -t overlay tikora-wine-prefix \
        -o "lowerdir=$2,upperdir=$lib_wine_folder/upper,workdir=$lib_wine_folder/work" "$WINEPREFIX" 2>/dev/null; then
      cp -a "$2/." "$WINEPREFIX/" || fail "cannot copy the Wine prefix $2"
    fi
    lib_wine_start_server
  else
    lib_wine_start_server
    "$wine" wineboot -i >"$lib_wine_folder/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$lib_wine_folder/wineboot.log")"
  fi
}
# The server is started here, before any program, so that its pid is ours;
# -p keeps it while no program runs. A program started before its socket
# exists would start a server of its own. In a session of its own, a signal
# to this script's process group leaves it to end_wine, which ends Wine's
# service processes through it (they outlive a server that is gone).
lib_wine_start_server() {
  setsid "$lib_wineserver" -f -p >"$lib_wine_folder/wineserver.log" 2>&1 &
  wineserver_pid=$!
  poll_while "$wineserver_pid" 100 lib_wine_server_ready ||
    fail "the wineserver did not start: $(cat "$lib_wine_folder/wineserver.log")"
}
lib_wine_server_ready() {
  for lib_socket in "$lib_wine_sockets"/server-*/socket "$TMPDIR"/wine-*/server-*/socket; do
    [ -S "$lib_socket" ] && return 0
  done
  return 1
}

# end_wine: ends every program of our wineserver, then the server, by its
# pid, and takes the prefix's overlay away. No error if Wine never started.
end_wine() {
  if [ -n "${wineserver_pid:-}" ]; then
    "$lib_wineserver" -k 2>/dev/null || true
    end_process "$wineserver_pid"
    wineserver_pid=""
  fi
  if [ -n "${WINEPREFIX:-}" ]; then umount "$WINEPREFIX" 2>/dev/null || true; fi
  return 0
}
