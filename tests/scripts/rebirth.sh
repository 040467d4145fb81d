#!/usr/bin/env bash
# End to end on a rebirth: from a plain save with 400000 coins on floor 12,
# buy the tech core from its card, tap it again for the rebirth window and
# rebirth there. The saved file holds the new life (count 1, no core, floor
# 1, no coins) and the next start shows it: the tech mine behind the
# footer's first floor.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 400000, "层数": 12, "矿石等级": 6}' > "$out/data/挖矿存档.json"
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/滚动/边距/排列/科技核心
wait 1.0
dump OUT/core.json
tap-node 游戏菜单/菜单背景/滚动/边距/排列/科技核心
wait 0.5
dump OUT/window.json
tap-node 转生确认窗/板/转生钮
wait 1.0
dump OUT/reborn.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
# The next start, on the start screen.
printf 'wait 1.0\ndump %s\nquit\n' "$out/start.json" > "$out/start.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --script "$out/start.txt"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(f): return {n["path"]: n for n in json.load(open(f"{out}/{f}.json"))}
card = "/root/游戏主界面/游戏菜单/菜单背景/滚动/边距/排列/科技核心/"

core = load("core")
assert core[card + "等级"]["text"] == "1/1", core[card + "等级"]["text"]
assert core[card + "所需金币/名字"]["text"] == "可转生", core[card + "所需金币/名字"]["text"]
assert core["/root/游戏主界面/金币数值"]["text"] == "0"

window = load("window")
title = window["/root/游戏主界面/转生确认窗/板/标题"]["text"]
assert title == "转 生", title

reborn = load("reborn")
assert not any(p.startswith("/root/游戏主界面/转生确认窗") for p in reborn), "the window stayed"
assert reborn["/root/游戏主界面/层数/层数文字"]["text"] == "第1层"

saved = json.load(open(f"{out}/saved.json"))
print("saved:", {k: saved[k] for k in ("转生", "核心", "层数", "金币", "矿石等级")})
assert (saved["转生"], saved["核心"], saved["层数"], saved["矿石等级"]) == (1, 0, 1, 1), saved
assert saved["金币"] < 1000, saved["金币"]  # the new life starts from nothing

start = load("start")
texts = [n.get("text") for n in start.values()]
pictures = [n.get("texture") for n in start.values()]
print("start:", [t for t in texts if t and "层" in t], [p for p in pictures if p and "场景背景图" in p])
assert any(t and t.startswith("上次挖到 第 1 层") for t in texts), texts
assert any(p and "科技矿区" in p for p in pictures), pictures
PY
