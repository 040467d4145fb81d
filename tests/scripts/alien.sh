#!/usr/bin/env bash
# End to end on the alien ship in a new life: from a plain save where the
# spaceship fragment is discovered, the tech screen shows the four alien
# nodes (right of the fitted view: the tree is panned); buy 外星人 there,
# then the alien card in the drawer (below its fold: the column is
# scrolled), and the ship comes 3 s later. The save read back holds both
# purchases.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 9000, "科技树": true, "科技": ["coin"], "已发现": ["石头", "飞船碎片"]}' \
  > "$out/data/挖矿存档.json"
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/科技按钮
wait 1.5
drag 420 560 120 560 0.5
wait 0.5
dump OUT/tree.json
tap-node 科技界面/面板/树区域/内容/alien/按钮
wait 0.6
tap-node 科技界面/面板/详情/操作
wait 1.0
dump OUT/bought.json
tap-node 科技界面/面板/顶栏/关闭
wait 0.5
tap-node 游戏菜单/菜单按钮
wait 1.0
drag 360 1180 360 880 0.4
wait 0.5
tap-node 游戏菜单/菜单背景/滚动/边距/排列/外星人
wait 2.8
dump OUT/before.json
wait 0.5
dump OUT/ship.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 4 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(f): return {n["path"]: n for n in json.load(open(f"{out}/{f}.json"))}
def ships(nodes): return [n for n in nodes.values() if n["type"] == "外星人"]
node = "/root/游戏主界面/科技界面/面板/树区域/内容/"

tree = load("tree")
branch = ["alien", "alien_power", "alien_freq", "alien_sweep"]
shown = [i for i in branch if tree.get(node + i, {}).get("visible")]
print("alien nodes shown:", shown)
assert shown == branch, shown

bought = load("bought")
coins = bought["/root/游戏主界面/金币数值"]["text"]
assert coins == "1K", coins  # 9000 − 8000 for 外星人
assert bought["/root/游戏主界面/游戏菜单/菜单背景/滚动/边距/排列/外星人"]["visible"], \
    "the alien card is not in the drawer"

assert not ships(load("before")), "a ship came before its 3 s"
assert ships(load("ship")), "no ship 3 s after buying the card"

saved = json.load(open(f"{out}/saved.json"))
print("saved:", saved["科技"], "外星人:", saved["外星人"], "金币:", saved["金币"])
assert "alien" in saved["科技"], saved["科技"]
assert saved["外星人"] is True
assert saved["金币"] >= 450, saved["金币"]  # 1000 − 550 for the card, and what the lasers broke
PY
