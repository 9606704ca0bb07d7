#!/usr/bin/env bash
# cmake --install into a scratch prefix: every file where the desktop looks for it, icons of the
# size their folder names, and a game that runs from anywhere and still reads its own data once
# the whole prefix is moved.
#   installed-layout.sh BUILD_DIR VERSION FIRST_LEVEL
# shellcheck source=tests/packaging/common.sh
source "$(dirname "$0")/common.sh"
build=$1 version=$2 first_level=$3
need file

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.tukogame.tuko
for f in bin/tuko bin/tuko-cli share/tuko/catalogue.toml share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml share/man/man6/tuko.6; do
  [ -f "$prefix/$f" ] || fail "the install has no $f"
done
for size in 48 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -f "$icon" ] || fail "the install has no ${size}px icon"
  file "$icon" | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "the ${size}px icon is $(file -b "$icon")"
done

# The three files name each other by the id: the menu shows the icon, software centres the entry.
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the desktop entry does not name the icon $id"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo is not for $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $id.desktop"

check_installed_game "$prefix" "$version" "$first_level"

# Moved elsewhere, the game reads the data beside it, not the folder it was installed to nor the
# source tree: a broken catalogue there must be the one it reports.
moved="$scratch/moved"
mv "$prefix" "$moved"
check_installed_game "$moved" "$version" "$first_level"
echo "not a catalogue = [" >"$moved/share/tuko/catalogue.toml"
if (cd "$scratch" && SDL_AUDIODRIVER=dummy TUKO_DATA_DIR="$scratch/progress" \
      "$moved/bin/tuko" --headless --autoplay --level "$first_level" >"$scratch/broken.log" 2>&1); then
  fail "the moved game started although the catalogue beside it is broken"
fi
grep -q "$moved/share/tuko/catalogue.toml" "$scratch/broken.log" ||
  { cat "$scratch/broken.log" >&2; fail "the moved game did not read the catalogue beside it"; }
