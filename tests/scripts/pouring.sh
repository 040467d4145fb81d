#!/usr/bin/env bash
# End to end on an untimed decryption: from a plain old save holding the
# revealed fuel can, open its window from the warehouse, pour the cups of 8,
# 5 and 3 litres by the six-pour solution until the 5-litre cup holds 4, and
# check it was saved as decrypted.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
echo '{"金币": 100, "层数": 6, "神秘": ["燃油桶"], "已发现": ["燃油桶", "石头"]}' \
  > "$out/data/挖矿存档.json"
win=金币特效层/解密窗/板
cup() { echo "tap-node $win/游戏区/台/杯$1"; echo "wait 0.2"; }
{
  echo "wait 1.5"
  echo "tap-node 游戏菜单/菜单按钮"
  echo "wait 1.0"
  echo "tap-node 游戏菜单/菜单背景/仓库按钮"
  echo "wait 1.0"
  # The mystery cell comes first in the warehouse's top row.
  echo "tap 130 260"
  echo "wait 0.6"
  echo "tap-node $win/钮0"
  echo "wait 0.3"
  cup 8
  echo "dump $out/selected.json"
  cup 5
  echo "dump $out/poured.json"
  for c in 5 3 3 8 5 3 8 5 5 3; do cup $c; done
  echo "wait 0.5"
  echo "dump $out/won.json"
  echo "tap-node $win/钮2"
  echo "wait 1.0"
  echo "quit"
} > "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def texts(f):
    return [n.get("text") for n in json.load(open(f"{out}/{f}.json"))
            if n.get("visible", True) and n.get("text")]
selected, poured, won = texts("selected"), texts("poured"), texts("won")
assert "目标：让其中一杯正好剩 4 升" in selected, selected
assert "已选 8 升杯 · 再点另一只倒过去" in selected, selected
assert "点一个杯子选中" in poured and "3 / 8" in poured and "5 / 5" in poured, poured
assert "解开了" in won and "收下" in won, won
saved = json.load(open(f"{out}/saved.json"))
print("poured to 4 litres; saved 解密过:", saved.get("解密过"), "神秘:", saved.get("神秘"))
assert saved.get("解密过") == {"燃油桶": True}, saved.get("解密过")
assert saved.get("神秘") == [], saved.get("神秘")
PY
