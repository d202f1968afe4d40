#!/bin/bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from a clean copy of the source tree, checks
# them with lintian at its pedantic level, installs them on this machine,
# starts each installed program on its own Xvfb and closes it with Alt+C,
# runs the packages' autopkgtest with autopkgtest's own runner, then removes
# them again.
# Needs root (it installs packages); ./dev test runs it when it is root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/x11lib.sh
source "$here/../e2e/x11lib.sh"   # fail, poll, start_xvfb, start_app, ...
((EUID == 0)) || fail "must run as root: it installs and removes packages"
for tool in dpkg-buildpackage lintian apt-get readelf git autopkgtest; do
  command -v "$tool" >/dev/null ||
    fail "$tool not found (packages: dpkg-dev debhelper lintian apt binutils git autopkgtest)"
done
src=$(git -C "$here" rev-parse --show-toplevel)
programs=(mixsum mixprod)
# The window titles, in ASCII: xdotool matches them in the C library's locale.
declare -A title=([mixsum]='^QuorbelVantrelVer' [mixprod]='^Vantrel For ')

# x11lib's cleanup stops the programs and Xvfb and removes its folder; the
# build folder and the packages go too, so that a failed run leaves the
# machine as it was. apt reads the .debs as its own unprivileged user, so
# the build folder is open to all (x11lib's must stay private to Qt).
pkgwork=$(mktemp -d)
chmod 755 "$pkgwork"
installed=0
pkg_cleanup() {
  cleanup
  rm -rf "$pkgwork"
  if ((installed)); then
    DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${programs[@]}" >/dev/null 2>&1 || true
  fi
}
trap pkg_cleanup EXIT

# The tracked and the new, not ignored files: no build folder, nothing stale.
tree=$pkgwork/mixcalc
mkdir "$tree"
git -C "$src" ls-files -z --cached --others --exclude-standard |
  (cd "$src" && while IFS= read -r -d '' f; do [[ -e $f ]] && printf '%s\0' "$f"; done) |
  tar -C "$src" --null -T - -cf - | tar -C "$tree" -xf -

# The source package too, so that lintian checks it (its control file, its
# tests, its copyright).
echo "package: dpkg-buildpackage -us -uc"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$(nproc)" \
      dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1; then
  tail -40 "$work/build.log" >&2
  fail "dpkg-buildpackage failed"
fi
changes=$(echo "$pkgwork"/mixcalc_*.changes)
[[ -f $changes ]] || fail "no .changes file was made"

# The release's own lintian, pedantic tags included. The Standards-Version is
# Debian 13's: Debian 12's lintian knows only its own policy and says so,
# which is no fault of the package.
echo "package: lintian --pedantic ($(lintian --print-version))"
lintian --pedantic --fail-on error,warning,pedantic --suppress-tags newer-standards-version \
  "$changes" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian reports errors, warnings or pedantic tags"; }

for prog in "${programs[@]}"; do
  contents=$(dpkg-deb --contents "$pkgwork/${prog}_"*.deb)
  for path in usr/bin/$prog usr/share/applications/$prog.desktop \
      usr/share/metainfo/org.example.mixcalc.$prog.metainfo.xml \
      usr/share/man/man1/$prog.1.gz usr/share/icons/hicolor/scalable/apps/$prog.svg \
      usr/share/doc/$prog/copyright \
      usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$prog.png; do
    grep -q " \./$path\$" <<<"$contents" || fail "${prog}_*.deb lacks /$path"
  done
done

echo "package: apt-get install"
installed=1
(cd "$pkgwork" && DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q ./mixsum_*.deb ./mixprod_*.deb) >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get install failed"; }

for prog in "${programs[@]}"; do
  exe=/usr/bin/$prog
  [[ -x $exe ]] || fail "$exe is not installed"
  dynamic=$(readelf --dynamic "$exe")
  ! grep -qE '\((RUNPATH|RPATH)\)' <<<"$dynamic" ||
    fail "$exe has a run path: $(grep -E 'R(UN)?PATH' <<<"$dynamic")"
  ! readelf --section-headers "$exe" | grep -qE '\.(symtab|debug_)' ||
    fail "$exe is not stripped"
  [[ $("$exe" --version | head -1) == "$prog (mixcalc) "* ]] || fail "$exe --version"
  # The licence texts where --version says they are.
  for text in $("$exe" --version | grep -o '/usr/share/doc/[^ ;]*/copyright'); do
    [[ -f $text ]] || fail "$exe --version names $text, which is not there"
  done
  [[ -f /usr/share/doc/$prog/NEWS.md || -f /usr/share/doc/$prog/NEWS.md.gz ]] ||
    fail "/usr/share/doc/$prog has no NEWS.md"

  # Its own X server each: nothing of the first run can help the second.
  rm -f "$work/display"
  start_xvfb
  start_app "$exe"
  find_window "${title[$prog]}"
  # The desktop entry's StartupWMClass names this.
  class=$(xprop -id "$win" WM_CLASS)
  [[ $class == *"\"$prog\", \"$prog\""* ]] || fail "$exe: $class"
  wait_focus "$win"
  xdotool key alt+c
  expect_exit 10
  kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=''
  echo "package: $exe: no run path, stripped, window mapped, Alt+C exit status 0"
done

# debian/tests, as the archive's CI runs it, on this machine (the null
# runner), on the packages just built. Its one test is a smoke test, marked
# superficial, whose pass autopkgtest counts as neutral: exit status 8, as
# for no tests at all; so the summary must show it passed.
echo "package: autopkgtest"
status=0
(cd "$pkgwork" && autopkgtest --no-built-binaries ./mixsum_*.deb ./mixprod_*.deb "$tree" -- null) \
  >"$work/autopkgtest.log" 2>&1 || status=$?
summary=$(sed -n '/@@@@ summary$/,$p' "$work/autopkgtest.log" | grep -E '^[a-z0-9-]+ +[A-Z]+' || true)
[[ ($status == 0 || $status == 8) && $summary =~ ^smoke\ +PASS && $(wc -l <<<"$summary") == 1 ]] ||
  { cat "$work/autopkgtest.log" >&2; fail "autopkgtest: exit status $status, summary: $summary"; }
echo "package: autopkgtest: $summary"

echo "package: apt-get purge"
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "${programs[@]}" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log" >&2; fail "apt-get purge failed"; }
installed=0
for prog in "${programs[@]}"; do
  [[ ! -e /usr/bin/$prog ]] || fail "/usr/bin/$prog is still there after purge"
done
echo "package: built, lintian-clean, installed, started, closed, autopkgtest passed, removed"
