#!/usr/bin/env bash
# Makes the Windows archive in the Windows build folder and lists it: it must
# hold the tool, the README, the manual page as HTML and the examples the
# README runs, and nothing else; the README's run over them is what the tool
# in the archive shows (under Wine).
# The README is CR LF text, and both it and the manual speak to the Windows
# prompt: the exit status as %ERRORLEVEL%, no command that only Unix has.
# Usage: zip_test.sh WINDOWS_BUILD_DIR
set -euo pipefail
build=$1
(cd "$build" && cpack -G ZIP > /dev/null)
zip="$build/trevant-0.9-win64.zip"
test -f "$zip"
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
printf '%s\n' "$listed"
test "$listed" = "$(printf 'README.txt\nexamples/\nexamples/CONSTS.PAS\nexamples/GEOMETRY.PAS\nexamples/STACKS.PAS\ntrevant.exe\ntrevant.html')"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
unzip -q "$zip" -d "$out"
shown=$(cd "$out/examples" && wine "$out/trevant.exe" '*.PAS' | tr -d '\r')
grep -- ' -=> \|Total functions' "$out/README.txt" | tr -d '\r' | sed 's/^  //' | head -4 |
  while IFS= read -r line; do
    if ! grep -qxF -- "$line" <<< "$shown"; then
      echo "README.txt shows a line the run over examples does not: $line" >&2
      exit 1
    fi
  done
grep -q 'TREVANT' "$out/trevant.html"

if grep -q $'[^\r]$\\|^$' "$out/README.txt"; then
  echo "README.txt: a line ends in LF alone" >&2
  exit 1
fi
for doc in README.txt trevant.html; do
  for unix in 'mkdir -p' 'iconv' 'man trevant' 'dpkg' 'No such file or directory' "'src/"; do
    if grep -qF -- "$unix" "$out/$doc"; then
      echo "$doc: holds the Unix-only '$unix'" >&2
      exit 1
    fi
  done
  grep -q '%ERRORLEVEL%' "$out/$doc" || { echo "$doc: names no %ERRORLEVEL%" >&2; exit 1; }
done
echo "the archive holds the tool, the README, the manual and the examples, for the Windows prompt"
