#!/usr/bin/env bash
# The bundled examples, two ways:
#   output TOOL SOURCE_DIR  the tool documents examples/*.PAS exactly as the
#                           files checked in under examples/expected say
#                           (console.txt and each .INT, byte for byte)
#   compile SOURCE_DIR      every example is a unit that Free Pascal compiles
#                           in Turbo Pascal mode
set -euo pipefail
mode=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
case "$mode" in
  output)
    tool=$2 src=$3
    (cd "$work" && "$tool" "$src/examples/*.PAS" > console.txt 2> stderr.txt)
    diff -r --exclude=stderr.txt "$src/examples/expected" "$work"
    test ! -s "$work/stderr.txt"
    ;;
  compile)
    src=$2
    for unit in "$src"/examples/*.PAS; do
      cp "$unit" "$work/"
      (cd "$work" && fpc -Mtp -FU"$work" "$(basename "$unit")" > log.txt 2>&1) ||
        { cat "$work/log.txt"; echo "$(basename "$unit") does not compile"; exit 1; }
    done
    ;;
  *) echo "usage: examples_test.sh output TOOL SOURCE_DIR | compile SOURCE_DIR" >&2; exit 2 ;;
esac
