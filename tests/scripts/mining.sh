#!/usr/bin/env bash
# End to end on the main screen: tap rocks until several break, wait for the
# coins to land, and check the counter in the tree dump.
set -euo pipefail
bin=$1 out=$2
mkdir -p "$out"
{
  echo "wait 1.0"
  for round in 1 2 3 4 5; do
    for t in 1 2 3 4; do echo "tap-node 石头刷新区域/石头"; echo "wait 0.1"; done
    echo "wait 1.0"
    [ "$round" = 3 ] && echo "wait 6.5"  # the field refills
  done
  echo "wait 7"
  echo "dump $out/tree.json"
} > "$out/script.txt"
"$bin" --headless --seed 3 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
python3 - "$out/tree.json" <<'PY'
import json, sys
nodes = json.load(open(sys.argv[1]))
by_path = {n["path"]: n for n in nodes}
coins = by_path["/root/游戏主界面/金币数值"]["text"]
rocks = [n for n in nodes if n["type"] == "石头"]
print("coins:", coins, "rocks:", len(rocks))
assert coins.isdigit() and int(coins) >= 5, coins   # five rocks, at least 1 coin each
assert len(rocks) == 3, len(rocks)                   # the field is full again
PY
