#!/usr/bin/env bash
# The browser build's checks, run by ctest (label "web"):
#   web/test.sh build            builds it (scripts/build-web.sh)
#   web/test.sh boards TUKO_CLI  its tuko-cli, under node, prints the same boards as TUKO_CLI
#                                (scripts/compare-compilers.sh, which compares any two builds)
#   web/test.sh browser          plays it in headless Chromium (web/browser-test.mjs)
# Exits 77, which ctest reports as skipped, where emcc or Chromium is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TUKO_WEB_BUILD_DIR:-build-web}
if ! command -v emcc >/dev/null || ! { command -v chromium >/dev/null || command -v chromium-browser >/dev/null; }; then
  echo "web test: skipped, it needs emcc and chromium (scripts/setup.sh installs them)"
  exit 77
fi
# The first build of the libraries takes minutes; the test run leaves it to a person or to CI's
# own step (scripts/build-web.sh), and checks the browser build from then on.
if ! scripts/build-web.sh --libs-ready; then
  echo "web test: skipped, the browser build's libraries are not built yet (run scripts/build-web.sh once)"
  exit 77
fi
case "${1:-}" in
  build) exec scripts/build-web.sh ;;
  boards) exec scripts/compare-compilers.sh "${2:?native tuko-cli}" "$build/tools/tuko-cli" ;;
  browser) exec node --experimental-websocket web/browser-test.mjs "$build" ;;
  *) echo "web/test.sh: build, boards TUKO_CLI or browser" >&2; exit 2 ;;
esac
