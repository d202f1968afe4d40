#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Set-up time on a fresh Debian 12 or 13: a minimal root made with
# debootstrap, a fresh clone of this repository's HEAD where a newcomer would
# put it (in root's home, which Debian makes 0700), then one ./dev command
# timed in a chroot, as root; whatever it leaves running in the root ends
# with the script, and its mounts go.
#   sudo bench/fresh-root.sh [DEV ARGUMENTS...]     (default: test; ci: .ci/run)
# Needs root, debootstrap and a Debian mirror (MIRROR, default deb.debian.org).
# RELEASE=bookworm (Debian 12, the default) or trixie (Debian 13).
# KEEP=1 leaves the root in place; ROOT_TARBALL=FILE makes the minimal root
# once and unpacks it on later runs (that step is not part of the timing).
# CLONE=PATH clones to another place in the root (default /root/project), a
# path with a space in it, say. SOURCES=deb822 replaces debootstrap's
# one-line sources.list with one deb822 file whose entries name the archive's
# keyring (Signed-By): the release and its updates, and its security archive,
# as Debian's own container image and this kind of machine have it.
# CACHE=DIR is root's ~/.cache/mixcalc in the root (Qt for Windows, CI's
# Debian 13 base root), kept between runs as CI keeps its cache.
# After ./dev test it times ./dev check after a one-line change in forms/; on
# two cores (taskset -c 0,1) both times on Debian 12 are held to their
# guards, below.
set -euo pipefail
[[ $(id -u) == 0 ]] || { echo "fresh-root: run as root" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "fresh-root: needs debootstrap" >&2; exit 2; }
repo=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
args=("$@")
((${#args[@]})) || args=(test)
mirror=${MIRROR:-http://deb.debian.org/debian}
security_mirror=${SECURITY_MIRROR:-http://deb.debian.org/debian-security}
release=${RELEASE:-bookworm}
case $release in
  bookworm | trixie) ;;
  *) echo "fresh-root: RELEASE is bookworm or trixie, not '$release'" >&2; exit 2 ;;
esac
[[ -z ${CACHE:-} || -d ${CACHE:-} ]] || { echo "fresh-root: CACHE must be a folder" >&2; exit 2; }
clone=${CLONE:-/root/project}
[[ $clone == /* ]] || { echo "fresh-root: CLONE must be an absolute path" >&2; exit 2; }

root=$(mktemp -d /var/tmp/fresh-root.XXXXXX)
mounted=()
cleanup() {
  local i p left
  # Whatever still runs in the root: a step the command left in the
  # background, or all of it when the script was stopped.
  for p in /proc/[0-9]*; do
    [[ $(readlink "$p/root" 2>/dev/null) == "$root" ]] && kill -KILL "${p#/proc/}" 2>/dev/null
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
  # A mount still there would take what it shows with the root (CACHE's
  # folder is on the same file system).
  left=$(awk -v r="$root/" 'index($2 "/", r) == 1 { print $2 }' /proc/self/mounts)
  if [[ -n $left ]]; then
    echo "fresh-root: still mounted, so $root stays: $left" >&2
  elif [[ ${KEEP:-} == 1 ]]; then
    echo "fresh-root: left in $root"
  else
    rm -rf --one-file-system "$root"
  fi
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

if [[ -n ${ROOT_TARBALL:-} && -f $ROOT_TARBALL ]]; then
  tar -xf "$ROOT_TARBALL" -C "$root"
  found=$(. "$root/etc/os-release" && echo "${VERSION_CODENAME:-}")
  [[ $found == "$release" ]] ||
    { echo "fresh-root: $ROOT_TARBALL holds ${found:-no known release}, not $release" >&2; exit 2; }
else
  debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.debootstrap.log" 2>&1 ||
    { tail -20 "$root.debootstrap.log" >&2; rm -f "$root.debootstrap.log"; exit 1; }
  rm -f "$root.debootstrap.log"
  # Whole or not at all: an interrupted run leaves no half tarball behind.
  if [[ -n ${ROOT_TARBALL:-} ]]; then
    tar -cf "$ROOT_TARBALL.part" -C "$root" . && mv "$ROOT_TARBALL.part" "$ROOT_TARBALL"
  fi
fi
case ${SOURCES:-one-line} in
  one-line) ;;
  deb822)
    rm -f "$root/etc/apt/sources.list"
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    printf 'Types: deb\nURIs: %s\nSuites: %s %s-updates\nComponents: main\nSigned-By: %s\n\n' \
      "$mirror" "$release" "$release" "$keyring" >"$root/etc/apt/sources.list.d/debian.sources"
    printf 'Types: deb\nURIs: %s\nSuites: %s-security\nComponents: main\nSigned-By: %s\n' \
      "$security_mirror" "$release" "$keyring" >>"$root/etc/apt/sources.list.d/debian.sources"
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
if [[ -n ${CACHE:-} ]]; then
  mkdir -p "$root/root/.cache/mixcalc"
  mount --bind "$CACHE" "$root/root/.cache/mixcalc"
  mounted+=("$root/root/.cache/mixcalc")
fi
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
[[ ${args[*]} == test && $release == bookworm && $(nproc) == 2 && ${GUARD:-1} != 0 ]] && guarded=1

echo "fresh-root: ./dev ${args[*]} from $(git -C "$repo" rev-parse --short HEAD) on $release, $(nproc) cores," \
  "apt sources: ${SOURCES:-one-line}," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg)"
start=$SECONDS
status=0
# In the background, so that a TERM (CI cancelled) is taken at once: the
# cleanup then kills what runs in the root.
in_root "${args[@]}" &
wait "$!" || status=$?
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
