#!/bin/sh
# Installs what Quillmere needs to build, run and test on Debian 12 (bookworm) or 13 (trixie);
# with --tests also what only the test command needs, which is large: on Debian 12 the Windows
# store under Wine, the Debian package checks and debootstrap for the Debian 13 root; on Debian
# 13 the package checks and PipeWire with its JACK layer. Run as root, or as a user who may use
# sudo.
set -eu

release=$(. /etc/os-release 2> /dev/null && echo "${VERSION_CODENAME:-}")
packages="build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6svg6 qt6-qpa-plugins
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  librtmidi-dev libasound2-dev libjack-jackd2-dev jackd2
  fonts-ipafont-gothic
  libgtest-dev libbenchmark-dev
  xvfb xauth xdotool imagemagick python3 python3-mido appstream desktop-file-utils"
if [ "${1:-}" = "--tests" ]; then
  # lintian, and file for CPack's dependency list.
  packages="$packages lintian file"
  case "$release" in
    trixie)
      # PipeWire and its libjack, for the JACK tests' second run.
      packages="$packages pipewire pipewire-jack"
      ;;
    *)
      # MinGW-w64 and Wine for the registry store; debootstrap for the Debian 13 root.
      packages="$packages g++-mingw-w64-x86-64-posix wine64 debootstrap"
      ;;
  esac
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=""
else
  sudo="sudo"
fi

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -n "$missing" ]; then
  export DEBIAN_FRONTEND=noninteractive
  # jackd2 asks whether to enable real-time priority; the answer does not matter here.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | $sudo debconf-set-selections 2>/dev/null || true
  $sudo apt-get update
  # shellcheck disable=SC2086
  $sudo apt-get install -y --no-install-recommends $missing
fi
