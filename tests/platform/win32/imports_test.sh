#!/bin/sh
# The Windows program is one file: it may import only DLLs that every
# Windows has itself, never a C++ runtime or thread library that would have
# to be shipped beside it.
# Usage: imports_test.sh OBJDUMP PROGRAM.exe
set -u
objdump=$1
program=$2
allowed=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll shell32.dll user32.dll winmm.dll wsock32.dll "
imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || { echo "imports_test: no imports read from $program"; exit 1; }
bad=0
for dll in $imports; do
  case "$allowed" in
  *" $dll "*) ;;
  *) echo "imports_test: $program needs $dll, which Windows does not have itself"; bad=1 ;;
  esac
done
[ "$bad" = 0 ] && echo "imports_test: $(echo $imports)"
exit "$bad"
