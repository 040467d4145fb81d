#!/usr/bin/env bash
# End to end on the settings: from the main screen open the phone and its
# settings app, move the music slider to 30% and the sound slider to 50%,
# close with the done button, and quit. The save holds both volumes, and the
# next start shows them on the sliders again.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 500, "层数": 3}' > "$out/data/挖矿存档.json"
open_settings='wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/手机按钮
wait 0.8
tap-node 手机界面/手机/屏幕/滚动/边距/网格/设置
wait 0.8'
cat > "$out/script.txt" <<SCRIPT
$open_settings
dump $out/opened.json
# The sliders span x 80..510 (an 18 px handle) on rows at y 276 and 390.
tap 213 276
tap 295 390
wait 0.2
dump $out/moved.json
tap-node 金币特效层/设置界面/面板/完成钮
wait 0.5
dump $out/closed.json
quit
SCRIPT
"$bin" --headless --seed 4 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
printf '%s\ndump %s\nquit\n' "$open_settings" "$out/again.json" > "$out/again.txt"
"$bin" --headless --seed 4 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/again.txt"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def load(f): return {n["path"]: n for n in json.load(open(f"{out}/{f}.json"))}
rows = "/root/游戏主界面/金币特效层/设置界面/面板/滚动/内容/"
def texts(d): return d[rows + "音乐行/行/数值"]["text"], d[rows + "音效行/行/数值"]["text"]

opened = load("opened")
assert opened["/root/游戏主界面/金币特效层/设置界面"]["visible"], "the settings did not open"
assert texts(opened) == ("70%", "100%"), texts(opened)
moved = load("moved")
assert texts(moved) == ("30%", "50%"), texts(moved)
closed = load("closed")
assert not closed["/root/游戏主界面/金币特效层/设置界面"]["visible"], "the settings stayed open"

saved = json.load(open(f"{out}/saved.json"))["设置"]
print("saved:", saved["音乐"], saved["音效"])
assert abs(saved["音乐"] - 0.3) < 1e-9 and abs(saved["音效"] - 0.5) < 1e-9, saved
again = load("again")
assert texts(again) == ("30%", "50%"), texts(again)
PY
