#!/usr/bin/env bash
# Makes the Windows archive in the Windows build folder and lists it: it must
# hold the tool, the README and the manual page as HTML, and nothing else.
# Usage: zip_test.sh WINDOWS_BUILD_DIR
set -euo pipefail
build=$1
(cd "$build" && cpack -G ZIP > /dev/null)
zip="$build/trevant-0.9-win64.zip"
test -f "$zip"
listed=$(unzip -Z1 "$zip" | LC_ALL=C sort)
printf '%s\n' "$listed"
test "$listed" = "$(printf 'README.md\ntrevant.exe\ntrevant.html')"
unzip -p "$zip" trevant.html | grep -q 'TREVANT'
echo "the archive holds the tool, the README and the manual"
