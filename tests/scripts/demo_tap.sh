#!/usr/bin/env bash
# The binary plays a script headless: taps the demo screen, dumps the tree.
set -euo pipefail
bin=$1 out=$2
mkdir -p "$out"
cat > "$out/script.txt" <<SCRIPT
# two taps on the gold box, one on the stone
wait 0.5
tap 360 575
tap 360 575
tap-node 石头
wait 0.5
dump $out/tree.json
SCRIPT
"$bin" --headless --demo --seed 1 --data-dir "$out/data" --script "$out/script.txt"
grep -q '"text": "金矿  2"' "$out/tree.json"
grep -q '"text": "石头  1"' "$out/tree.json"
# A missing node is an error with its own exit code.
printf 'tap-node 没有\n' > "$out/bad.txt"
set +e
"$bin" --headless --demo --script "$out/bad.txt"
code=$?
set -e
[ "$code" -eq 3 ]
printf 'fly 1 2\n' > "$out/unknown.txt"
set +e
"$bin" --headless --demo --script "$out/unknown.txt" 2> "$out/err.txt"
code=$?
set -e
[ "$code" -eq 2 ] && grep -q "line 1" "$out/err.txt"
