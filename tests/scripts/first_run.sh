#!/usr/bin/env bash
# End to end on a new player's first minute: a hand points at a rock on the
# first run and goes with the first break, never to return (not after a
# restart, not for an old save that has earned coins); the card column shows
# a sign at its foot while cards lie below the fold, gone once scrolled down.
set -euo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out/data" "$out/old"
cat > "$out/script.txt" <<'SCRIPT'
wait 2.0
dump OUT/first.json
shot OUT/first.png
tap-node 石头刷新区域/石头
wait 0.1
tap-node 石头刷新区域/石头
wait 0.1
tap-node 石头刷新区域/石头
wait 0.1
tap-node 石头刷新区域/石头
wait 1.0
dump OUT/broken.json
tap-node 游戏菜单/菜单按钮
wait 1.0
dump OUT/drawer.json
drag 360 1200 360 700 0.6
wait 1.5
dump OUT/scrolled.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
printf 'wait 2.0\ndump %s\n' "$out/restarted.json" > "$out/restart.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/restart.txt"
echo '{"金币": 100}' > "$out/old/挖矿存档.json"
printf 'wait 2.0\ndump %s\n' "$out/old.json" > "$out/old.txt"
"$bin" --headless --seed 5 --data-dir "$out/old" --screen 游戏布局/游戏主界面 --script "$out/old.txt"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]

def load(name):
    return json.load(open(f"{out}/{name}.json"))

def hand(nodes):
    return next((n for n in nodes if n["type"] == "引导手"), None)

def sign(nodes):
    return next(n for n in nodes if n["type"] == "滚动提示")

first = load("first")
h = hand(first)
assert h and h["visible"], "no hand on the first run"
x, y = h["rect"][:2]
rocks = [n["rect"] for n in first if n["type"] == "石头"]
assert any(r[0] <= x <= r[0] + r[2] and r[1] <= y <= r[1] + r[3] for r in rocks), (h["rect"], rocks)
print("first run: the hand points at", (round(x), round(y)))
assert hand(load("broken")) is None, "the hand stayed after the first break"
assert hand(load("restarted")) is None, "the hand came back after a restart"
assert hand(load("old.json"[:-5])) is None, "an old save with coins got the hand"
print("gone after the first break, after a restart and for an old save")
assert sign(load("drawer"))["visible"], "no sign while cards lie below the fold"
s = sign(load("scrolled"))
assert not s["visible"], "the sign stayed at the bottom of the column"
print("the scroll sign shows with cards below and goes at the bottom")
PY
