#!/bin/sh
# Builds and tests Quillmere on Debian 13 (trixie): a minimal root made with debootstrap in
# build-deb13/root, the working tree copied into it, every package brought by the project's own
# install script; there the default preset is built and tested, the JACK end-to-end tests run a
# second time on PipeWire's JACK layer, and the Debian package is made and tested. The root is
# made anew on each run and removed afterwards, also when a step fails. Needs root (or sudo)
# and the package registry; works inside a chroot too (a minimal Debian 12 root).
#   sh scripts/test-debian13.sh           the whole run
#   sh scripts/test-debian13.sh --inside  the steps inside the root (the run calls it there)
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2> /dev/null || echo 2)

# Runs a step and prints its wall time, and the CPU time of the steps so far, for the CI budget.
timed() {
  label=$1
  shift
  start=$(date +%s)
  "$@"
  # The CPU time of this shell's finished children, in clock ticks (fields 16 and 17).
  cpu=$(awk -v tick="$(getconf CLK_TCK)" '{ printf "%.0f s user, %.0f s system", $16 / tick, $17 / tick }' \
    "/proc/$$/stat")
  echo "debian13: $label: $(($(date +%s) - start)) s; CPU of the steps so far: $cpu"
}

if [ "${1:-}" = "--inside" ]; then
  # The C.UTF-8 locale is there without the locales package.
  export LANG=C.UTF-8
  timed "packages" sh scripts/install-deps.sh --tests
  sh scripts/clear-stale-jack.sh
  cmake --preset default -DBUILD_TESTING=ON
  timed "build" cmake --build --preset default -j "$jobs"
  timed "tests" ctest --preset default -j "$jobs"
  # The JACK tests once more on PipeWire: its libjack in place of jackd2's, a daemon of the
  # fixture's own (tests/jacktool/jack_server.sh); the tests that stop the server skip. The
  # listing must pass: PipeWire runs and the program lists its ports. The others lose a message
  # now and then on PipeWire (docs/platforms.md): their result is reported here, with every
  # failed check, and kept in build-deb13/pipewire-jack-tests.log, but does not decide the run.
  pwjack=$(dpkg-query -L pipewire-jack | sed -n 's|/libjack\.so\.0$||p' | head -n 1)
  [ -n "$pwjack" ] || { echo "FAIL: pipewire-jack has no libjack.so.0"; exit 1; }
  timed "JACK listing on PipeWire" env QUILLMERE_TEST_SERVER=pipewire LD_LIBRARY_PATH="$pwjack" \
    ctest --preset default -R '^e2e_jack_listing$'
  log=/src/pipewire-jack-tests.log
  start=$(date +%s)
  if env QUILLMERE_TEST_SERVER=pipewire LD_LIBRARY_PATH="$pwjack" \
    ctest --preset default -L jack -E '^e2e_jack_listing$' > "$log" 2>&1; then
    echo "debian13: PipeWire: every JACK end-to-end test passed"
  else
    grep -E '^(FAIL!|SKIP|   Loc:)|Test +#.*(Passed|Failed|Exception|Timeout)' "$log" || true
    echo "debian13: PipeWire: not counted: JACK end-to-end tests failed (see above)"
  fi
  echo "debian13: JACK tests on PipeWire: $(($(date +%s) - start)) s"
  timed "package" sh scripts/test-package.sh
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  exec sudo sh "$0" "$@"
fi
sh scripts/install-deps.sh --tests

# The mirrors this machine's apt uses, so that both releases come from the same place.
mirror=$(sed -n 's|^URIs:[[:space:]]*\([^[:space:]]*\).*|\1|p' /etc/apt/sources.list.d/*.sources \
  2> /dev/null | grep -v -- '-security' | head -n 1 || true)
[ -n "$mirror" ] || mirror=$(sed -n 's|^deb[[:space:]]\+\(http[^[:space:]]*\).*|\1|p' \
  /etc/apt/sources.list 2> /dev/null | grep -v -- '-security' | head -n 1 || true)
[ -n "$mirror" ] || mirror=http://deb.debian.org/debian
security=$(sed -n 's|^URIs:[[:space:]]*\([^[:space:]]*-security[^[:space:]]*\).*|\1|p' \
  /etc/apt/sources.list.d/*.sources 2> /dev/null | head -n 1 || true)
[ -n "$security" ] || security=http://deb.debian.org/debian-security

work="$PWD/build-deb13"
root="$work/root"
# Unmounts what is mounted in the root, deepest first, and removes it; never crosses into a
# file system still mounted there.
remove_root() {
  [ -d "$root" ] || return 0
  for point in $(awk -v r="$root" 'index($2, r) == 1 { print $2 }' /proc/self/mounts | sort -r); do
    umount "$point" 2> /dev/null || umount -l "$point"
  done
  if awk -v r="$root" 'index($2, r) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
    echo "FAIL: $root still has file systems mounted; not removed"
    return 1
  fi
  rm -rf --one-file-system "$root"
}
trap 'remove_root' EXIT
trap 'exit 1' INT TERM HUP
remove_root
mkdir -p "$work"

make_root() {
  debootstrap --variant=minbase trixie "$root" "$mirror" > "$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; return 1; }
}
timed "debootstrap" make_root
cat > "$root/etc/apt/sources.list" << EOF
deb $mirror trixie main
deb $mirror trixie-updates main
deb $security trixie-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf" 2> /dev/null || true
# What the tests need of the kernel: processes, and shared memory of the root's own (JACK's
# registry there is not this machine's).
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mkdir -p "$root/dev/shm"
mount -t tmpfs -o mode=1777 shm "$root/dev/shm"

# The working tree as it is, committed or not, without build folders.
mkdir -p "$root/src/quillmere"
if git rev-parse --show-toplevel > /dev/null 2>&1; then
  git ls-files -z -c -o --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$root/src/quillmere"
else
  tar --exclude='./build*' -cf - . | tar -xf - -C "$root/src/quillmere"
fi

trap 'cp "$root/src/pipewire-jack-tests.log" "$work/" 2> /dev/null || true; remove_root' EXIT
timed "the steps inside the root" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root TERM="${TERM:-dumb}" CI="${CI:-}" sh -c 'cd /src/quillmere && sh scripts/test-debian13.sh --inside'
echo "debian13: built, tested (jackd and PipeWire) and packaged on Debian 13"
