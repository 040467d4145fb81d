#!/usr/bin/env bash
# End to end on moving a save: on one "device" (a data folder) the settings
# export the save as a code on the clipboard (a file stands in for it across
# runs); on a fresh one the settings import it, the player confirms, and the
# game restarts through the start screen. The new folder then holds the same
# floor and coins, the start screen says so, and the save it had before is
# kept as a backup.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/old" "$out/new"
echo '{"金币": 123456, "层数": 37, "科技": ["hire"], "已发现": ["石头", "金矿"]}' > "$out/old/挖矿存档.json"
echo '{"金币": 5, "层数": 2}' > "$out/new/挖矿存档.json"
open_settings='wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/手机按钮
wait 0.8
tap-node 手机界面/手机/屏幕/滚动/边距/网格/设置
wait 0.8'
printf '%s\ntap-node 金币特效层/设置界面/面板/滚动/内容/存档行/导出钮\nwait 0.3\nquit\n' \
  "$open_settings" > "$out/export.txt"
"$bin" --headless --seed 4 --data-dir "$out/old" --clipboard "$out/clipboard.txt" \
  --screen 游戏布局/游戏主界面 --script "$out/export.txt"
cat > "$out/import.txt" <<SCRIPT
$open_settings
tap-node 金币特效层/设置界面/面板/滚动/内容/存档行/导入钮
wait 0.3
dump $out/asked.json
tap-node 金币特效层/设置界面/问框/_popup/_body/_buttons/_ok
wait 1.0
dump $out/restarted.json
quit
SCRIPT
"$bin" --headless --seed 4 --data-dir "$out/new" --clipboard "$out/clipboard.txt" \
  --screen 游戏布局/游戏主界面 --script "$out/import.txt"
"$KD_SAVE_READ" "$out/new/挖矿存档.json" > "$out/imported.json"
python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
code = open(f"{out}/clipboard.txt").read()
assert code.startswith("kuangdong1:") and "\n" not in code, code[:40]
def load(f): return {n["path"]: n for n in json.load(open(f"{out}/{f}.json"))}
asked = load("asked")
msg = [n.get("text", "") for p, n in asked.items() if p.endswith("问框/_popup/_body/_message")]
assert msg and "第 37 层 · 123K 金币" in msg[0], msg
restarted = load("restarted")
assert any(p.startswith("/root/开始界面") for p in restarted), "not back on the start screen"
saved = json.load(open(f"{out}/imported.json"))
print("imported:", saved["层数"], saved["金币"], saved["科技"])
assert (saved["层数"], saved["金币"]) == (37, 123456), saved
assert "hire" in saved["科技"] and "金矿" in saved["已发现"], saved
assert os.path.exists(f"{out}/new/挖矿存档.json.导入前"), "the old save was not kept"
footer = [n.get("text", "") for p, n in restarted.items() if p == "/root/开始界面/页脚/字"]
assert footer and "第 37 层" in footer[0], footer
PY
