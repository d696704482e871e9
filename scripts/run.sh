#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the program: only what the program needs, no
# tests and no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZERBIN_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target zerbin
exec build/app/zerbin "$@"
