#!/usr/bin/env bash
# Headless runs open GL only for the first screenshot. A run that takes one
# midway plays on exactly as a run that takes none (same seed, same taps, the
# same tree at the end), and its later screenshot, drawn after seconds of
# frames the canvas never saw, shows what a run drawing only then shows.
set -euo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
play() {  # NAME, then "shot" to take the one midway
  local name=$1 midway=${2:-}
  {
    echo "wait 1"
    [ "$midway" = shot ] && echo "shot $out/$name-midway.png"
    for i in $(seq 24); do
      echo "tap $((120 + (i * 97) % 480)) $((400 + (i * 61) % 600))"
      echo "wait 0.033"
    done
    echo "tap-node 游戏菜单/菜单按钮"
    echo "wait 2"
    echo "shot $out/$name-end.png"
    echo "dump $out/$name.json"
  } >"$out/$name.txt"
  "$bin" --headless --seed 5 --data-dir "$out/data-$name" --screen 游戏布局/游戏主界面 \
    --script "$out/$name.txt" >"$out/$name.log" 2>&1 || {
    code=$?
    cat "$out/$name.log"
    if grep -q "shot failed" "$out/$name.log"; then
      echo "no renderer here: skipped"
      exit 77
    fi
    exit "$code"
  }
}
play late
play midway shot
cmp "$out/late.json" "$out/midway.json" || {
  echo "a screenshot midway changed the play"
  diff <(python3 -m json.tool "$out/late.json") <(python3 -m json.tool "$out/midway.json") | head -20
  exit 1
}
/usr/bin/python3 - "$out" <<'PY' || exit $?
import sys
try:
    import numpy as np
    from PIL import Image
except ImportError:
    print("no numpy/PIL: pictures not compared")
    sys.exit(77)
out = sys.argv[1]
a = np.asarray(Image.open(f"{out}/late-end.png").convert("RGB"), dtype=np.int16)
b = np.asarray(Image.open(f"{out}/midway-end.png").convert("RGB"), dtype=np.int16)
assert a.shape == b.shape == (1280, 720, 3), (a.shape, b.shape)
d = np.abs(a - b).max(axis=2)
off = int((d > 8).sum())
print(f"pixels off by more than 8 levels: {off} of {d.size}; largest {int(d.max())}")
assert off <= d.size // 1000, "the late screenshot differs from a run drawing only then"
m = np.asarray(Image.open(f"{out}/midway-midway.png").convert("RGB"), dtype=np.int16)
assert np.abs(m - b).max(axis=2).__gt__(8).sum() > d.size // 100, "the picture never changed"
PY
