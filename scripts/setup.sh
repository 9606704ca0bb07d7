#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# Idempotent: installs only what is missing, and refreshes the package lists at most once.
set -euo pipefail

packages=(
  build-essential cmake pkg-config          # toolchain
  ccache                                     # the test command builds from the last run's objects
  clang                                      # second compiler: boards must not depend on it
  libclang-rt-dev                            # libFuzzer and the sanitizer runtimes for the fuzz runs
  libgtest-dev libgmock-dev libbenchmark-dev # tests and benchmarks
  libglm-dev                                 # vector and quaternion maths
  libsdl2-dev                                # window, input, timing
  libsdl2-mixer-dev                          # audio channels
  libepoxy-dev libgl1-mesa-dri               # OpenGL 3.3 core; Mesa's software renderer for CI
  libfreetype-dev libharfbuzz-dev libfontconfig-dev fonts-dejavu-core  # text
  libbullet-dev                              # rigid bodies and ray casts
  libtomlplusplus-dev                        # authored data files
  libstb-dev                                 # PNG screenshots and sprites
  xvfb xauth                                 # rendered tests without a display
  # Install and package (tests/packaging):
  desktop-file-utils                         # desktop-file-validate checks the desktop entry
  appstream                                  # appstreamcli validates the AppStream metainfo
  dpkg-dev                                   # dpkg-shlibdeps: cpack declares the libraries the programs link
  file                                       # cpack finds the binaries to hand to dpkg-shlibdeps
)

# The browser build (scripts/build-web.sh) and its tests (label web).
packages+=(
  emscripten dpkg-dev ninja-build            # WebAssembly; its libraries built from Debian's sources
  chromium nodejs                            # the browser test: headless Chromium driven from node
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if ! $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
