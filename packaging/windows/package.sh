#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows downloads from a built Windows tree:
#   package.sh BUILD_DIR OUT_DIR
# OUT_DIR/mixcalc-VERSION-windows-x64.zip, a folder that runs where it is
# unpacked, and OUT_DIR/mixcalc-VERSION-windows-x64.msi, its installer.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ -n $version ]] || { echo "package.sh: no project version in $build" >&2; exit 1; }
name=mixcalc-$version-windows-x64
stage=$out/stage
rm -rf "$stage" "$out/$name.zip" "$out/$name.msi"
mkdir -p "$stage"
cmake --install "$build" --prefix "$stage/$name" >/dev/null
# Without their symbols, which only a debugger needs: the zip is 13 MB, not 22.
find "$stage/$name" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# Zip: one folder, as a user unpacks it. Fixed times and order, so the same
# tree gives the same zip.
find "$stage/$name" -exec touch -d '2026-01-01 00:00:00' {} +
(cd "$stage" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 -@ "$out/$name.zip")

# Installer: the files as wixl-heat lists them, under the install folder.
# wixl takes the files' paths relative to where it runs.
cp "$build/mixsum/mixsum.ico" "$stage/"
(
  cd "$stage"
  find "$name" -type f | LC_ALL=C sort |
    wixl-heat --prefix "$name/" --var var.Source --directory-ref INSTALLDIR \
      --component-group ProgramFiles --win64 >Files.wxs
  sed -e "s|@VERSION@|$version|g" "$here/mixcalc.wxs.in" >mixcalc.wxs
  wixl --arch x64 -D Source="$name" -D Win64=yes -o "$out/$name.msi" mixcalc.wxs Files.wxs
)
rm -rf "$stage"
echo "package.sh: $out/$name.zip, $out/$name.msi"
