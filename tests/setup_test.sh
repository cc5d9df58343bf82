#!/usr/bin/env bash
# The set-up on a fresh machine, as a user without root and without sudo, in
# an environment with no locale: scripts/install-deps must say which packages
# are missing and what to run as root, and exit 1, never fail with a shell
# error. The system's id and dpkg-query are stood in for, so that every
# package looks missing and the user is not root.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
src=$1
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
printf '#!/bin/sh\necho 1000\n' > "$stubs/id"
printf '#!/bin/sh\nexit 1\n' > "$stubs/dpkg-query"
chmod +x "$stubs/id" "$stubs/dpkg-query"
ln -s "$(command -v grep)" "$stubs/grep"
status=0
err=$(env -i PATH="$stubs" HOME=/nonexistent "$(command -v bash)" "$src/scripts/install-deps" windows 2>&1 >/dev/null) || status=$?
printf '%s\n' "$err"
test "$status" = 1
grep -q '^install-deps: these packages are missing: cmake .* git cmark-gfm g++-mingw-w64-x86-64' <<<"$err"
grep -q '^  apt-get update && apt-get install -y cmake' <<<"$err"
! grep -q 'command not found\|No such file' <<<"$err"
echo "without root or sudo, install-deps says what to run as root"
