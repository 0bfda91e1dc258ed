#!/bin/sh
# Makes the Debian package from a stripped release build and tests it: lintian reports no error
# or warning, the package installs with apt-get into this machine's system, "quillmere
# --version" runs from it, and it removes cleanly. Needs root or sudo, and the test packages
# (sh scripts/install-deps.sh --tests).
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
if [ "$(id -u)" -eq 0 ]; then
  sudo=""
else
  sudo="sudo"
fi
fail() {
  echo "FAIL: $*"
  exit 1
}

# The package is named for the release it is built on: Debian 12 has the plain version, as
# released; later releases a suffix, so that each release's package upgrades the one before.
release=$(. /etc/os-release 2> /dev/null && echo "${VERSION_ID:-}")
case "$release" in
  12) suffix="" ;;
  *) suffix="~deb$release" ;;
esac
cmake --preset release -DQUILLMERE_PACKAGE_SUFFIX="$suffix"
cmake --build --preset release -j "$jobs"
rm -f build-release/quillmere_*.deb
(cd build-release && cpack -G DEB)
deb=$(ls "$PWD"/build-release/quillmere_*.deb)
version=$(sed -n 's/^project(Quillmere VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ "$(basename "$deb")" = "quillmere_${version}${suffix}_$(dpkg --print-architecture).deb" ] ||
  fail "package named $(basename "$deb")"

# Errors and warnings fail the test; pedantic notes are printed.
lintian --fail-on error,warning --pedantic "$deb"

# One package test at a time on this machine: it installs into the system.
exec 9> /tmp/quillmere-package.lock
flock 9
if dpkg-query -W -f='${Status}' quillmere 2>/dev/null | grep -q "ok installed"; then
  fail "quillmere is installed on this machine already; remove it before the package test"
fi
installed=false
cleanup() {
  if $installed; then
    $sudo apt-get remove -y quillmere > /dev/null 2>&1 || true
  fi
}
trap cleanup EXIT
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get install -q -y --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb"
installed=true
files=$(dpkg-query -L quillmere)
for want in /usr/bin/quillmere /usr/share/man/man1/quillmere.1.gz \
  /usr/share/doc/quillmere/copyright /usr/share/applications/io.github.ostrelle.Quillmere.desktop \
  /usr/share/metainfo/io.github.ostrelle.Quillmere.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/io.github.ostrelle.Quillmere.svg; do
  echo "$files" | grep -qx "$want" || fail "the package does not install $want"
done
# From the installed program, where there is no display.
answer=$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/quillmere --version)
[ "$answer" = "Quillmere $version" ] || fail "quillmere --version printed: $answer"

$sudo apt-get remove -q -y -o DPkg::Lock::Timeout=300 quillmere
installed=false
status=$(dpkg-query -W -f='${Status}' quillmere 2>/dev/null || true)
case "$status" in
  "" | *" not-installed") ;;
  *) fail "after removal the package is still \"$status\"" ;;
esac
for file in $files; do
  if [ -f "$file" ]; then
    fail "$file is left after removal"
  fi
done
echo "package $(basename "$deb"): lintian clean of errors and warnings, installed, ran, removed"
