#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark; each prints its ratios
# against a baseline measured in the same process.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release
for b in build/release/bin/bench_*; do
  echo "== $(basename "$b")"
  "$b"
done
