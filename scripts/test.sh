#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds (warnings are errors) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --test
scripts/check-format.sh
# Tests and benchmarks on, whatever an earlier scripts/run.sh left in the cache.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZERBIN_WERROR=ON -DBUILD_TESTING=ON -DZERBIN_BENCH=ON >/dev/null
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)"
