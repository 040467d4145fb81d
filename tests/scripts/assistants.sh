#!/usr/bin/env bash
# End to end on the assistants: from a plain old save with the hire tech and
# 1000 coins, open the drawer, tap the assistant card, type a Chinese name in
# the naming dialog, confirm with Enter, close the drawer and wait without a
# tap: rocks break on their own and the name plate shows the name.
set -euo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 1000, "科技": ["hire"]}' > "$out/data/挖矿存档.json"
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
# The assistant card sits below the fold of the column.
drag 360 1200 360 900 0.6
wait 1.0
tap-node 游戏菜单/菜单背景/滚动/边距/排列/助手
wait 0.5
text 小绿
key enter
wait 1.0
tap-node 游戏菜单/菜单按钮
wait 30
dump DUMP
quit
SCRIPT
sed -i "s|DUMP|$out/played.json|" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
# What was saved reads back.
printf 'wait 1.5\ndump %s\n' "$out/reloaded.json" > "$out/reload.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/reload.txt"
python3 - "$out/played.json" "$out/reloaded.json" <<'PY'
import json, sys
for f in sys.argv[1:]:
    nodes = json.load(open(f))
    plates = [n for n in nodes if "/石头刷新区域/" in n["path"] and n.get("text") == "小绿"]
    assert plates and all(n["visible"] for n in plates), "no name plate 小绿 on the field"
    dinos = [n for n in nodes if n["type"] == "助手"]
    assert len(dinos) == 1, len(dinos)
played = {n["path"]: n for n in json.load(open(sys.argv[1]))}
coins = int(played["/root/游戏主界面/金币数值"]["text"].replace(",", ""))
print("coins after hiring and 30 s without a tap:", coins)
assert coins > 880, coins  # 1000 − 120, then what the pecked rocks paid
PY
