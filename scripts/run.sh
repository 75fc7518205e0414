#!/usr/bin/env bash
# Installs what is missing, builds an optimised tree and runs the main job:
# the ERP host stand-in on the embedded demo plant (created on first run in
# out/demo/plant.db). Without a display it runs offscreen, takes the screens
# on a scripted tour and prints where the screenshots are. Options are passed
# to the host (scripts/run.sh --help).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build/release
exec build/release/bin/plant_host "$@"
