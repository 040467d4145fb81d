#!/usr/bin/env bash
# Two fingers end to end: one drags a bomb out of the warehouse and holds it
# over the field while another finger taps elsewhere on the field; the bomb
# still lands where the first finger lets go and strikes the rocks there.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 100, "层数": 6, "道具": {"普通炸弹": 1}}' >"$out/data/挖矿存档.json"
cat >"$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/仓库按钮
wait 1.0
finger 0 press 130 260
finger 0 move 150 300
finger 0 move 200 400
finger 0 move 260 500
finger 0 move 320 620
finger 0 move 360 700
wait 0.1
finger 1 tap 620 1150
wait 0.1
finger 1 press 80 1000
finger 1 move 90 1010
finger 0 move 361 701
finger 0 move 360 700
finger 0 release 360 700
finger 1 release 90 1010
wait 0.05
dump OUT/dropped.json
wait 4
dump OUT/after.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" >"$out/saved.json"
python3 - "$out" <<'PY'
import json, math, sys
out = sys.argv[1]
def load(f): return json.load(open(f"{out}/{f}.json"))
def rocks(nodes): return [tuple(round(v, 1) for v in n["rect"]) for n in nodes if n["type"] == "石头"]
dropped, after = load("dropped"), load("after")
drop = (360, 700)
near = [r for r in rocks(dropped) if math.dist((r[0] + r[2] / 2, r[1] + r[3] / 2), drop) <= 200]
print("rocks in reach of the first finger's drop:", len(near))
assert near, "the test field has no rock in reach"
left = rocks(after)
assert all(r not in left for r in near), "a rock in reach survived: the bomb did not land under the first finger"
saved = json.load(open(f"{out}/saved.json"))
assert saved["道具"] == {}, saved["道具"]
PY
