#!/usr/bin/env bash
# End to end on the tech tree: from a plain old save with 1000 coins, buy the
# tech-tree card, open the tech screen, tap a buyable node, buy it through
# its detail window, and check the counter and the saved state.
set -euo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 1000}' > "$out/data/挖矿存档.json"
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/滚动/边距/排列/科技树
wait 1.5
tap-node 游戏菜单/菜单背景/科技按钮
wait 1.5
tap-node 科技界面/面板/树区域/内容/pick/按钮
wait 0.6
tap-node 科技界面/面板/详情/操作
wait 1.0
dump DUMP
quit
SCRIPT
sed -i "s|DUMP|$out/played.json|" "$out/script.txt"
"$bin" --headless --seed 3 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
# A restart reads back what was saved.
printf 'wait 1.5\ndump %s\n' "$out/reloaded.json" > "$out/reload.txt"
"$bin" --headless --seed 3 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/reload.txt"
python3 - "$out/played.json" "$out/reloaded.json" <<'PY'
import json, sys
for f in sys.argv[1:]:
    by_path = {n["path"]: n for n in json.load(open(f))}
    coins = by_path["/root/游戏主界面/金币数值"]["text"]
    power = by_path["/root/游戏主界面/层数/镐力字"]["text"]
    print(f.rsplit("/", 1)[-1], "coins:", coins, power)
    assert coins == "700", coins  # 1000 − 150 for the tree − 150 for 镐头强化
    assert power == "镐力 9", power  # 5 × 1.8, rounded
    assert not by_path["/root/游戏主界面/游戏菜单/菜单背景/科技按钮/科技锁"]["visible"]
PY
