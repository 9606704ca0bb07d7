#!/usr/bin/env bash
# Plays the game as a player would and writes the README's pictures: docs/title.png (the title
# screen), docs/game.png (a board of the second world) and docs/hub.png (the first world's hub
# after three levels played from it). Progress goes to a scratch folder, never the player's.
#   scripts/screenshots.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
tuko="$build/src/app/tuko"
[ -x "$tuko" ] || { echo "screenshots: build $tuko first" >&2; exit 1; }
progress=$(mktemp -d)
trap 'rm -rf "$progress"' EXIT
export SDL_AUDIODRIVER=dummy

run() {  # the game's own lines go to a log, shown only when it fails
  "$@" >"$progress/log" 2>&1 || { cat "$progress/log" >&2; exit 1; }
}

shoot() {  # shoot NAME ARGS...: one picture at the phone's size, 540x960
  local name=$1
  shift
  run xvfb-run -a -s "-screen 0 1280x1024x24" "$tuko" --size 540x960 --screenshot "docs/$name.png" "$@"
  echo "screenshots: docs/$name.png"
}

shoot title --open title --frames 120 --data-dir "$progress/title"
shoot game --level 204 --data-dir "$progress/game"
for _ in 1 2 3; do
  run "$tuko" --headless --autoplay --open level-select --world 1 --data-dir "$progress/hub"
done
shoot hub --open level-select --world 1 --frames 240 --data-dir "$progress/hub"
