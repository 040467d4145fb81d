#!/usr/bin/env bash
# End to end on the back key (Escape; a phone's back button arrives as it):
# each press closes the layer on top and only that one — a detail card, the
# warehouse, the tech screen, the encyclopedia, the naming dialog, the
# drawer — and on the bare main screen it does nothing.
set -euo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 5000, "科技树": true, "科技": ["hire"], "杂物": {"烂木板": 2}}' > "$out/data/挖矿存档.json"
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
key escape
wait 0.5
dump OUT/bare.json
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/仓库按钮
wait 1.0
tap-node 仓库界面/面板/滚动/边距/格子父控件/格
wait 0.6
dump OUT/warehouse-card.json
key escape
wait 0.6
dump OUT/warehouse.json
key escape
wait 0.6
dump OUT/warehouse-closed.json
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/科技按钮
wait 1.5
tap-node 科技界面/面板/树区域/内容/pick/按钮
wait 0.6
dump OUT/tech-card.json
key escape
wait 0.6
dump OUT/tech.json
key escape
wait 0.6
dump OUT/tech-closed.json
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/图鉴按钮
wait 1.0
dump OUT/encyclopedia.json
key escape
wait 0.6
dump OUT/encyclopedia-closed.json
tap-node 游戏菜单/菜单按钮
wait 1.0
drag 360 1200 360 900 0.6
wait 1.0
tap-node 游戏菜单/菜单背景/滚动/边距/排列/助手
wait 0.5
dump OUT/naming.json
key escape
wait 0.6
dump OUT/drawer.json
key escape
wait 1.0
dump OUT/closed.json
key escape
wait 1.0
dump OUT/still-closed.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]

def state(name):
    nodes = json.load(open(f"{out}/{name}.json"))
    by = {}
    for n in nodes:
        by.setdefault(n["path"], n)
    shown = lambda p: p in by and by[p]["visible"]
    top = by["/root/游戏主界面/游戏菜单"]["rect"][1]
    return {
        "drawer": top < 1000,
        "warehouse": shown("/root/游戏主界面/仓库界面"),
        "warehouse card": shown("/root/游戏主界面/仓库界面/面板/卡片层/详情"),
        "tech": shown("/root/游戏主界面/科技界面"),
        "tech card": shown("/root/游戏主界面/科技界面/面板/详情"),
        "encyclopedia": shown("/root/游戏主界面/图鉴界面"),
        "naming": any(n["type"] == "取名框" for n in nodes),
    }

expected = [
    ("bare", set()),
    ("warehouse-card", {"warehouse", "warehouse card"}),
    ("warehouse", {"warehouse"}),
    ("warehouse-closed", set()),
    ("tech-card", {"tech", "tech card"}),
    ("tech", {"tech"}),
    ("tech-closed", set()),
    ("encyclopedia", {"encyclopedia"}),
    ("encyclopedia-closed", set()),
    ("naming", {"drawer", "naming"}),
    ("drawer", {"drawer"}),
    ("closed", set()),
    ("still-closed", set()),
]
bad = []
for name, want in expected:
    s = state(name)
    got = {k for k, v in s.items() if v}
    print(f"{name}: {sorted(got)}")
    if got != want:
        bad.append(f"{name}: open {sorted(got)}, expected {sorted(want)}")
assert not bad, "\n".join(bad)
PY
