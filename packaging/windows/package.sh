#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows downloads from a built Windows tree:
#   package.sh BUILD_DIR OUT_DIR
# OUT_DIR/mixcalc-VERSION-windows-x64.zip, a folder that runs where it is
# unpacked; OUT_DIR/mixcalc-VERSION-windows-x64.msi, its installer;
# OUT_DIR/source/, what they were built from (this tree, with the scripts that
# built them and their Qt, and Debian's source of that Qt); OUT_DIR/SHA256SUMS,
# the checksums of all of these, as sha256sum -c reads them. The installer's
# Japanese texts are written by Windows Installer under Wine: run inside
# tests/windows/session.sh.
#
# The same tree gives the same bytes, wherever, whenever and in whatever time
# zone it is packaged: every time in them is SOURCE_DATE_EPOCH (by default the
# time of debian/changelog's newest entry), in UTC.
#
# Signed with Authenticode (SHA-256), every program and library before they
# go into the zip and the installer, then the installer, when
#   MIXCALC_SIGN_PKCS12          names a PKCS#12 file (the key and its
#                                certificate chain), and
#   MIXCALC_SIGN_PASSWORD_FILE   a file whose first line is its password;
# or, for a key that stays in a token (PKCS#11):
#   MIXCALC_SIGN_PKCS11_MODULE   the token's PKCS#11 module,
#   MIXCALC_SIGN_KEY             the key's pkcs11: URI,
#   MIXCALC_SIGN_CERTS           the certificate chain (PEM), and
#   MIXCALC_SIGN_PASSWORD_FILE   a file whose first line is the token's PIN.
# MIXCALC_SIGN_TIMESTAMP_URL, if set, names the RFC 3161 time-stamp server
# that counter-signs each signature (the bytes then differ on every run).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[[ -n ${WINEPREFIX:-} ]] || { echo "package.sh: run inside tests/windows/session.sh (Wine)" >&2; exit 2; }
die() { echo "package.sh: $*" >&2; exit 1; }
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
sources=$(cd "$here/../.." && pwd)
# MIXCALC_VERSION: the installer's version, for the installer test's upgrade.
version=${MIXCALC_VERSION:-$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")}
[[ -n $version ]] || die "no project version in $build"
# Windows Installer compares three numbers: major and minor up to 255, the
# build up to 65535 (CMakeLists.txt checks the project's version so).
[[ $version =~ ^(0|[1-9][0-9]{0,2})\.(0|[1-9][0-9]{0,2})\.(0|[1-9][0-9]{0,4})$ ]] &&
  ((BASH_REMATCH[1] <= 255 && BASH_REMATCH[2] <= 255 && BASH_REMATCH[3] <= 65535)) ||
  die "the version '$version' is not MAJOR.MINOR.BUILD within 255.255.65535"
qt=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6/*$|\1|p' "$build/CMakeCache.txt")
qt=${qt:-${MIXCALC_WINDOWS_QT:-}}
[[ -f $qt/mixcalc-source/files.tsv ]] ||
  die "the Qt in '$qt' keeps no record of its source: build it with this tree's build-qt.sh"

SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l "$sources/debian/changelog" -STimestamp)}
# strip writes SOURCE_DATE_EPOCH into the PE headers; zip and wixl write
# times in the local time zone.
export SOURCE_DATE_EPOCH TZ=UTC
umask 022

signer=()
if [[ -n ${MIXCALC_SIGN_PKCS12:-} ]]; then
  signer=(-pkcs12 "$MIXCALC_SIGN_PKCS12")
elif [[ -n ${MIXCALC_SIGN_PKCS11_MODULE:-} ]]; then
  [[ -n ${MIXCALC_SIGN_KEY:-} && -r ${MIXCALC_SIGN_CERTS:-} ]] ||
    die "MIXCALC_SIGN_PKCS11_MODULE needs MIXCALC_SIGN_KEY (a pkcs11: URI) and MIXCALC_SIGN_CERTS (a PEM file)"
  signer=(-pkcs11module "$MIXCALC_SIGN_PKCS11_MODULE" -key "$MIXCALC_SIGN_KEY" -certs "$MIXCALC_SIGN_CERTS")
fi
if ((${#signer[@]})); then
  command -v osslsigncode >/dev/null || die "osslsigncode not found (package osslsigncode)"
  # The password is read from its file by osslsigncode: never on a command
  # line, which every user of the machine can read.
  [[ -r ${MIXCALC_SIGN_PASSWORD_FILE:-} ]] || die "signing needs MIXCALC_SIGN_PASSWORD_FILE, a readable file holding the password"
  signer+=(-readpass "$MIXCALC_SIGN_PASSWORD_FILE" -h sha256 -n mixcalc -i https://mixcalc.example.org/)
  # Without a time-stamp server the signature's time is the source's, as
  # every other time here; with one, the server's.
  if [[ -n ${MIXCALC_SIGN_TIMESTAMP_URL:-} ]]; then
    signer+=(-ts "$MIXCALC_SIGN_TIMESTAMP_URL")
  else
    signer+=(-time "$SOURCE_DATE_EPOCH")
  fi
fi
# sign FILE: FILE signed in place, when a key is given.
sign() {
  ((${#signer[@]})) || return 0
  osslsigncode sign "${signer[@]}" -in "$1" -out "$1.signed" >"$stage/sign.log" 2>&1 ||
    { cat "$stage/sign.log" >&2; rm -f "$1.signed"; die "could not sign $1"; }
  mv "$1.signed" "$1"
}

name=mixcalc-$version-windows-x64
stage=$out/stage
rm -rf "$stage" "$out/$name.zip" "$out/$name.msi" "$out/source" "$out/SHA256SUMS"
mkdir -p "$stage"
cmake --install "$build" --prefix "$stage/$name" >/dev/null
# Without their symbols, which only a debugger needs: the zip is 13 MB, not 22.
find "$stage/$name" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
while IFS= read -r -d '' file; do sign "$file"; done < <(find "$stage/$name" \( -name '*.exe' -o -name '*.dll' \) -print0)

# Zip: one folder, as a user unpacks it. Fixed times, modes and order, so the
# same tree gives the same zip.
find "$stage/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
chmod -R u=rwX,go=rX "$stage/$name"
(cd "$stage" && find "$name" -print | LC_ALL=C sort | zip -q -X -9 -@ "$out/$name.zip")

# Installer: the files as wixl-heat lists them, under the install folder, each
# folder's id made from its path and how often wixl-heat named it before
# (wixl-heat's own are random). wixl takes the files' paths relative to where
# it runs.
cp "$build/mixsum/mixsum.ico" "$stage/"
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$here/mixcalc.wxs.in")
# uuid NAME: the name-based (SHA-1, version 5) UUID of NAME under the upgrade
# code, in capitals and braces, as Windows Installer writes its codes.
uuid() { python3 -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' "$upgrade_code" "$1"; }
# The product code is the version's: another build of the same version is the
# same product, which Windows Installer does not install a second time.
product_code=$(uuid "product $version")
(
  cd "$stage"
  find "$name" -type f | LC_ALL=C sort |
    wixl-heat --prefix "$name/" --var var.Source --directory-ref INSTALLDIR \
      --component-group ProgramFiles --win64 |
    python3 -c '
import hashlib, re, sys
folders, seen = [], {}
for line in sys.stdin:
    m = re.search(r"<Directory Id=\"[^\"]*\" Name=\"([^\"]*)\"", line)
    if m:
        folders.append(m.group(1))
        path = "/".join(folders)
        seen[path] = seen.get(path, 0) + 1
        key = hashlib.sha1(("%s %d" % (path, seen[path])).encode()).hexdigest()[:32].upper()
        line = line[:m.start()] + "<Directory Id=\"dir%s\" Name=\"%s\"" % (key, m.group(1)) + line[m.end():]
    elif "</Directory>" in line:
        folders.pop()
    sys.stdout.write(line)
' >Files.wxs
  sed -e "s|@VERSION@|$version|g" -e "s|@PRODUCT_CODE@|$product_code|g" "$here/mixcalc.wxs.in" >mixcalc.wxs
  wixl --arch x64 -D Source="$name" -D Win64=yes -o "$out/$name.msi" mixcalc.wxs Files.wxs
)
# What wixl cannot write, in place of the stand-ins it wrote: the Japanese
# texts (the Start menu entries carry the names and descriptions of the
# desktop entries), the summary's language, flags and times, the registry's
# root.
entry() { sed -n "s/^$2=//p" "$here/../$1.desktop"; }
tab=$'\t'
{
  echo "@summary${tab}3${tab}帯分数の電卓 mixsum と mixprod"
  echo "@summary${tab}5${tab}帯分数,分数,電卓,mixsum,mixprod"
  echo "@summary${tab}7${tab}x64;1041"
  # 2: compressed; 8: asks for no elevation (the per-user install needs none)
  echo "@summary${tab}15${tab}#10"
  # Created and last saved: when the source was.
  echo "@summary${tab}12${tab}@$SOURCE_DATE_EPOCH"
  echo "@summary${tab}13${tab}@$SOURCE_DATE_EPOCH"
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
  { rm -f "$out/$name.msi"; die "no Japanese names in the desktop entries"; }
# The package code names the installer's content: it is made from the
# version, the files and what the installer is built from (wixl writes a
# random one, and its own time, which msitext replaces).
content=$(cd "$stage" && { find "$name" -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum
  cat mixsum.ico mixcalc.wxs Files.wxs texts.txt; } | sha256sum | cut -d' ' -f1)
package_code=$(uuid "package $version $content")
echo "@summary${tab}9${tab}$package_code" >>"$stage/texts.txt"
wine "$build/msitext.exe" "$(winepath -w "$out/$name.msi")" "$(winepath -w "$stage/texts.txt")" \
  </dev/null || { rm -f "$out/$name.msi"; die "the installer's Japanese texts were not written"; }
python3 "$here/cfbclean.py" "$out/$name.msi"
sign "$out/$name.msi"

# The source, offered beside the downloads: Debian's source files of Qt, as
# the Qt build fetched them, and this tree's committed files at this version,
# with the same times and modes wherever it is packaged.
mkdir "$out/source"
cp "$qt"/mixcalc-source/qt6-base_* "$out/source/"
if git -C "$sources" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$sources" ls-files -z
else
  (cd "$sources" && find . -path ./build -prune -o -type f -printf '%P\0')
fi | (cd "$sources" && while IFS= read -r -d '' file; do [[ -f $file ]] && printf '%s\0' "$file"; done) >"$stage/files"
tar -C "$sources" --create --format=gnu --sort=name --null --no-recursion --files-from="$stage/files" \
  --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner --mode=u+rw,go=rX \
  --transform="s|^|mixcalc-$version/|S" | gzip -9 -n >"$out/source/mixcalc-$version-source.tar.gz"

rm -rf "$stage"
(cd "$out" && sha256sum "$name.zip" "$name.msi" source/* >SHA256SUMS)
echo "package.sh: $out/$name.zip, $out/$name.msi, $out/source/, $out/SHA256SUMS"
