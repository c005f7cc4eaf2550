#!/usr/bin/env bash
# The Windows edition's .zip: one folder holding both programs, the licence
# and the README, and programs that import only DLLs every Windows has.
#
# Usage: tests/install/check_windows_zip.sh ZIP
set -euo pipefail
zip=$1
folder=$(basename "$zip" .zip)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

listed=$(unzip -Z1 "$zip" | sort)
expected=$(printf '%s\n' "$folder/LICENSE.txt" "$folder/README.txt" "$folder/quorvan.exe" "$folder/talmeris.exe")
if [ "$listed" != "$expected" ]; then
  echo "FAIL $zip holds:"; echo "$listed"; exit 1
fi
unzip -q "$zip" -d "$work"
status=0
for program in quorvan talmeris; do
  imports=$(x86_64-w64-mingw32-objdump -p "$work/$folder/$program.exe" | sed -n 's/^\s*DLL Name: //p' | sort -f | tr '\n' ' ')
  if [ "$imports" != "KERNEL32.dll msvcrt.dll " ]; then
    echo "FAIL $program.exe imports: $imports"; status=1
  fi
  echo "$program.exe: $(stat -c %s "$work/$folder/$program.exe") bytes, imports $imports"
done
grep -q "talmeris" "$work/$folder/README.txt" || { echo "FAIL README.txt names no program"; status=1; }
# Read in a console or Notepad of 80 columns: no line wraps.
if wide=$(tr -d '\r' < "$work/$folder/README.txt" | grep -n '.\{80,\}'); then
  echo "FAIL README.txt lines of 80 columns or more:"; echo "$wide"; status=1
fi
echo "$(basename "$zip"): $(stat -c %s "$zip") bytes"
exit $status
