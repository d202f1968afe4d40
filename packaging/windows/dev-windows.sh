# SPDX-License-Identifier: MIT
# ./dev windows: the Windows build, its tests under Wine and its downloads.
# Sourced by dev, whose helpers (install_missing, build, step, as_root) it
# uses; it drives the Qt builder (build-qt.sh) and the packager (package.sh)
# beside it, and the Wine session of the tests (tests/windows/session.sh).

# The Windows build: MinGW-w64, Qt's source (dpkg-source unpacks it; perl runs
# its header script), GoogleTest's source, icons and version resources, the
# zip and the installer (wixl), Wine with a private Xvfb for the tests, the
# tools the end-to-end test drives it with, the stand-in font it ships, and
# the winget and Scoop manifests' reading of the installer (msitools) and test.
windows_packages=(g++-mingw-w64-x86-64-posix dpkg-dev perl googletest icoutils zip wixl
  wine wine64 xvfb xdotool xclip x11-utils procps python3 python3-xlib fonts-vlgothic
  msitools python3-yaml)
# Signing (osslsigncode; a key in a token through OpenSSL's PKCS#11 engine),
# and the downloads test's own certificate (openssl), token (softhsm2) and
# reader of the zip (unzip).
windows_packages+=(osslsigncode libengine-pkcs11-openssl openssl softhsm2 unzip)

# An earlier version of this command added this apt source entry, which apt
# refuses beside a deb822 entry for the same archive with Signed-By: then
# every apt command on the machine fails. It is ours to take back.
old_qt_source=/etc/apt/sources.list.d/mixcalc-qt-source.sources

# windows_command: the Windows build, its tests under Wine and its downloads.
windows_command() {
  (($# == 0)) || usage "windows: unexpected argument '$1'"
  if [[ -f $old_qt_source ]]; then
    echo "dev: removing $old_qt_source, which an earlier ./dev windows added" >&2
    as_root rm -f "$old_qt_source"
  fi
  install_missing "${build_packages[@]}" "${windows_packages[@]}"
  local cache=${MIXCALC_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mixcalc} qt
  qt=$(packaging/windows/build-qt.sh --check "$cache") ||
    qt=$(step "building Qt for Windows (once per machine)" packaging/windows/build-qt.sh "$cache")
  # The icon tool runs on this machine: the Linux build's.
  build run icon2cpp
  export MIXCALC_WINDOWS_QT=$qt
  # A build folder configured on another Qt (build-qt.sh's options changed)
  # is configured afresh; one on this Qt only builds.
  local configured=build/windows/build/CMakeCache.txt
  if [[ -f $configured ]] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:[A-Z]*=$qt/" "$configured"; then
    cmake --preset windows --fresh >/dev/null
  fi
  step "building for Windows" build windows
  mkdir -p build/windows
  step "testing under Wine" tests/windows/session.sh build/windows/wine \
    ctest --preset windows
  step "packaging for Windows" tests/windows/session.sh build/windows/wine \
    packaging/windows/package.sh build/windows/build build/windows
  step "writing the winget and Scoop manifests" packaging/windows/manifests.py build/windows/build build/windows
  step "testing the installer under Wine" tests/windows/session.sh build/windows/wine \
    ctest --preset windows-installed
}
