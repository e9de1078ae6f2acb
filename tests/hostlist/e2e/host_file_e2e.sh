#!/bin/sh
# End-to-end test of the host file with the real program under a private
# Xvfb, inside the sandbox, run by an ordinary user (nobody, through
# setpriv): ntphosts.txt is a symbolic link to the user's private file, which
# starts with a UTF-8 byte-order mark and ends without a line break. The
# window shows the first host under its own name; File > Save(append) starts
# a new line after the unfinished one; File > Save(overwrite) writes the
# hosts. Both keep the link, the file's mode and owner, and leave nothing
# beside it. Made read-only, the file is refused with a box and kept.
# Screenshots are kept in OUTPUT_FOLDER. Exits 77 (skipped) unless root.
# Usage: host_file_e2e.sh TIKORA OUTPUT_FOLDER
set -u
tikora=$1
. "$(dirname "$0")/../../sandbox/lib.sh"
require_sandbox host_file_e2e
if [ "$(id -u)" != 0 ]; then
  echo "host_file_e2e: running the program as nobody needs root; skipped"
  exit 77
fi
use_output "$2"

work=$(mktemp -d /tmp/tikora-e2e-hostfile.XXXXXX)
cleanup_on_exit "$work" app_pid xvfb_pid
app_log=$out/tikora.log
file=$work/user/data/hosts.txt
fail() {
  echo "host_file_e2e: $*"
  show_file tikora "$app_log"
  show_file hosts.txt "$file"
  ls -la "$work/user" "$work/user/data"
  exit 1
}

start_xvfb 230 1024x768 "$out/xvfb.log"

chmod 755 "$work"
mkdir "$work/user" "$work/user/data"
bom=$(printf '\357\273\277')
printf '%s\n%s\n%s' "${bom}bom-host" "# mine" "hand-written" >"$file"
ln -s data/hosts.txt "$work/user/ntphosts.txt"
chown -R nobody:nogroup "$work/user"
chmod 600 "$file"
cd "$work/user" || fail "no work folder"

start_app setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/user" "$tikora"
need_window main Tikora "no window titled Tikora"
shot start

line_a='bom-host 0 - -1        0.000 -1 -1 -'
line_b='hand-written 0 - -1        0.000 -1 -1 -'

# kept: the link, the file's owner and mode, and no other file beside them.
kept() {
  [ -L ntphosts.txt ] && [ "$(readlink ntphosts.txt)" = data/hosts.txt ] || fail "$1: ntphosts.txt is no longer the link"
  [ "$(stat -c %U:%G:%a "$file")" = "nobody:nogroup:$2" ] || fail "$1: the file is $(stat -c %U:%G:%a "$file")"
  [ "$(ls -A data)" = hosts.txt ] || fail "$1: beside the file: $(ls -A data)"
  [ "$(ls -A | tr '\n' ' ')" = ".fltk data ntphosts.txt " ] || fail "$1: beside the link: $(ls -A)"
}

# holds TEXT: the file holds TEXT (trailing line breaks aside).
holds() {
  [ "$(cat "$file")" = "$1" ]
}

menu f a
expected=$(printf '%s\n%s\n%s\n%s\n%s' "${bom}bom-host" "# mine" "hand-written" "$line_a" "$line_b")
poll 30 holds "$expected" || fail "after Save(append) the file holds other lines"
kept "Save(append)" 600

menu f s
expected=$(printf '%s\n%s' "$line_a" "$line_b")
poll 30 holds "$expected" || fail "after Save(overwrite) the file holds other lines"
kept "Save(overwrite)" 600

chmod 444 "$file"
menu f s
need_window box Error "a save to a read-only file showed no box"
shot refused
holds "$expected" || fail "the read-only file was changed"
kept "the refused save" 444
xdotool key Return
sleep 0.5
window_gone Error || fail "the box stayed"

menu f x
finish "File > Exit"
echo "host_file_e2e: ok"
