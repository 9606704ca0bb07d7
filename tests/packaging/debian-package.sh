#!/usr/bin/env bash
# cpack -G DEB: the package is named as Debian expects, declares the libraries the programs
# link (dpkg-shlibdeps) and, unpacked into a scratch root, plays the first level.
#   debian-package.sh BUILD_DIR VERSION FIRST_LEVEL
# shellcheck source=tests/packaging/common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2 first_level=$3
need dpkg-shlibdeps
need dpkg-deb

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$scratch/out/tuko_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$scratch/out")"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libc6 libstdc++6 libfreetype6; do
  [[ $depends == *"$library"* ]] || fail "the package does not declare $library: Depends: $depends"
done

dpkg -x "$deb" "$scratch/root"
check_installed_game "$scratch/root/usr" "$version" "$first_level"
