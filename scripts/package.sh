#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package with CPack and checks it: lintian must report no
# error; then, as root (or with sudo), the package is installed with apt-get,
# the installed programs are run and the package is removed again.
# Usage: scripts/package.sh [--no-install]
# The package lands in build-deb/. Installing touches the machine's /usr: CI
# runs this on a throwaway machine.
set -euo pipefail
cd "$(dirname "$0")/.."
install=1
[ "${1:-}" = --no-install ] && install=0

scripts/deps.sh --package

# Debian's own compiler and linker flags, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
rm -rf build-deb
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DZERBIN_BENCH=OFF >/dev/null
cmake --build build-deb -j"${JOBS:-2}"
(cd build-deb && cpack -G DEB)
deb=$(ls build-deb/zerbin_*.deb)

echo "== contents of $deb"
dpkg-deb --info "$deb"
dpkg-deb --contents "$deb"
echo "== lintian"
# The informational and pedantic notes show too (binary-has-unneeded-section
# and the like); only an error fails the check.
lintian -I --pedantic --fail-on error "$deb"

if [ "$install" = 0 ]; then
  echo "package built and checked (not installed): $deb"
  exit 0
fi
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "== installing $deb"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get install -y -qq "./$deb"
trap '"${sudo[@]}" apt-get purge -y -qq zerbin' EXIT

echo "== the installed programs"
for program in /usr/bin/zerbin /usr/bin/zerbin-cli; do
  [ -x "$program" ] || { echo "$program is not installed"; exit 1; }
done
zerbin-cli --version
round=$(echo "Meet at 9." | zerbin-cli -r II,I,V -p KQZ | zerbin-cli -r II,I,V -p KQZ)
[ "$round" = "MEET AT 9." ] || { echo "round trip through the installed zerbin-cli gave '$round'"; exit 1; }
# The window runs until it is closed: still running after three seconds means
# it started (timeout's status 124); any other status is a failed start.
status=0
QT_QPA_PLATFORM=offscreen timeout 3 zerbin || status=$?
[ "$status" -eq 124 ] || { echo "zerbin ended with status $status at start-up"; exit 1; }
man -w zerbin zerbin-cli zerbin-find
desktop-file-validate /usr/share/applications/zerbin.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.zerbin.Zerbin.metainfo.xml
echo "package OK: $deb"
