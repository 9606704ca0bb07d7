# shellcheck shell=bash
# Shared by the package tests: a scratch folder removed on exit, failing with one clear line,
# and the checks an installed game must pass wherever its files ended up.
set -euo pipefail

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tuko-package-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

need() {
  command -v "$1" >/dev/null || fail "$1 is missing (scripts/setup.sh installs it)"
}

# The programs under PREFIX report the project's version, and the game plays the first level
# headless, started from a folder that has nothing to do with it, with progress in a folder of
# its own.
check_installed_game() {
  local prefix=$1 version=$2 first_level=$3
  local elsewhere="$scratch/elsewhere" line
  mkdir -p "$elsewhere"
  for program in tuko tuko-cli; do
    line=$(cd "$elsewhere" && "$prefix/bin/$program" --version)
    [[ $line =~ ^$program\ $version\ \(revision\ [^\ ]+\)$ ]] || fail "$program --version printed \"$line\""
  done
  (cd "$elsewhere" && SDL_AUDIODRIVER=dummy TUKO_DATA_DIR="$scratch/progress" \
    "$prefix/bin/tuko" --headless --autoplay --level "$first_level" >"$scratch/play.log" 2>&1) ||
    { cat "$scratch/play.log" >&2; fail "the installed game did not solve level $first_level"; }
  [ -f "$scratch/progress/prefs" ] || fail "the installed game kept no progress in TUKO_DATA_DIR"
}
