#!/usr/bin/env bash
# What the player reads stays what the game does: the README shows tuko --help as it is, the
# man page describes every option it lists, and the metainfo's newest release is this version.
#   docs-list-every-option.sh TUKO SOURCE_DIR VERSION
# shellcheck source=tests/packaging/common.sh
source "$(dirname "$0")/common.sh"
tuko=$1 source_dir=$2 version=$3

"$tuko" --help >"$scratch/help"
# The README's copy is the text block that follows the line "<!-- tuko --help -->".
awk '/^<!-- tuko --help -->$/ { found = 1; next }
     found && /^```/ { if (inside) exit; inside = 1; next }
     inside { print }' "$source_dir/README.md" >"$scratch/readme"
[ -s "$scratch/readme" ] || fail "README.md has no block after <!-- tuko --help -->"
diff -u "$scratch/readme" "$scratch/help" >&2 || fail "README.md's option list differs from tuko --help (above)"

# Man page options read .B \-\-name or .BI \-\-name " VALUE", every dash escaped.
grep -o '^  --[a-z-]*' "$scratch/help" | sed 's/^  //' | while read -r option; do
  escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  grep -q "^\.BI\? $escaped\( \|$\)" "$source_dir/packaging/tuko.6" || fail "the man page does not describe $option"
done

newest=$(grep -o '<release version="[^"]*"' "$source_dir/packaging/org.tukogame.tuko.metainfo.xml" | head -1)
[ "$newest" = "<release version=\"$version\"" ] || fail "the metainfo's newest release is $newest, not $version"
grep -q "\"tuko $version\"" "$source_dir/packaging/tuko.6" || fail "the man page is not for tuko $version"
