#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, and runs every test
# (rendered tests under a virtual display).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${TUKO_BUILD_DIR:-build}
cmake -S . -B "$build" -DTUKO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
