#!/usr/bin/env bash
# Installs the tool with `cmake --install` and from its .deb (unpacked into a
# temporary root with dpkg -x), and runs each installed binary on the
# examples: both must document them exactly as the built tool does. Both
# work from a copy of what they need, so that nothing is written into the
# build folder, which may hold files of another user's (the manifest of
# root's install of this build).
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

document() {  # TOOL DIR: documents the examples into DIR, keeping the console too
  mkdir -p "$2"
  (cd "$2" && "$1" "$src/examples/*.PAS" > console.txt)
}

document "$build/trevant" "$work/expected"

mkdir "$work/build"
cp "$build/trevant" "$build/trevant.1.gz" "$work/build/"
for f in cmake_install.cmake CPackConfig.cmake CPackProperties.cmake; do
  if [ -f "$build/$f" ]; then sed "s|$build|$work/build|g" "$build/$f" > "$work/build/$f"; fi
done
cmake --install "$work/build" --prefix "$work/prefix" > /dev/null
test -x "$work/prefix/bin/trevant"
test -f "$work/prefix/share/man/man1/trevant.1.gz"
document "$work/prefix/bin/trevant" "$work/installed"
diff -r "$work/expected" "$work/installed"

(cd "$work/build" && cpack -G DEB -B "$work/deb" > /dev/null)
deb=$(ls "$work"/deb/*.deb)
dpkg-deb --field "$deb" Package Version Depends
dpkg -x "$deb" "$work/root"
test -f "$work/root/usr/share/man/man1/trevant.1.gz"
document "$work/root/usr/bin/trevant" "$work/from-deb"
diff -r "$work/expected" "$work/from-deb"
echo "installed and packaged binaries document the examples as the built one does"
