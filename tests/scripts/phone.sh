#!/usr/bin/env bash
# End to end on the phone: from a plain save on floor 29, open the drawer and
# tap its phone button, the news app (this build has no store ids: it says so), the
# achievement app (no store on the desktop: it says so), close the phone,
# then buy floor 30. The shipped build asks for no rating, and the save
# holds the rating state and the achievement list of this build's shape.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 900000, "层数": 29, "矿石等级": 6}' > "$out/data/挖矿存档.json"
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/手机按钮
wait 0.6
dump OUT/open.json
tap-node 手机界面/手机/屏幕/滚动/边距/网格/动态
wait 0.1
dump OUT/news.json
wait 1.2
tap-node 手机界面/手机/屏幕/滚动/边距/网格/成就
wait 0.1
dump OUT/achievements.json
tap-node 手机界面/手机/屏幕/顶栏/关闭
wait 0.4
dump OUT/closed.json
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/滚动/边距/排列/下一层
wait 2.0
dump OUT/floor.json
quit
SCRIPT
sed -i "s|OUT|$out|g" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(f): return {n["path"]: n for n in json.load(open(f"{out}/{f}.json"))}
def texts(d): return [n.get("text") for n in d.values()]
phone = "/root/游戏主界面/手机界面"
grid = phone + "/手机/屏幕/滚动/边距/网格/"

opened = load("open")
assert opened[phone]["visible"], "the phone did not open"
apps = [p[len(grid):] for p in opened if p.startswith(grid) and "/" not in p[len(grid):]]
assert apps == ["设置", "动态", "成就"], apps
assert not opened[phone + "/手机/屏幕/提示"]["visible"], "no empty cells, no hint"

assert "Ozvik链接还没配（论坛 ID 或 gameId）" in texts(load("news"))
assert "成就功能暂时用不了（安卓版才有）" in texts(load("achievements"))
assert not load("closed")[phone]["visible"], "the phone stayed open"

floor = load("floor")
assert floor["/root/游戏主界面/层数/层数文字"]["text"] == "第30层"
assert not any(p.startswith("/root/游戏主界面/评价界面") for p in floor), "the shipped build asks for no rating"

saved = json.load(open(f"{out}/saved.json"))
print("saved:", {k: saved[k] for k in ("层数", "评价")}, saved["设置"]["成就"], saved["设置"]["成就版本"])
assert saved["层数"] == 30 and saved["评价"] == "", saved
assert saved["设置"]["成就"] == [] and saved["设置"]["成就版本"] == 1, saved["设置"]
PY
