#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows from Debian's own source of the Qt the Linux
# build uses, with Debian's MinGW-w64 and the build machine's Qt tools, and
# installs it into a cache outside the clone. Prints the prefix.
#   build-qt.sh CACHE_DIR           build unless built; print the prefix
#   build-qt.sh --check CACHE_DIR   print the prefix if it is built, else fail
# The prefix is named after Qt's version and a hash of the configure line and
# the toolchain file, so a changed configure line builds anew and an unchanged
# one is reused by every later run on the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
check=false
if [[ ${1:-} == --check ]]; then
  check=true
  shift
fi
cache=$1
version=$(dpkg-query -W -f='${Version}' qt6-base-dev) # 6.4.2+dfsg-10
upstream=${version%%+*}
# Core, Gui, Widgets and Test, the windows platform plugin (and the offscreen
# one for the widget tests, which needs Qt's own FreeType), the Windows style.
# Nothing the programs do not load: no network, SQL, XML, D-Bus (no session
# bus on Windows), printing or OpenGL. Debian's repacked source has no
# wintab: no tablet events.
options=(-release -shared -opensource -confirm-license
  -xplatform win32-g++ -qt-host-path /usr
  -nomake examples -nomake tests
  -no-opengl -no-feature-network -no-feature-sql -no-feature-xml -no-feature-dbus
  -no-feature-printsupport -no-feature-concurrent -no-feature-tabletevent
  -no-feature-jpeg -no-feature-gif -no-feature-vulkan
  -qt-freetype -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion
  # Debian's multiarch layout: the host Qt's CMake files are not in /usr/lib.
  -- -G Ninja -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
# Beside Qt, the prefix keeps the source it was built from and a record of it
# (record below), which the downloads offer and name.
kept=mixcalc-source/files.tsv
key=$( (echo "$version" "${options[@]}" "$kept"; cat "$here/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-mingw64-$key
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
! $check || exit 1

# fetch_source APT_DIR: downloads the source package of exactly the installed
# Qt, with Debian's patches, into the current folder. The machine's apt
# configuration is left as it is: the deb-src entry and the lists it fetches
# are apt's own state in APT_DIR, so no layout of the machine's sources (one
# line, or deb822 with Signed-By) can conflict with it, and a failure leaves
# nothing behind. Nor does it need root. The entry names the archive the
# installed Qt comes from, and the keyring the machine's own entry for that
# archive trusts; without one, apt's trusted keys, as for the machine's entry.
fetch_source() {
  local dir=$1 origin
  # "qt6-base-dev | 6.4.2+dfsg-10 | http://deb.debian.org/debian bookworm/main amd64 Packages"
  origin=$(apt-cache madison qt6-base-dev | awk -F' [|] ' -v v="$version" '$2 == v && $3 ~ / Packages$/ { print $3; exit }')
  local uri=${origin%% *} suite=${origin#* }
  suite=${suite%% *}
  [[ -n $uri && $suite == */* ]] || { echo "build-qt: cannot tell where qt6-base-dev $version comes from" >&2; return 1; }
  local keyring
  keyring=$(signed_by "$uri")
  mkdir -p "$dir/lists/partial" "$dir/cache/archives/partial" "$dir/parts"
  printf 'deb-src %s%s %s %s\n' "${keyring:+[signed-by=$keyring] }" "$uri" "${suite%%/*}" "${suite#*/}" >"$dir/sources.list"
  echo "build-qt: apt's source entry: $(cat "$dir/sources.list")"
  local own=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/parts"
    -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache")
  apt-get "${own[@]}" update -q
  apt-get "${own[@]}" source -q "qt6-base=$version"
}

# signed_by URI: the keyring that the machine's own deb entry for URI names
# (Signed-By of a deb822 stanza, signed-by= of a one-line entry), if any.
signed_by() {
  local files=() file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [[ -r $file ]] && files+=("$file")
  done
  ((${#files[@]})) || return 0
  awk -v uri="${1%/}" '
    function norm(u) { sub(/\/+$/, "", u); return u }
    # A deb822 stanza ends at a blank line or with its file.
    function stanza(   n, u, i) {
      if (f["types"] ~ /(^| )deb( |$)/ && f["signed-by"] ~ /^\//) {
        n = split(f["uris"], u, " ")
        for (i = 1; i <= n; i++) if (norm(u[i]) == uri) { print f["signed-by"]; exit }
      }
      split("", f)
    }
    FNR == 1 { stanza() }
    FILENAME ~ /\.sources$/ {
      if ($0 ~ /^[ \t]*$/) stanza()
      else if ($0 !~ /^[ \t]*#/ && match($0, /^[A-Za-z-]+:/)) {
        key = tolower(substr($0, 1, RLENGTH - 1)); val = substr($0, RLENGTH + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", val); f[key] = val
      }
      next
    }
    $1 == "deb" {
      opts = ""; rest = $0
      sub(/^[ \t]*deb[ \t]+/, "", rest)
      if (rest ~ /^\[/) { opts = substr(rest, 2, index(rest, "]") - 2); rest = substr(rest, index(rest, "]") + 1) }
      split(rest, w, " ")
      if (norm(w[1]) == uri && match(opts, /signed-by=[^ ]+/)) { print substr(opts, RSTART + 10, RLENGTH - 10); exit }
    }
    END { stanza() }
  ' "${files[@]}" | head -n 1
}

# record: what this Qt is made of and with, for the downloads' notices:
# the Debian source files as fetched (name, size, SHA-256, SHA-1, by which
# Debian's snapshot archive serves them for good) and the tools' versions.
record() {
  local tab=$'\t' file
  echo "package${tab}qt6-base${tab}$version"
  for file in qt6-base_*; do
    [[ -f $file ]] || continue
    echo "file${tab}$file${tab}$(stat -c %s "$file")${tab}$(sha256sum <"$file" | cut -d' ' -f1)${tab}$(sha1sum <"$file" | cut -d' ' -f1)"
  done
  for file in g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev qt6-base-dev-tools cmake; do
    echo "tool${tab}$file${tab}$(dpkg-query -W -f='${Version}' "$file")"
  done
}

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
log=$work/build.log
echo "build-qt: building Qt $upstream for Windows into $prefix (log: $log)" >&2
(
  cd "$work"
  fetch_source "$work/apt" >"$log" 2>&1
  src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  mkdir source
  cp qt6-base_* source/
  (cd source && record) >source/files.tsv
  # Qt's resources carry their files' times: those of Qt's own release.
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$src/debian/changelog" -STimestamp)
  export SOURCE_DATE_EPOCH
  mkdir build
  cd build
  "../$src/configure" -prefix "$prefix" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" >>"$log" 2>&1
  cmake --build . -j "$(nproc)" >>"$log" 2>&1
  cmake --install . >>"$log" 2>&1
) || { tail -n 60 "$log" >&2; echo "build-qt: failed; the whole log is $log" >&2; exit 1; }
mv "$work/source" "$prefix/${kept%/*}"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
