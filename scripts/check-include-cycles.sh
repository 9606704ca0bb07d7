#!/usr/bin/env bash
# Fails when the #include "..." lines of a source tree make a cycle between its folders, and
# prints the cycle. A folder is the nearest one holding a CMakeLists.txt (one library each), so
# a subfolder that builds its own library, like content/data, is a node of its own.
#
#   scripts/check-include-cycles.sh [SRC_DIR]     (default: src/ beside this script)
set -euo pipefail

src=${1:-$(dirname "$0")/../src}
if [[ ! -d $src ]]; then
    echo "check-include-cycles: no such folder: $src" >&2
    exit 2
fi
src=$(cd "$src" && pwd)

declare -A node_of_dir=()

# The node owning a folder (relative to src): its nearest ancestor with a CMakeLists.txt,
# else its top-level folder.
node_of() {
    local dir=$1
    if [[ -n ${node_of_dir[$dir]+x} ]]; then
        REPLY=${node_of_dir[$dir]}
        return
    fi
    local d=$dir
    while [[ $d == */* && ! -f $src/$d/CMakeLists.txt ]]; do
        d=${d%/*}
    done
    node_of_dir[$dir]=$d
    REPLY=$d
}

declare -A edges=()     # "from to" -> one file:line that makes the edge
declare -A targets=()   # from -> space-separated successors

while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    included=${rest#*:}
    included=${included#*\"}
    included=${included%%\"*}
    [[ $included == */* && -e $src/$included ]] || continue
    rel=${file#"$src"/}
    [[ $rel == */* ]] || continue
    node_of "${rel%/*}"; from=$REPLY
    node_of "${included%/*}"; to=$REPLY
    [[ $from != "$to" ]] || continue
    if [[ -z ${edges["$from $to"]+x} ]]; then
        edges["$from $to"]="$rel:$line"
        targets[$from]+=" $to"
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$src" || true)

# Depth-first search; a grey node met again closes a cycle.
declare -A colour=()
declare -a stack=()
found=0

visit() {
    local n=$1 m i
    colour[$n]=grey
    stack+=("$n")
    for m in ${targets[$n]-}; do
        if [[ ${colour[$m]-} == grey ]]; then
            local start=0
            for i in "${!stack[@]}"; do
                [[ ${stack[$i]} == "$m" ]] && start=$i
            done
            echo "include cycle between folders of src/:" >&2
            local prev=$m
            for ((i = start + 1; i < ${#stack[@]}; i++)); do
                echo "  $prev -> ${stack[$i]}   (${edges["$prev ${stack[$i]}"]})" >&2
                prev=${stack[$i]}
            done
            echo "  $prev -> $m   (${edges["$prev $m"]})" >&2
            found=1
            return
        fi
        if [[ -z ${colour[$m]-} ]]; then
            visit "$m"
            if ((found)); then return; fi
        fi
    done
    colour[$n]=black
    unset 'stack[-1]'
}

for n in $(printf '%s\n' "${!targets[@]}" | sort); do
    if [[ -z ${colour[$n]-} ]]; then
        visit "$n"
        if ((found)); then exit 1; fi
    fi
done
echo "no include cycle between the folders of $src"
