#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows downloads from a built Windows tree:
#   package.sh BUILD_DIR OUT_DIR
# OUT_DIR/mixcalc-VERSION-windows-x64.zip, a folder that runs where it is
# unpacked, and OUT_DIR/mixcalc-VERSION-windows-x64.msi, its installer. The
# installer's Japanese texts are written by Windows Installer under Wine: run
# inside tests/windows/session.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ -n ${WINEPREFIX:-} ]] || { echo "package.sh: run inside tests/windows/session.sh (Wine)" >&2; exit 2; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
# MIXCALC_VERSION: the installer's version, for the installer test's upgrade.
version=${MIXCALC_VERSION:-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")}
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
# What wixl cannot write, in place of the stand-ins it wrote: the Japanese
# texts (the Start menu entries carry the names and descriptions of the
# desktop entries), the summary's language and flags, the registry's root.
entry() { sed -n "s/^$2=//p" "$here/../$1.desktop"; }
tab=$'\t'
{
  echo "@summary${tab}3${tab}帯分数の電卓 mixsum と mixprod"
  echo "@summary${tab}5${tab}帯分数,分数,電卓,mixsum,mixprod"
  echo "@summary${tab}7${tab}x64;1041"
  # 2: compressed; 8: asks for no elevation (the per-user install needs none)
  echo "@summary${tab}15${tab}#10"
  for program in mixsum mixprod; do
    echo "Shortcut${tab}${program}Shortcut${tab}Name${tab}$program|$(entry "$program" 'Name\[ja\]') ($program)"
    echo "Shortcut${tab}${program}Shortcut${tab}Description${tab}$(entry "$program" 'Comment\[ja\]')"
  done
  # HKMU, which wixl cannot write: the user's registry for a per-user
  # install, the machine's for a per-machine one.
  for value in MenuShortcutsValue InstallFolderValue; do
    echo "@number${tab}Registry${tab}$value${tab}Root${tab}-1"
  done
  echo "LaunchCondition${tab}NOT WIX_DOWNGRADE_DETECTED${tab}Description${tab}新しいバージョンの mixcalc がすでにインストールされています。"
} >"$stage/texts.txt"
grep -q "^Shortcut${tab}mixprodShortcut${tab}Description${tab}." "$stage/texts.txt" ||
  { echo "package.sh: no Japanese names in the desktop entries" >&2; exit 1; }
wine "$build/msitext.exe" "$(winepath -w "$out/$name.msi")" "$(winepath -w "$stage/texts.txt")" \
  </dev/null || { rm -f "$out/$name.msi"; echo "package.sh: the installer's Japanese texts were not written" >&2; exit 1; }
rm -rf "$stage"
echo "package.sh: $out/$name.zip, $out/$name.msi"
