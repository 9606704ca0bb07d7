#!/usr/bin/env bash
# Builds the browser version of the game into build-web/ (index.html, tuko.js, tuko.wasm,
# tuko.data). The C libraries the game needs are built once for WebAssembly from Debian's own
# sources into a cache outside the checkout; later runs only rebuild the game.
#
#   scripts/build-web.sh              # libraries (the first time) and the game
#   scripts/build-web.sh --libs       # only make sure the libraries are built
#   scripts/build-web.sh --libs-ready # exit status 0 when the libraries are already built
#
# TUKO_WEB_CACHE moves the cache (default ~/.cache/tuko-web), TUKO_WEB_BUILD_DIR the output.
set -euo pipefail
cd "$(dirname "$0")/.."

cache=${TUKO_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tuko-web}
prefix=$cache/prefix
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}  # as cmake --build reads it

only_libs=0
case "${1:-}" in
  --libs) only_libs=1 ;;
  --libs-ready) [ -f "$prefix/.complete" ]; exit ;;
  "") ;;
  *) echo "build-web: unknown option $1 (try --libs)" >&2; exit 2 ;;
esac

scripts/setup.sh
mkdir -p "$cache"

# Debian's Emscripten freezes its library cache; ours is a writable copy of it, so that the few
# system libraries the game needs beyond the prebuilt ones can be built once and kept.
export EM_CONFIG=$cache/emscripten.config
if [ ! -f "$EM_CONFIG" ] || [ ! -d "$cache/em-cache/sysroot" ]; then
  echo "build-web: preparing the Emscripten cache in $cache/em-cache"
  rm -rf "$cache/em-cache"
  cp -a /usr/share/emscripten/cache "$cache/em-cache"
  rm -f "$cache/em-cache/cache.lock"
  sed -e '/^FROZEN_CACHE/d' -e '/^CACHE *=/d' /usr/share/emscripten/.emscripten > "$EM_CONFIG"
  printf "\nCACHE = '%s'\nFROZEN_CACHE = False\n" "$cache/em-cache" >> "$EM_CONFIG"
fi
# Emscripten's JavaScript tools need Debian's acorn and friends.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The libraries' sources come from Debian's source packages: a deb-src twin of the machine's
# own package list is added just long enough to fetch them.
fetch_sources() {
  local list=/etc/apt/sources.list.d/tuko-web-src.sources
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "build-web: fetching library sources from Debian"
  local from
  for from in /etc/apt/sources.list.d/debian.sources /etc/apt/sources.list; do
    [ -s "$from" ] || continue
    if [[ $from == *.sources ]]; then
      sed -e 's/^Types:.*/Types: deb-src/' "$from"
    else
      grep -E '^deb ' "$from" | sed -e 's/^deb /deb-src /'
    fi
  done | $sudo tee "$list" >/dev/null
  if [[ $list == *.sources ]] && ! grep -q '^Types:' "$list"; then
    # A one-line style list was converted: store it under the matching name.
    $sudo mv "$list" "${list%.sources}.list"
    list=${list%.sources}.list
  fi
  # shellcheck disable=SC2064  # the list's name is settled now
  trap "$sudo rm -f '$list'; $sudo apt-get update -qq || true" EXIT
  $sudo apt-get update -qq
  rm -rf "$cache/src.tmp" && mkdir -p "$cache/src.tmp"
  (cd "$cache/src.tmp" && apt-get source -qq libsdl2 freetype harfbuzz bullet libsdl2-mixer >/dev/null)
  $sudo rm -f "$list"
  trap - EXIT
  $sudo apt-get update -qq || true
  rm -rf "$cache/src" && mv "$cache/src.tmp" "$cache/src"
}

# Source folder of a fetched package, e.g. src_dir libsdl2 -> .../src/libsdl2-2.26.5+dfsg.
src_dir() {
  find "$cache/src" -mindepth 1 -maxdepth 1 -type d -name "$1-[0-9]*" | head -n 1
}

build_lib() {  # name source-dir cmake-options...
  local name=$1 dir=$2
  shift 2
  [ -f "$cache/build/$name.done" ] && return 0
  echo "build-web: building $name"
  rm -rf "$cache/build/$name"
  if ! {
    emcmake cmake -S "$dir" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" > "$cache/build/$name.log" 2>&1 &&
      cmake --build "$cache/build/$name" -j "$jobs" >> "$cache/build/$name.log" 2>&1 &&
      cmake --install "$cache/build/$name" >> "$cache/build/$name.log" 2>&1
  }; then
    tail -n 40 "$cache/build/$name.log" >&2
    echo "build-web: $name failed (log: $cache/build/$name.log)" >&2
    exit 1
  fi
  touch "$cache/build/$name.done"
}

# Header-only libraries are used straight from Debian's packages, described for the web build.
header_only_libs() {
  local header
  for header in glm stb toml++; do
    ln -sfn "/usr/include/$header" "$prefix/include/$header"
  done
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/lib/cmake/glm" "$cache/build/stb"
  # Debian compiles stb into a shared library; the browser build gets the same as an archive.
  printf '#define STB_IMAGE_IMPLEMENTATION\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image.h>\n#include <stb_image_write.h>\n' \
    > "$cache/build/stb/stb.c"
  emcc -O2 -I/usr/include/stb -c "$cache/build/stb/stb.c" -o "$cache/build/stb/stb.o"
  emar rcs "$prefix/lib/libstb.a" "$cache/build/stb/stb.o"
  # shellcheck disable=SC2016  # ${prefix} is pkg-config's, not the shell's
  printf 'prefix=%s\nName: stb\nDescription: stb single-file libraries\nVersion: 0\nLibs: ${prefix}/lib/libstb.a\nCflags: -I${prefix}/include/stb\n' \
    "$prefix" > "$prefix/lib/pkgconfig/stb.pc"
  # Debian's toml++ is a compiled library; the browser build uses it as headers only.
  printf 'Name: tomlplusplus\nDescription: TOML parser\nVersion: 3.3.0\nCflags: -I%s/include -DTOML_HEADER_ONLY=1\n' \
    "$prefix" > "$prefix/lib/pkgconfig/tomlplusplus.pc"
  cat > "$prefix/lib/cmake/glm/glmConfig.cmake" <<EOF_GLM
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefix/include")
endif()
EOF_GLM
}

build_libs() {
  [ -d "$cache/src" ] || fetch_sources
  mkdir -p "$prefix/include" "$cache/build"
  build_lib SDL2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  build_lib freetype "$(src_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
      -DFT_DISABLE_PNG=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON
  build_lib harfbuzz "$(src_dir harfbuzz)" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
      -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF
  build_lib bullet "$(src_dir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
      -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
      -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
      -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
  build_lib SDL2_mixer "$(src_dir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
      -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
      -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
      -DSDL2MIXER_DEPS_SHARED=OFF
  # SDL2_mixer installs no pkg-config file for the web; ours names the archive by its path,
  # since emcc reads -lSDL2_mixer as a request for its own downloaded port.
  # shellcheck disable=SC2016  # ${prefix} is pkg-config's, not the shell's
  printf 'prefix=%s\nName: SDL2_mixer\nDescription: SDL2 audio mixer\nVersion: 2.6.2\nRequires: sdl2\nLibs: ${prefix}/lib/libSDL2_mixer.a\nCflags: -I${prefix}/include/SDL2\n' \
    "$prefix" > "$prefix/lib/pkgconfig/SDL2_mixer.pc"
  header_only_libs
  date -u > "$prefix/.complete"
}

[ -f "$prefix/.complete" ] || build_libs
echo "build-web: libraries ready in $prefix"
[ "$only_libs" -eq 1 ] && exit 0

build=${TUKO_WEB_BUILD_DIR:-build-web}
echo "build-web: building the game into $build/"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Compiled objects are kept beside the libraries unless a cache is named, and found again
  # from any clone of the repository (paths are taken from the checkout's root).
  export CCACHE_DIR=${CCACHE_DIR:-$cache/ccache}
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
fi
emcmake cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTUKO_WEB_PREFIX="$prefix" \
    -DTUKO_WERROR=ON "${launcher[@]}" > "$cache/configure.log" 2>&1 \
  || { cat "$cache/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target tuko tuko-cli
echo "build-web: done; scripts/serve-web.sh serves $build/ on http://127.0.0.1:8080/"
