#!/usr/bin/env bash
# The figures a player feels, measured in one go on this machine and printed as a small table:
# start to the title's first frame, the worst game-logic frame of a whole campaign, rendered
# frames of the largest board at a phone's and a laptop's size, and the peak resident memory
# while playing. Uses an existing build (TUKO_BUILD_DIR, default build) and a virtual display of
# its own unless DISPLAY is set. The machine's load is printed with the figures: on a busy
# machine the rendered frames and the start-up suffer first.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TUKO_BUILD_DIR:-build}
tuko=$build/src/app/tuko
bench=$build/bench/tuko-bench
for program in "$tuko" "$bench"; do
  if [ ! -x "$program" ]; then
    echo "run-all.sh: $program is not built (cmake --build $build)" >&2
    exit 2
  fi
done

scratch=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# One display for every run, so that starting it is not counted as the game's start.
if [ -z "${DISPLAY:-}" ]; then
  Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$scratch/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(cat "$scratch/display")"
fi

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
rows=()
row() { rows+=("$(printf '%-52s %s' "$1" "$2")"); }

# Start to the title's first frame on screen, as the game times it from the top of main, on a
# data folder that has seen a start before (the usual case).
data=$scratch/data
"$tuko" --frames 1 --data-dir "$data" >/dev/null 2>&1
starts=()
for _ in 1 2 3 4 5; do
  starts+=("$("$tuko" --time-first-frame --frames 1 --data-dir "$data" 2>/dev/null | sed -nE 's/^first frame ([0-9.]+) ms$/\1/p')")
done
row "start to the title's first frame (median of 5)" "$(printf '%s\n' "${starts[@]}" | median) ms  (${starts[*]})"

# The whole campaign, headless, as the campaign driver plays it: its summary line has the worst
# game-logic frame; the process's peak resident memory is the campaign's.
if "$tuko" --help | grep -q -- "--campaign"; then
  /usr/bin/time -f "%M" -o "$scratch/campaign.rss" \
    "$tuko" --headless --autoplay --campaign --data-dir "$scratch/campaign" >"$scratch/campaign.out" 2>&1 ||
    { echo "run-all.sh: the campaign run failed:" >&2; tail -5 "$scratch/campaign.out" >&2; exit 1; }
  summary=$(grep -E "^frames [0-9]+, worst logic frame" "$scratch/campaign.out" || echo "no summary line")
  row "worst game-logic frame, whole campaign" "$(sed -E 's/.*worst logic frame ([0-9.]+ ms).*/\1/' <<<"$summary")  ($summary)"
  row "peak resident memory, whole campaign headless" "$(($(tail -1 "$scratch/campaign.rss") / 1024)) MiB"
else
  row "worst game-logic frame, whole campaign" "n/a (this tuko has no --campaign)"
fi

# Rendered frames of the largest board with a pair of tiles swapping every half second.
for size in 540/h:960 1280/h:720; do
  line=$("$bench" --benchmark_filter="BM_BoardRenderedFrame/w:$size/moving:1/saver:0" 2>/dev/null | grep BM_BoardRenderedFrame || true)
  median_ms=$(grep -oE 'median ms=[0-9.]+' <<<"$line" | cut -d= -f2)
  p99_ms=$(grep -oE 'p99 ms=[0-9.]+' <<<"$line" | cut -d= -f2)
  label="rendered frame, largest board, ${size/\/h:/x}"
  if [ -n "$median_ms" ]; then
    row "$label" "median $(printf '%.2f' "$median_ms") ms, 99th percentile $(printf '%.2f' "$p99_ms") ms"
  else
    row "$label" "n/a (the benchmark was skipped: no display or no catalogue)"
  fi
done

# Peak resident memory while a player plays the largest board on screen, 540x960, by hints.
largest=$("$build/tools/tuko-cli" levels | grep -oE '"id":[0-9]+,[^}]*"width":[0-9]+,"height":[0-9]+' |
  sed -E 's/"id":([0-9]+).*"width":([0-9]+),"height":([0-9]+)/\2 \3 \1/' | awk '{ print $1 * $2, $3 }' |
  sort -n | tail -1 | cut -d' ' -f2)
if /usr/bin/time -f "%M" -o "$scratch/play.rss" \
  "$tuko" --level "$largest" --autoplay --data-dir "$scratch/play" >/dev/null 2>&1; then
  row "peak resident memory, level $largest played on screen" "$(($(tail -1 "$scratch/play.rss") / 1024)) MiB"
else
  row "peak resident memory, level $largest played on screen" "n/a (the run failed)"
fi

echo "TUKO figures, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%s\n' "${rows[@]}"
