#!/usr/bin/env bash
# Serves the browser build (made by scripts/build-web.sh) on http://127.0.0.1:PORT/ with the
# headers it needs. Open that address in a browser to play; Ctrl+C stops it.
#
#   scripts/serve-web.sh [PORT]      (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TUKO_WEB_BUILD_DIR:-build-web}
if [ ! -f "$build/tuko.wasm" ]; then
  echo "serve-web: no browser build in $build/ yet; run scripts/build-web.sh first" >&2
  exit 1
fi
exec node web/serve.mjs "$build" "${1:-8080}"
