#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Set-up time on a fresh Debian 12: a minimal root made with debootstrap, a
# fresh clone of this repository's HEAD where a newcomer would put it (in
# root's home, which Debian makes 0700), then one ./dev command timed in a
# chroot, as root.
#   sudo bench/fresh-root.sh [DEV ARGUMENTS...]     (default: test; ci: .ci/run)
# Needs root, debootstrap and a Debian mirror (MIRROR, default deb.debian.org).
# KEEP=1 leaves the root in place; ROOT_TARBALL=FILE makes the minimal root
# once and unpacks it on later runs (that step is not part of the timing).
# CLONE=PATH clones to another place in the root (default /root/project), a
# path with a space in it, say. SOURCES=deb822 replaces debootstrap's
# one-line sources.list with one deb822 file whose entry names the archive's
# keyring (Signed-By), as Debian's own container image and some machines
# have it. After ./dev test it times ./dev check after a
# one-line change in forms/; on two cores (taskset -c 0,1) both times are held
# to their guards, below.
set -euo pipefail
[[ $(id -u) == 0 ]] || { echo "fresh-root: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "fresh-root: needs debootstrap" >&2; exit 2; }
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
args=("$@")
((${#args[@]})) || args=(test)
mirror=${MIRROR:-http://deb.debian.org/debian}
clone=${CLONE:-/root/project}
[[ $clone == /* ]] || { echo "fresh-root: CLONE must be an absolute path" >&2; exit 2; }

root=$(mktemp -d /var/tmp/fresh-root.XXXXXX)
mounted=()
cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  if [[ ${KEEP:-} == 1 ]]; then echo "fresh-root: left in $root"; else rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

if [[ -n ${ROOT_TARBALL:-} && -f $ROOT_TARBALL ]]; then
  tar -xf "$ROOT_TARBALL" -C "$root"
else
  debootstrap --variant=minbase bookworm "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; exit 1; }
  rm -f "$root.debootstrap.log"
  [[ -z ${ROOT_TARBALL:-} ]] || tar -cf "$ROOT_TARBALL" -C "$root" .
fi
case ${SOURCES:-one-line} in
  one-line) ;;
  deb822)
    rm -f "$root/etc/apt/sources.list"
    printf 'Types: deb\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$mirror" >"$root/etc/apt/sources.list.d/debian.sources"
    ;;
  *) echo "fresh-root: SOURCES is one-line or deb822" >&2; exit 2 ;;
esac
# As a real root is: the tests that run clients as an unprivileged user need
# to reach its files (mktemp makes the folder 0700, and the tarball of an
# earlier run keeps that).
chmod 755 "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
for m in proc sys dev dev/pts dev/shm; do
  [[ $m == dev/shm ]] && ! mountpoint -q /dev/shm && continue
  mount --bind "/$m" "$root/$m"
  mounted+=("$root/$m")
done
mkdir -p "$(dirname "$root$clone")"
git clone -q --no-hardlinks "$repo" "$root$clone"
echo "fresh-root: cloned into $clone (root's home: $(stat -c %A "$root/root"))"

# in_root COMMAND...: runs a ./dev command in the clone, in the chroot, as root,
# with a clean environment.
# "ci" runs what CI runs (.ci/run).
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    bash -c 'cd "$1" && shift && if [[ $* == ci ]]; then bash .ci/run; else ./dev "$@"; fi' dev "$clone" "$@"
}
minutes() { echo "$(($1 / 60)) min $(($1 % 60)) s"; }

# The guards (README, docs/PERFORMANCE.md), for a fresh root's ./dev test on
# two cores at rest: the run itself within 7 min 30 s, then ./dev check within
# a minute after a one-line change in forms/. On other core counts, or with
# GUARD=0, the times are only reported. A run over a guard exits 3.
guarded=0
[[ ${args[*]} == test && $(nproc) == 2 && ${GUARD:-1} != 0 ]] && guarded=1

echo "fresh-root: ./dev ${args[*]} from $(git -C "$repo" rev-parse --short HEAD), $(nproc) cores," \
  "apt sources: ${SOURCES:-one-line}," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
start=$SECONDS
status=0
in_root "${args[@]}" || status=$?
elapsed=$((SECONDS - start))
echo "fresh-root: ./dev ${args[*]} exited $status after $(minutes "$elapsed")," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)," \
  "$(chroot "$root" dpkg-query -W -f='.\n' | wc -l) packages," \
  "$(du -smx --exclude="$(basename "$clone")" "$root" | cut -f1) MB in the root"
# The set-up leaves the machine as it found it: apt reads its sources, and
# nothing is in root's desktop menu.
chroot "$root" apt-get -qq update >/dev/null 2>"$root.apt.log" ||
  { cat "$root.apt.log" >&2; echo "fresh-root: apt no longer reads its sources" >&2; status=1; }
rm -f "$root.apt.log"
menus=$(cd "$root/root" && find .local/share/applications .local/share/desktop-directories .config/menus \
  -mindepth 1 2>/dev/null | head -n 5 || true)
[[ -z $menus ]] || { echo "fresh-root: entries in root's desktop menu: $menus" >&2; status=1; }
((status == 0)) || exit "$status"
[[ ${args[*]} == test ]] || exit 0

over=()
((elapsed <= 450)) || over+=("./dev test took $(minutes "$elapsed"), more than 7 min 30 s")
# What a developer's next step costs: a one-line change in forms/, then the
# unit and widget tests.
echo "// a one-line change" >>"$root$clone/forms/TForm.cpp"
start=$SECONDS
in_root check >"$root.check.log" 2>&1 || { cat "$root.check.log" >&2; rm -f "$root.check.log"; exit 1; }
rm -f "$root.check.log"
check=$((SECONDS - start))
echo "fresh-root: ./dev check after a one-line change in forms/: $(minutes "$check")," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
((check <= 60)) || over+=("./dev check took $(minutes "$check"), more than a minute")
if ((${#over[@]})); then
  if ((guarded)); then
    printf 'fresh-root: over the guard: %s\n' "${over[@]}" >&2
    exit 3
  fi
  printf 'fresh-root: (over the two-core guard, on %s cores: %s)\n' "$(nproc)" "${over[*]}"
fi
