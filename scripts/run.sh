#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up, builds and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target zerbin
exec build/app/zerbin "$@"
