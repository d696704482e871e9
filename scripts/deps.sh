#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages a task needs, when any is missing.
# Usage: scripts/deps.sh [--test] [--package] [extra-package ...]
#   no option   what building and running the program needs
#   --test      and what the tests and benchmarks need (GoogleTest, Google
#               Benchmark, the desktop file and AppStream checkers,
#               clang-format and clang-tidy)
#   --package   and what building and checking the Debian package needs
set -euo pipefail

packages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libgl-dev)
for arg in "$@"; do
  case $arg in
    --test) packages+=(googletest libgtest-dev libbenchmark-dev desktop-file-utils appstream man-db clang-format clang-tidy) ;;
    --package) packages+=(dpkg-dev file lintian desktop-file-utils appstream man-db) ;;
    -*) echo "deps.sh: unknown option $arg" >&2; exit 2 ;;
    *) packages+=("$arg") ;;
  esac
done
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
