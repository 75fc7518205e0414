#!/usr/bin/env bash
# Builds the optimised tree and runs every benchmark; each prints its ratios
# against a baseline measured in the same process. The whole output of each
# comes first, then one table of every benchmark's ratio lines.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for b in build/release/bin/bench_*; do
  name=$(basename "$b")
  echo "== $name"
  "$b" | tee "$out/$name"
done
echo
echo "== summary (median, min, max of the in-process ratios)"
for f in "$out"/bench_*; do
  grep -iE 'ratio|within|skipped' "$f" | sed "s|^|$(basename "$f"): |" || echo "$(basename "$f"): (no ratio printed)"
done
