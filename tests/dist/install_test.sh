#!/bin/sh
# install_test: installs a finished build into a temporary prefix and checks
# what landed: exactly the expected files, the program, a desktop entry that
# validates without a remark, the help pages with an anchor per reference
# code, icon PNGs that decode to the program's own icon, and a man page that
# renders without warnings and documents the switches, files, clock right and
# exit status.
#
#   install_test.sh CMAKE BUILD_DIR ICON_TOOL
set -u
cmake_command=$1
build_dir=$2
icon_tool=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/tikora-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! "$cmake_command" --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

# --- what landed ---------------------------------------------------------
cat >"$work/expected" <<EOF
bin/tikora
share/applications/tikora.desktop
share/icons/hicolor/32x32/apps/tikora.png
share/icons/hicolor/48x48/apps/tikora.png
share/man/man1/tikora.1
share/tikora/code.html
share/tikora/help.html
EOF
(cd "$prefix" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) >"$work/landed"
if ! cmp -s "$work/expected" "$work/landed"; then
    fail "installed files differ from the expected set"
    diff "$work/expected" "$work/landed"
fi

# --- the program -----------------------------------------------------------
program=$prefix/bin/tikora
[ -x "$program" ] || fail "bin/tikora is not executable"
[ "$(head -c 4 "$program" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "bin/tikora is not an ELF program"

# --- desktop entry -------------------------------------------------------
desktop=$prefix/share/applications/tikora.desktop
if command -v desktop-file-validate >/dev/null; then
    remarks=$(desktop-file-validate "$desktop" 2>&1)
    status=$?
    [ $status -eq 0 ] || fail "desktop-file-validate exit status $status"
    [ -z "$remarks" ] || fail "desktop-file-validate remarks: $remarks"
else
    fail "desktop-file-validate missing (package desktop-file-utils)"
fi
for line in 'Type=Application' 'Exec=tikora' 'Icon=tikora' 'Terminal=false' 'StartupWMClass=tikora'; do
    grep -qx "$line" "$desktop" || fail "desktop entry lacks the line $line"
done

# --- help pages ------------------------------------------------------------
# The program finds them in share/tikora beside its bin folder; code.html has
# an anchor for every reference code the Explain window knows.
pages=$prefix/share/tikora
for code in LOCL PPS GPS DCF WWVB VLF; do
    [ "$(grep -c "id=\"$code\"" "$pages/code.html")" = 1 ] || fail "code.html lacks the one anchor of $code"
done
grep -q 'href="code.html"' "$pages/help.html" || fail "help.html does not link code.html"
if grep -q '\.example' "$pages/help.html" "$pages/code.html"; then
    fail "a help page names a site that does not exist"
fi

# --- icons -----------------------------------------------------------------
# Bytes 0-7 signature, 8-11 IHDR length 13, 12-15 "IHDR", 16-23 width and height.
check_png_header() {
    png=$1
    size=$2
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png: no PNG signature"
    [ "$(head -c 16 "$png" | tail -c 8 | od -An -tx1 | tr -d ' \n')" = 0000000d49484452 ] ||
        fail "$png: first chunk is not IHDR"
    expected=$(printf '%08x%08x' "$size" "$size")
    [ "$(head -c 24 "$png" | tail -c 8 | od -An -tx1 | tr -d ' \n')" = "$expected" ] ||
        fail "$png: IHDR is not ${size}x${size}"
}
icons=$prefix/share/icons/hicolor
check_png_header "$icons/32x32/apps/tikora.png" 32
check_png_header "$icons/48x48/apps/tikora.png" 48

# An independent decoder must read both files (checksums included) and see
# the same pixels, transparency included, as in the icon resource itself.
# Pixels are compared as "x,y: (r,g,b,a)" lines, so alpha counts as well.
pixels() {
    convert "$1" -depth 8 -alpha on txt:- | awk '{ print $1, $2 }'
}
if command -v convert >/dev/null; then
    for size in 32 48; do
        got=$(convert "$icons/${size}x${size}/apps/tikora.png" -format '%w %h %A' info: 2>&1)
        case $got in
            "$size $size "[Tt]rue* | "$size $size Blend"*) ;;
            *) fail "${size}x${size} icon decodes as: $got" ;;
        esac
    done
    if "$icon_tool" --xpm "$work/icon.xpm"; then
        pixels "$icons/32x32/apps/tikora.png" >"$work/png.pixels"
        pixels "$work/icon.xpm" >"$work/xpm.pixels"
        [ "$(wc -l <"$work/xpm.pixels")" -eq 1025 ] || fail "the icon resource does not read as 32x32 pixels"
        differing=$(diff "$work/png.pixels" "$work/xpm.pixels" | grep -c '^<')
        [ "$differing" -eq 0 ] || fail "32x32 icon differs from the icon resource in $differing pixels"
    else
        fail "the icon tool cannot write the resource as XPM"
    fi
else
    fail "ImageMagick's convert missing (package imagemagick)"
fi

# --- man page --------------------------------------------------------------
page=$prefix/share/man/man1/tikora.1
if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || fail "groff warnings: $warnings"
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$warnings" ] || fail "man warnings: $warnings"
    fi
    if command -v lexgrog >/dev/null; then
        lexgrog "$page" >/dev/null 2>&1 || fail "the NAME section cannot be parsed for the manual index"
    fi
    # Rendered without line filling, so no fact is split over two lines.
    printf '.na\n.nh\n.ll 1000n\n' | cat - "$page" |
        LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou 2>/dev/null | tr -s ' ' >"$work/page.txt"
    for fact in 'NAME' 'SYNOPSIS' 'OPTIONS' 'FILES' 'EXIT STATUS' \
        '-s' '-t' '-dwlevel' 'dotted IPv4 address' 'usage' \
        'ntphosts.txt' '%s %d %s %d %12.3f %d %d %s' 'address.txt' 'debugwin-out.txt' \
        'share/tikora/help.html' 'share/tikora/code.html' \
        'CAP_SYS_TIME' 'setcap cap_sys_time+ep' 'PRIVILEGE NOT HELD' \
        '0 Every normal end' '1 The network layer could not be started'; do
        grep -qF -- "$fact" "$work/page.txt" || fail "the rendered man page lacks: $fact"
    done
else
    echo "note: groff missing (package groff-base); man page rendering not checked"
fi

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "install into a temporary prefix: all checks passed"
