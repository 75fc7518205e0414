#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree and runs the main job on
# the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release
exec build/release/bin/engine_demo "$@"
