#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, and runs every test (rendered tests under a
# virtual display). Then builds the rules, the level tool and their tests again with clang, runs
# those tests, and checks that both compilers generate byte-identical boards.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
build=${TUKO_BUILD_DIR:-build}
clang_build=${TUKO_CLANG_BUILD_DIR:-build-clang}
jobs=$(nproc)

# A compiler cache when the machine has one (setup installs it): a fresh clone on a machine that
# ran the tests before builds from the last run's objects. Paths count from the checkout.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi

cmake -S . -B "$build" "${launcher[@]}" -DTUKO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 600 -LE soak

# The second compiler builds only what decides a board, to keep CI short: test folder and its target.
rules_tests=(
  foundation=tuko_foundation_tests
  puzzle=tuko_puzzle_tests
  content/data=tuko_content_data_tests
  tools="tuko_cli_tests tuko_tools_levels_tests tuko_tools_prefs_tests"
)
cmake -S . -B "$clang_build" "${launcher[@]}" -DCMAKE_CXX_COMPILER=clang++ -DTUKO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# shellcheck disable=SC2046  # each entry's targets are words
cmake --build "$clang_build" -j "$jobs" --target tuko-cli $(printf '%s ' "${rules_tests[@]#*=}")
for entry in "${rules_tests[@]}"; do
  ctest --test-dir "$clang_build/tests/${entry%%=*}" --output-on-failure -j "$jobs" --timeout 600
done
scripts/compare-compilers.sh "$build/tools/tuko-cli" "$clang_build/tools/tuko-cli"

# Fuzzing: with clang, every fuzz target over the instrumented libraries, under ASan and UBSan,
# for TUKO_FUZZ_SECONDS (30) each, all side by side so the whole run takes about that long on any
# number of cores. A crash fails the run; its input stays in build-fuzz/fuzz/crashes/.
fuzz_build=${TUKO_FUZZ_BUILD_DIR:-build-fuzz}
if command -v clang++ >/dev/null; then
  CC=clang CXX=clang++ cmake -S . -B "$fuzz_build" "${launcher[@]}" -DTUKO_FUZZ=ON -DTUKO_ASAN=ON -DTUKO_BUILD_GAME=OFF \
    -DTUKO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$fuzz_build" -j "$jobs" --target tuko_fuzz_all
  fuzz_targets=$(ctest --test-dir "$fuzz_build" -L fuzz -N | grep -c "Test *#")
  ctest --test-dir "$fuzz_build" -L fuzz -j "$fuzz_targets" --output-on-failure
else
  echo "test.sh: clang++ not found, the fuzz runs are skipped"
fi

# The soak, only with TUKO_LONG_TESTS=1 (it takes many minutes): three whole campaigns in a row,
# in the normal build for each run's peak memory (printed), then in an ASan build for memory
# errors and leaks.
if [ "${TUKO_LONG_TESTS:-}" = 1 ]; then
  ctest --test-dir "$build" -L soak --output-on-failure -V
  asan_build=${TUKO_ASAN_BUILD_DIR:-build-asan}
  cmake -S . -B "$asan_build" "${launcher[@]}" -DTUKO_ASAN=ON -DTUKO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$asan_build" -j "$jobs" --target tuko_faults_soak_tests
  ctest --test-dir "$asan_build" -L soak --output-on-failure
fi
