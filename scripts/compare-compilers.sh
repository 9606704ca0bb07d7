#!/usr/bin/env bash
# Checks that two builds of tuko-cli (g++ and clang) print byte-identical boards: the golden
# boards of the tool's tests and every level of the catalogue. A level must be the same board
# whichever compiler built the game. Prints each difference and exits 1 on any.
#
#   scripts/compare-compilers.sh build/tools/tuko-cli build-clang/tools/tuko-cli
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 TUKO_CLI_A TUKO_CLI_B" >&2
  exit 2
fi
a=$(realpath "$1")
b=$(realpath "$2")
cd "$(dirname "$0")/.."
data=$PWD/data
golden=tests/tools/golden_boards.txt

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
compared=0

# Shows where two one-line JSON outputs part, with some text on either side.
show_difference() {
  local at
  at=$(cmp "$work/a" "$work/b" 2>/dev/null | sed -n 's/.* byte \([0-9]*\),.*/\1/p' || true)
  if [ -z "$at" ]; then
    echo "  one output is a prefix of the other ($(wc -c <"$work/a") and $(wc -c <"$work/b") bytes)" >&2
    return
  fi
  local from=$((at > 40 ? at - 40 : 1))
  echo "  first difference at byte $at:" >&2
  echo "  $a: ...$(tail -c +"$from" "$work/a" | head -c 100)..." >&2
  echo "  $b: ...$(tail -c +"$from" "$work/b" | head -c 100)..." >&2
}

# compare LABEL ARGS...: runs both tools with ARGS and checks status and output agree.
compare() {
  local label=$1
  shift
  local status_a=0 status_b=0
  "$a" "$@" >"$work/a" 2>"$work/a.err" || status_a=$?
  "$b" "$@" >"$work/b" 2>"$work/b.err" || status_b=$?
  compared=$((compared + 1))
  if [ "$status_a" -ne 0 ] || [ "$status_b" -ne 0 ]; then
    echo "compare-compilers: $label failed (exit $status_a and $status_b)" >&2
    cat "$work/a.err" "$work/b.err" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/a" "$work/b"; then
    echo "compare-compilers: $label differs between the builds" >&2
    show_difference
    failures=$((failures + 1))
  fi
}

while IFS= read -r line; do
  case $line in '' | '#'*) continue ;; esac
  read -ra args <<<"$line"
  compare "golden board '$line'" "${args[@]}"
done <"$golden"

"$a" levels --data "$data" >"$work/levels"
mapfile -t ids < <(grep -o '"id":[0-9]*' "$work/levels" | cut -d: -f2)
if [ ${#ids[@]} -eq 0 ]; then
  echo "compare-compilers: tuko-cli levels listed no level" >&2
  exit 1
fi
compare "the level list" levels --data "$data"
for id in "${ids[@]}"; do
  compare "level $id" generate --level "$id" --data "$data"
done

if [ "$failures" -ne 0 ]; then
  echo "compare-compilers: FAILED: $failures of $compared outputs differ or failed, between $a and $b" >&2
  exit 1
fi
echo "compare-compilers: $compared outputs identical (${#ids[@]} catalogue levels, the golden boards, the level list)"
