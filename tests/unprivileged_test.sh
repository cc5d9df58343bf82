#!/usr/bin/env bash
# Runs the end-to-end tests against the Windows build under Wine as a user
# without privileges, for whom access rights apply: Wine run by root ignores
# them, so the tests that need them are skipped there. Run by root, the tests
# run as the user nobody (TREVANT_TEST_UID, if set, names another), through
# setpriv; run by anyone else, as that user. Either way the tests, the tool,
# the Wine prefix, the home and the temporary folders lie in a folder of that
# user's own, since the build folder may be one that user cannot enter.
# Usage: unprivileged_test.sh TEST_BINARY WINDOWS_EXE [GTEST_ARG...]
set -euo pipefail
tests=$1 exe=$2
shift 2

if [ "$(id -u)" = 0 ]; then
  uid=${TREVANT_TEST_UID:-65534}
  gid=$(getent passwd "$uid" | cut -d: -f4)
  gid=${gid:-$uid}
  as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)
  # Under /tmp, which every user can enter, and not under root's own TMPDIR.
  top=$(mktemp -d /tmp/trevant-unprivileged-XXXXXX)
  chown "$uid:$gid" "$top"
else
  as_user=()
  top=$(mktemp -d)
fi
cleanup() {
  "${as_user[@]}" env WINEPREFIX="$top/wineprefix" sh -c 'wineserver -k 2> /dev/null || true'
  chmod -R u+rwX "$top" 2> /dev/null || true
  rm -rf "$top"
}
trap cleanup EXIT

"${as_user[@]}" mkdir "$top/bin" "$top/home" "$top/tmp"
"${as_user[@]}" install -m 0755 /dev/stdin "$top/bin/cli_tests" < "$tests"
"${as_user[@]}" install -m 0755 /dev/stdin "$top/bin/trevant.exe" < "$exe"

cd "$top"
"${as_user[@]}" env -i PATH="$PATH" HOME="$top/home" TMPDIR="$top/tmp" \
  WINEPREFIX="$top/wineprefix" WINEDEBUG=-all LC_ALL=C.UTF-8 \
  TREVANT_TEST_WINDOWS_EXE="$top/bin/trevant.exe" \
  sh -c '
    [ "$(id -u)" != 0 ] || { echo "unprivileged_test.sh: still root" >&2; exit 1; }
    echo "as $(id -un 2> /dev/null || id -u), in $HOME"
    wine "$TREVANT_TEST_WINDOWS_EXE" > /dev/null
    exec "$@"' sh "$top/bin/cli_tests" "$@"
