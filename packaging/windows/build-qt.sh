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
key=$( (echo "$version" "${options[@]}"; cat "$here/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)
prefix=$cache/qt-$upstream-mingw64-$key
if [[ -f $prefix/.complete ]]; then
  echo "$prefix"
  exit 0
fi
! $check || exit 1

work=$cache/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
log=$work/build.log
echo "build-qt: building Qt $upstream for Windows into $prefix (log: $log)" >&2
(
  cd "$work"
  # The source package of exactly the installed version, with Debian's patches.
  apt-get source -q "qt6-base=$version" >"$log" 2>&1
  src=$(find . -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
  mkdir build
  cd build
  "../$src/configure" -prefix "$prefix" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-w64-x86_64.cmake" >>"$log" 2>&1
  cmake --build . -j "$(nproc)" >>"$log" 2>&1
  cmake --install . >>"$log" 2>&1
) || { tail -n 60 "$log" >&2; echo "build-qt: failed; the whole log is $log" >&2; exit 1; }
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
