#!/usr/bin/env bash
# End to end on chests and bombs: from a plain old save holding a wooden chest,
# its key and two bombs, open the chest from the warehouse, tap the prize show
# away, drag a bomb onto the field, and check the rocks it struck and what was
# saved.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 100, "层数": 6, "道具": {"木头宝箱": 1, "木头钥匙": 1, "普通炸弹": 2}}' \
  > "$out/data/挖矿存档.json"
# Cells in catalogue order: 普通炸弹, 木头宝箱, 木头钥匙 along the top row.
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/仓库按钮
wait 1.0
tap 283 260
wait 1.0
tap 360 900
wait 4.5
dump OUT/show.json
tap 360 900
wait 2
dump OUT/closed.json
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/仓库按钮
wait 1.0
drag 130 260 360 700 0.5
wait 0.05
dump OUT/dropped.json
wait 4
dump OUT/after.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
python3 - "$out" <<'PY'
import json, math, sys
out = sys.argv[1]
def load(f): return json.load(open(f"{out}/{f}.json"))
def visible_shows(nodes): return [n for n in nodes if n["type"] == "开箱展示" and n["visible"]]
def coins(nodes):
    return int({n["path"]: n for n in nodes}["/root/游戏主界面/金币数值"]["text"].replace(",", ""))
def rocks(nodes): return [tuple(round(v, 1) for v in n["rect"]) for n in nodes if n["type"] == "石头"]

# The tap during the show's intro did nothing; the one after closed it.
show = load("show")
assert visible_shows(show), "no prize show up"
assert any(n.get("text") == "恐龙蛋" for n in show), "the show does not name the prize"
assert not visible_shows(load("closed")), "the show is still up after being tapped away"

# The bomb lands where it was let go and strikes every rock within 200 px, and no other.
dropped, after = load("dropped"), load("after")
drop = (360, 700)
near = [r for r in rocks(dropped) if math.dist((r[0] + r[2] / 2, r[1] + r[3] / 2), drop) <= 200]
far = [r for r in rocks(dropped) if r not in near]
print("rocks in reach:", len(near), "out of reach:", len(far))
assert near, "the test field has no rock in reach"
left = rocks(after)
assert all(r not in left for r in near), "a rock in reach survived the bomb"
assert all(r in left for r in far), "a rock out of reach was struck"
assert not any(n.get("text") == "什么都没炸到" for n in after)
assert coins(after) > 100, coins(after)

saved = json.load(open(f"{out}/saved.json"))
print("saved items:", saved["道具"], "chests:", saved["宝箱"]["开过"])
assert saved["道具"] == {"普通炸弹": 1}, saved["道具"]
assert saved["宝箱"]["开过"] == {"木头宝箱": True}, saved["宝箱"]
assert "恐龙蛋" in saved["已发现"], saved["已发现"]
assert saved["金币"] == coins(after), (saved["金币"], coins(after))
PY
