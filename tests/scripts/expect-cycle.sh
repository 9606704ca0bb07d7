#!/usr/bin/env bash
# expect-cycle.sh CHECK DIR LINE...: the check must fail on DIR and print every LINE.
check=$1 dir=$2
shift 2
out=$(bash "$check" "$dir" 2>&1)
rc=$?
echo "$out"
if [[ $rc != 1 ]]; then
    echo "expected exit status 1, got $rc"
    exit 1
fi
for line in "$@"; do
    if [[ $out != *"$line"* ]]; then
        echo "missing from the report: $line"
        exit 1
    fi
done
