#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows downloads as a distributor, a user and a signer check them,
# each packaged afresh from this build by package.sh:
# - the same bytes when packaged again, elsewhere, later, in another time
#   zone and under another umask; every time in them (the PE headers of every
#   program and library, the zip's and the cabinet's file times, the
#   installer's summary) the one SOURCE_DATE_EPOCH, and a later one in all of
#   them when it is later; the product code the version's name-based UUID,
#   the package code another build's own;
# - SHA256SUMS, as sha256sum -c reads it, over the zip, the installer and the
#   source offered beside them;
# - the licences' guide naming the Debian source files Qt was built from with
#   the hashes Qt's build recorded, which are those of the files offered, and
#   this tree's source archive with the scripts that built Qt;
# - signed with a throwaway certificate made here: every program and library
#   in the zip and in the installer, and the installer, verified against that
#   certificate; the password on no command line and in no output; the same
#   bytes when signed again, and when the same key signs from a token through
#   PKCS#11; unsigned without a key.
# Run inside session.sh (package.sh writes the installer's texts under Wine).
#   downloads_test.sh BUILD_DIR TOOLS_DIR
# TOOLS_DIR holds msiquery.exe.
set -euo pipefail
build=$1
msiquery=$2/msiquery.exe
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/testlib.sh"
trap cleanup EXIT
for tool in wine winepath unzip zipinfo msiinfo msiextract osslsigncode openssl softhsm2-util sha256sum dpkg-parsechangelog; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (packages: wine unzip msitools osslsigncode openssl softhsm2 libengine-pkcs11-openssl dpkg-dev)"
done
[[ -n ${WINEPREFIX:-} ]] || fail "run inside tests/windows/session.sh"
sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
qt=$(sed -n 's|^Qt6_DIR:PATH=\(.*\)/lib/cmake/Qt6/*$|\1|p' "$build/CMakeCache.txt")
qt=${qt:-${MIXCALC_WINDOWS_QT:-}}
record=$qt/mixcalc-source/files.tsv
[[ -f $record ]] || fail "the Qt in '$qt' keeps no record of its source"
name=mixcalc-$version-windows-x64
epoch=$(dpkg-parsechangelog -l "$sources/debian/changelog" -STimestamp)
upgrade_code=$(sed -n 's/.*UpgradeCode="\([^"]*\)".*/\1/p' "$sources/packaging/windows/mixcalc.wxs.in")

# pack DIR UMASK [VARIABLE=VALUE...]: package.sh's downloads in DIR, with the
# environment changed so; its output in DIR.log.
pack() {
  local dir=$1 mask=$2
  shift 2
  (umask "$mask" && env -u SOURCE_DATE_EPOCH "$@" bash "$sources/packaging/windows/package.sh" "$build" "$dir") \
    >"$dir.log" 2>&1 || { cat "$dir.log" >&2; fail "package.sh failed for $(basename "$dir")"; }
}
query() { wine "$msiquery" "$(winepath -w "$1")" "$2" </dev/null 2>/dev/null | tr -d '\r'; }
property() { query "$1" "SELECT \`Value\` FROM \`Property\` WHERE \`Property\` = '$2'"; }
summary() { query "$1" --summary | sed -n "s/^$2"$'\t'"//p"; }
# The time stamps of a folder's programs and libraries (each file's PE
# header) and of a cabinet's files, as seconds since 1970; a zip's file
# times as zipinfo reads them.
stamps() {
  python3 - "$@" <<'EOF'
import calendar, struct, sys
for path in sys.argv[2:]:
    data = open(path, "rb").read()
    if sys.argv[1] == "pe":
        (pe,) = struct.unpack_from("<I", data, 0x3C)
        print(struct.unpack_from("<I", data, pe + 8)[0], path)
    else:
        assert data[:4] == b"MSCF", path
        (offset,) = struct.unpack_from("<I", data, 16)
        (count,) = struct.unpack_from("<H", data, 28)
        for _ in range(count):
            date, time = struct.unpack_from("<HH", data, offset + 10)
            end = data.index(b"\0", offset + 16)
            print(calendar.timegm(((date >> 9) + 1980, date >> 5 & 15, date & 31,
                                   time >> 11, time >> 5 & 63, (time & 31) * 2)), data[offset + 16:end].decode())
            offset = end + 1
EOF
}
# times DIR EPOCH: every time in DIR's zip and installer is EPOCH.
times() {
  local dir=$1 at=$2 files
  rm -rf "$work/unzipped" && mkdir "$work/unzipped"
  unzip -q "$dir/$name.zip" -d "$work/unzipped"
  mapfile -t files < <(find "$work/unzipped" -iname '*.exe' -o -iname '*.dll')
  ((${#files[@]} >= 10)) || fail "only ${#files[@]} programs and libraries in the zip"
  local wrong
  wrong=$(stamps pe "${files[@]}" | awk -v at="$at" '$1 != at')
  [[ -z $wrong ]] || fail "PE time stamps other than $at in $(basename "$dir"): $wrong"
  wrong=$(TZ=UTC zipinfo -T -l "$dir/$name.zip" | awk -v at="$(TZ=UTC date -d "@$at" +%Y%m%d.%H%M%S)" \
    '$1 ~ /^[d-]/ && $8 != at')
  [[ -z $wrong ]] || fail "zip entries not dated $at (UTC) in $(basename "$dir"): $wrong"
  msiinfo extract "$dir/$name.msi" mixcalc.cab >"$work/files.cab"
  wrong=$(stamps cab "$work/files.cab" | awk -v at="$at" '$1 != at')
  [[ -z $wrong ]] || fail "cabinet entries not dated $at in $(basename "$dir"): $wrong"
  for pid in 12 13; do
    [[ $(summary "$dir/$name.msi" $pid) == "@$at" ]] ||
      fail "the installer's summary time $pid is $(summary "$dir/$name.msi" $pid), not @$at"
  done
}

# The same bytes: packaged in Tokyo's time zone under umask 077, then a
# second later in UTC under umask 022, into other folders.
pack "$work/tokyo" 077 TZ=Asia/Tokyo
sleep 1
pack "$work/utc" 022 TZ=UTC
made=$(cd "$work/tokyo" && find . -type f | LC_ALL=C sort)
[[ $made == "$(cd "$work/utc" && find . -type f | LC_ALL=C sort)" ]] || fail "the two packagings wrote different files"
for file in $made; do
  cmp "$work/tokyo/$file" "$work/utc/$file" || fail "$file differs between two packagings of one build"
done
times "$work/tokyo" "$epoch"
echo "ok: the same bytes from two packagings, every time stamp $epoch"

product=$(property "$work/tokyo/$name.msi" ProductCode)
expected=$(python3 -c 'import sys, uuid; print("{%s}" % str(uuid.uuid5(uuid.UUID(sys.argv[1]), sys.argv[2])).upper())' \
  "$upgrade_code" "product $version")
[[ $product == "$expected" ]] || fail "the product code is $product, not the version's $expected"
package=$(summary "$work/tokyo/$name.msi" 9)
[[ $package =~ ^\{[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\}$ ]] ||
  fail "the package code $package is not a name-based UUID"
# Another build of the version, a day later: all its times that day's, the
# same product, another package.
pack "$work/later" 022 SOURCE_DATE_EPOCH=$((epoch + 86400))
times "$work/later" $((epoch + 86400))
[[ $(property "$work/later/$name.msi" ProductCode) == "$product" ]] || fail "another build of $version is another product"
[[ $(summary "$work/later/$name.msi" 9) != "$package" ]] || fail "another build of $version has the same package code"
echo "ok: the version's product code; another build's own package code and times"

# The checksums, as a user checks a download.
(cd "$work/tokyo" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS failed"
listed=$(cut -d' ' -f3- "$work/tokyo/SHA256SUMS" | LC_ALL=C sort)
[[ $listed == "$(cd "$work/tokyo" && find . -type f ! -name SHA256SUMS -printf '%P\n' | LC_ALL=C sort)" ]] ||
  fail "SHA256SUMS lists $listed"
grep -qx "[0-9a-f]\{64\}  $name.zip" "$work/tokyo/SHA256SUMS" && grep -qx "[0-9a-f]\{64\}  $name.msi" "$work/tokyo/SHA256SUMS" ||
  fail "SHA256SUMS does not list the zip and the installer as sha256sum writes them"
echo "ok: SHA256SUMS"

# The licences' guide: each Debian source file of Qt as Qt's build recorded
# it, the file offered beside the downloads being that one, and the .dsc
# (which Debian signs) naming the others with the same hashes.
guide=$work/unzipped/$name/licenses/README.txt
unzip -q -o "$work/tokyo/$name.zip" "$name/licenses/README.txt" -d "$work/unzipped"
dsc=$(awk -F'\t' '$1 == "file" && $2 ~ /\.dsc$/ { print $2 }' "$record")
[[ -n $dsc ]] || fail "Qt's record names no .dsc"
count=0
while IFS=$'\t' read -r kind file size sha256 sha1; do
  [[ $kind == file ]] || continue
  count=$((count + 1))
  grep -qF "      $file ($size bytes)" "$guide" || fail "the guide does not name $file"
  grep -qF "SHA-256: $sha256" "$guide" || fail "the guide does not give $file's recorded SHA-256"
  grep -qF "https://snapshot.debian.org/file/$sha1" "$guide" || fail "the guide gives no snapshot address of $file"
  [[ $(sha256sum <"$work/tokyo/source/$file" | cut -d' ' -f1) == "$sha256" ]] ||
    fail "the $file offered is not the one Qt was built from"
  [[ $file == "$dsc" ]] || grep -qF " $sha256 $size $file" "$work/tokyo/source/$dsc" ||
    fail "$dsc does not name $file with its recorded SHA-256"
done <"$record"
((count >= 3)) || fail "Qt's record names $count source files, not the .dsc, .orig and .debian archives"
debian_version=$(awk -F'\t' '$1 == "package" { print $3 }' "$record")
grep -qF "https://snapshot.debian.org/package/qt6-base/${debian_version//+/%2B}/" "$guide" ||
  fail "the guide does not give the snapshot archive's page of qt6-base $debian_version"
! grep -q 'apt-get' "$guide" || fail "the guide still offers an apt command"
# This tree's source at this version, with the scripts that built Qt.
archive=mixcalc-$version-source.tar.gz
grep -qF "$archive" "$guide" || fail "the guide does not name $archive"
mkdir "$work/source"
tar -xzf "$work/tokyo/source/$archive" -C "$work/source"
for file in packaging/windows/build-qt.sh packaging/windows/mingw-w64-x86_64.cmake packaging/windows/package.sh CMakeLists.txt; do
  cmp "$sources/$file" "$work/source/mixcalc-$version/$file" || fail "$archive does not hold this tree's $file"
done
echo "ok: the guide names Qt's source as built; the source offered is it, and this tree's"

# Signed, with a certificate made for this run, whose password is a file's.
certs=$work/certs
mkdir "$certs"
openssl req -x509 -newkey rsa:3072 -sha256 -nodes -keyout "$certs/key.pem" -out "$certs/cert.pem" -days 2 \
  -subj '/CN=mixcalc test signer' -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature 2>/dev/null
password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
printf '%s\n' "$password" >"$certs/password"
openssl pkcs12 -export -inkey "$certs/key.pem" -in "$certs/cert.pem" -out "$certs/key.p12" -passout "file:$certs/password"
# Every command line osslsigncode is given, as ps shows it.
real=$(command -v osslsigncode)
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec "%s" "$@"\n' "$work/osslsigncode.lines" "$real" >"$work/bin/osslsigncode"
chmod +x "$work/bin/osslsigncode"
signing=(PATH="$work/bin:$PATH" MIXCALC_SIGN_PKCS12="$certs/key.p12" MIXCALC_SIGN_PASSWORD_FILE="$certs/password")
pack "$work/signed" 022 "${signing[@]}"
sleep 1
pack "$work/signed-again" 022 TZ=Asia/Tokyo "${signing[@]}"
[[ -s $work/osslsigncode.lines ]] || fail "nothing was signed"
! grep -qF "$password" "$work/osslsigncode.lines" "$work/signed.log" || fail "the password was on a command line or in the output"
# verify FILE: signed, SHA-256, by the test's certificate.
verify() {
  local said
  said=$("$real" verify -CAfile "$certs/cert.pem" -in "$1" 2>&1) || fail "$(basename "$1") does not verify: $said"
  grep -q 'Signature verification: ok' <<<"$said" && grep -q 'Subject: /CN=mixcalc test signer' <<<"$said" &&
    grep -qi 'digest algorithm *: *SHA256' <<<"$said" || fail "$(basename "$1") is not signed with SHA-256 by the test's key: $said"
}
mkdir "$work/signed-zip" "$work/signed-msi"
unzip -q "$work/signed/$name.zip" -d "$work/signed-zip"
msiextract -C "$work/signed-msi" "$work/signed/$name.msi" >/dev/null
verify "$work/signed/$name.msi"
for folder in "$work/signed-zip" "$work/signed-msi"; do
  mapfile -t files < <(find "$folder" -iname '*.exe' -o -iname '*.dll')
  [[ ${#files[@]} == "$(find "$work/unzipped" -iname '*.exe' -o -iname '*.dll' | wc -l)" ]] ||
    fail "$(basename "$folder") holds ${#files[@]} programs and libraries, not those of the unsigned zip"
  for file in "${files[@]}"; do verify "$file"; done
done
for file in $made; do
  cmp "$work/signed/$file" "$work/signed-again/$file" || fail "$file differs between two signed packagings"
done
! "$real" verify -CAfile "$certs/cert.pem" -in "$work/unzipped/$name/mixsum.exe" >/dev/null 2>&1 ||
  fail "the zip made without a key holds a signed mixsum.exe"
echo "ok: every program, library and the installer signed and verified; the same bytes signed again"

# The same key held in a token, as a maintainer's hardware one holds it
# (SoftHSM standing in), used through PKCS#11 with its PIN in a file: the
# same signatures, so the same bytes.
export SOFTHSM2_CONF=$certs/softhsm2.conf
mkdir "$certs/tokens"
printf 'directories.tokendir = %s\nobjectstore.backend = file\n' "$certs/tokens" >"$SOFTHSM2_CONF"
pin=$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')
printf '%s\n' "$pin" >"$certs/pin"
softhsm2-util --init-token --free --label mixcalc-test --pin "$pin" --so-pin "$pin" >/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$certs/key.pem" -out "$certs/key8.pem"
softhsm2-util --import "$certs/key8.pem" --token mixcalc-test --label signer --id 01 --pin "$pin" >/dev/null
: >"$work/osslsigncode.lines"
pack "$work/token" 022 PATH="$work/bin:$PATH" MIXCALC_SIGN_PKCS11_MODULE=/usr/lib/softhsm/libsofthsm2.so \
  MIXCALC_SIGN_KEY='pkcs11:token=mixcalc-test;object=signer;type=private' MIXCALC_SIGN_CERTS="$certs/cert.pem" \
  MIXCALC_SIGN_PASSWORD_FILE="$certs/pin"
grep -q -- '-pkcs11module' "$work/osslsigncode.lines" || fail "the token was not used"
! grep -qw -- "$pin" "$work/osslsigncode.lines" "$work/token.log" || fail "the PIN was on a command line or in the output"
for file in $made; do
  cmp "$work/signed/$file" "$work/token/$file" || fail "$file signed through PKCS#11 differs from $file signed with the PKCS#12 file"
done
echo "ok: signed through PKCS#11 as with the PKCS#12 file"
