#!/usr/bin/env bash
# End to end on decryption: from a plain old save holding a revealed
# interactive treasure, open its window from the warehouse and play the tap
# race to a win by fifty taps, then check it was saved as decrypted; and in a
# second run lose the race by the clock and tap the item again to be told how
# long the cooldown still lasts.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
save='{"金币": 100, "层数": 6, "神秘": ["远古巨肉"], "已发现": ["远古巨肉", "石头"]}'
# The mystery cell comes first in the warehouse's top row.
open_window='wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/仓库按钮
wait 1.0
tap 130 260
wait 0.6'
win=金币特效层/解密窗/板

mkdir -p "$out/win/data" "$out/lose/data"
echo "$save" > "$out/win/data/挖矿存档.json"
echo "$save" > "$out/lose/data/挖矿存档.json"
{
  echo "$open_window"
  echo "dump $out/win/intro.json"
  echo "tap-node $win/钮0"
  echo "wait 0.1"
  for _ in $(seq 50); do echo "tap-node $win/游戏区/肉"; done
  echo "wait 0.5"
  echo "dump $out/win/won.json"
  echo "tap-node $win/钮2"
  echo "wait 1.0"
  echo "dump $out/win/closed.json"
  echo "quit"
} > "$out/win/script.txt"
{
  echo "$open_window"
  echo "tap-node $win/钮0"
  echo "wait 0.1"
  for _ in $(seq 20); do echo "tap-node $win/游戏区/肉"; done
  echo "wait 10.5"
  echo "dump $out/lose/lost.json"
  echo "tap-node $win/钮2"
  # The loss came 10 s after the start, half a second ago: the item is tapped
  # 20.5 s after it.
  echo "wait 20.0"
  echo "tap 130 260"
  echo "wait 0.1"
  echo "dump $out/lose/refused.json"
  echo "quit"
} > "$out/lose/script.txt"
for run in win lose; do
  "$bin" --headless --seed 5 --data-dir "$out/$run/data" --screen 游戏布局/游戏主界面 \
    --script "$out/$run/script.txt"
  "$KD_SAVE_READ" "$out/$run/data/挖矿存档.json" > "$out/$run/saved.json"
done
python3 - "$out" <<'PY'
import json, re, sys
out = sys.argv[1]
def load(f): return json.load(open(f"{out}/{f}.json"))
def texts(nodes): return [n.get("text") for n in nodes if n.get("visible", True) and n.get("text")]
def window(nodes): return [n for n in nodes if n["type"] == "解密窗" and n["visible"]]

intro = load("win/intro")
assert window(intro), "the decryption window did not open from the warehouse"
assert "开始挑战" in texts(intro) and "十秒里把它按满五十下\n\n解开之后：金币 +4%" in texts(intro), texts(intro)
won = texts(load("win/won"))
assert "解开了" in won and "收下" in won, won
assert not window(load("win/closed")), "the window stayed after 收下"
saved = json.load(open(f"{out}/win/saved.json"))
print("won; saved 解密过:", saved.get("解密过"), "神秘:", saved.get("神秘"))
assert saved.get("解密过") == {"远古巨肉": True}, saved.get("解密过")
assert saved.get("神秘") == [], saved.get("神秘")

lost = texts(load("lose/lost"))
assert "没过" in lost and "时间到了\n\n休息一分钟再来" in lost, lost
refused = texts(load("lose/refused"))
waits = [t for t in refused if re.fullmatch(r"还要等 \d+ 秒再来", t)]
print("lost; then:", waits)
assert waits, refused
assert int(waits[0].split()[1]) in (39, 40), waits
assert not window(load("lose/refused")), "a window opened during the cooldown"
saved = json.load(open(f"{out}/lose/saved.json"))
assert saved.get("解密过", {}) == {}, saved.get("解密过")
assert saved.get("神秘") == ["远古巨肉"], saved.get("神秘")
assert saved.get("解密冷却", 0) > 0, saved.get("解密冷却")
PY
