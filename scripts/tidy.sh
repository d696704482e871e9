#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs clang-tidy (.clang-tidy at the root) over the C++ sources of the given
# folders, default core/, search/ and cli/, and fails on any finding, naming
# the file.
# Usage: scripts/tidy.sh [FOLDER...]
# The compile commands come from a build directory of its own, build-tidy
# (ZERBIN_TIDY_BUILD to choose another), configured here; nothing is built.
# JOBS sets how many files are checked at once (default: all processors).
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(core search cli)
build=${ZERBIN_TIDY_BUILD:-build-tidy}
jobs=${JOBS:-$(nproc)}

command -v clang-tidy >/dev/null || scripts/deps.sh --test
# The windows' compile commands need the build configured with them (and Qt
# 6); the other folders are checked without.
ui=OFF
for f in "${folders[@]}"; do
  if [ "${f%/}" = ui ]; then ui=ON; fi
done
cmake -S . -B "$build" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DZERBIN_UI="$ui" \
  -DZERBIN_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null

mapfile -t files < <(for f in "${folders[@]}"; do git ls-files "${f%/}/*.cpp"; done)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no C++ sources in ${folders[*]}" >&2
  exit 2
fi
# One clang-tidy per file; a file's findings are printed together.
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" sh -c '
  out=$(clang-tidy -p "$0" --quiet --warnings-as-errors="*" "$1" 2>&1) && exit 0
  printf "%s\n" "$out" | grep -v "warnings\? generated\.$" >&2
  exit 1' "$build" || {
  echo "tidy: clang-tidy reports findings (above) in ${folders[*]}" >&2
  exit 1
}
echo "tidy: ${#files[@]} files in ${folders[*]}, no findings"
