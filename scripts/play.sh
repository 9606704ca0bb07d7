#!/usr/bin/env bash
# Sets up, builds, and starts the game. Extra arguments go to the game (see README).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${TUKO_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)"
if [ -x "$build/src/app/tuko" ]; then
  exec "$build/src/app/tuko" "$@"
fi
# No window yet: generate a sample level with the rules tool.
exec "$build/tools/tuko-cli" generate --seed island --width 4 --height 4 --layout 2111111111111112111111111 --paths 1
