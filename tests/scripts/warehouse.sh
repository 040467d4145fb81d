#!/usr/bin/env bash
# End to end on the warehouse: from a plain old save holding coins, junk and
# two unappraised treasures, open the drawer and the warehouse, appraise all,
# sell all, and check the coin counter and what was saved.
set -euo pipefail
bin=$1 out=$2
if [ -z "${KD_SAVE_READ:-}" ]; then echo "KD_SAVE_READ is not set: nothing reads the save"; exit 77; fi
rm -rf "$out"
mkdir -p "$out/data"
cat > "$out/data/挖矿存档.json" <<'SAVE'
{"金币": 100, "层数": 6, "杂物": {"烂木板": 3, "生锈齿轮": 1},
 "宝藏": [{"名字": "金币堆", "层": 6}, {"名字": "金杯", "层": 6}]}
SAVE
cat > "$out/script.txt" <<'SCRIPT'
wait 1.5
tap-node 游戏菜单/菜单按钮
wait 1.0
tap-node 游戏菜单/菜单背景/仓库按钮
wait 1.0
dump BEFORE
tap-node 仓库界面/面板/底栏/一键鉴定
wait 1.0
dump APPRAISED
tap-node 仓库界面/面板/底栏/一键卖出
wait 1.5
dump SOLD
quit
SCRIPT
sed -i "s|BEFORE|$out/before.json|; s|APPRAISED|$out/appraised.json|; s|SOLD|$out/sold.json|" "$out/script.txt"
"$bin" --headless --seed 5 --data-dir "$out/data" --screen 游戏布局/游戏主界面 --script "$out/script.txt"
"$KD_SAVE_READ" "$out/data/挖矿存档.json" > "$out/saved.json"
python3 - "$out" <<'PY'
import json, sys
out = sys.argv[1]
def coins(f):
    nodes = {n["path"]: n for n in json.load(open(f"{out}/{f}.json"))}
    return int(nodes["/root/游戏主界面/金币数值"]["text"].replace(",", ""))
saved = json.load(open(f"{out}/saved.json"))
# Once appraised, the sell-all button names the whole income: the coins gain exactly that.
label = [n["text"] for n in json.load(open(f"{out}/appraised.json"))
         if n["path"].endswith("/底栏/一键卖出")][0]
assert label.startswith("一键卖出 6 件 · +"), label
income = int(label.rsplit("+", 1)[1].replace(",", ""))
before, sold = coins("before"), coins("sold")
print("coins before:", before, "after selling all:", sold, "saved:", saved["金币"])
assert before == 100, before
assert sold == before + income, (before, income, sold)
assert saved["金币"] == sold, (saved["金币"], sold)
assert saved.get("杂物", {}) == {}, saved.get("杂物")
assert saved.get("宝藏", []) == [], saved.get("宝藏")
PY
