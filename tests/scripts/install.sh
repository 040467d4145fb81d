#!/usr/bin/env bash
# The install as a user gets it: `cmake --install` into a fresh prefix, the
# launcher entry and AppStream data valid, and the installed binary playing
# a headless script from there with the source tree out of sight (hidden
# under an empty tmpfs where this machine allows a mount namespace). Then
# `cpack -G DEB` from the same build: the Debian dependencies and the files.
set -euo pipefail
bin=$1 out=$2
build=$(dirname "$bin")
src=$(pwd)
for tool in desktop-file-validate appstreamcli dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (tools/install-deps installs it)"
    exit 77
  fi
done
rm -rf "$out"
mkdir -p "$out"
tmp=$(mktemp -d /tmp/kd-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
fail() {
  echo "FAILED: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$out/install.log"
id=$(basename "$prefix"/share/applications/*.desktop .desktop)
for f in bin/kuangdong share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png; do
  [ -e "$prefix/$f" ] || fail "the install has no $f"
done
# Every layout, picture and sound.
for d in 游戏布局 游戏图片 游戏音效; do
  diff <(cd "$src" && find "$d" -type f | sort) <(cd "$prefix/share/kuangdong" && find "$d" -type f | sort) \
    >"$out/missing.txt" || fail "share/kuangdong/$d differs from the source (see $out/missing.txt)"
done
desktop-file-validate "$prefix/share/applications/$id.desktop"
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "the launcher names another icon"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$out/appstream.txt" ||
  fail "appstreamcli validate: $(cat "$out/appstream.txt")"

# Play from the prefix: start, go down the mine, break rocks, look.
cat >"$tmp/play.txt" <<EOF
wait 1
tap-node 主按钮
wait 15
tap-node 石头刷新区域/石头
wait 0.1
tap-node 石头刷新区域/石头
wait 0.1
tap-node 石头刷新区域/石头
wait 0.1
tap-node 石头刷新区域/石头
wait 8
dump $tmp/run/tree.json
shot $tmp/run/main.png
EOF
mkdir -p "$tmp/run"
play=(env -u KD_DATA_ROOT "$prefix/bin/kuangdong" --headless --seed 3 --data-dir "$tmp/run/data" --script "$tmp/play.txt")
hide=(sh -c 'mount -t tmpfs kd-hidden "$0" && exec "$@"' "$src")
if unshare -m true 2>/dev/null; then
  (cd "$tmp" && unshare -m "${hide[@]}" "${play[@]}") >"$out/play.log" 2>&1 || fail "the installed game: $(tail -n 5 "$out/play.log")"
  echo "played from the prefix with $src hidden"
else
  (cd "$tmp" && "${play[@]}") >"$out/play.log" 2>&1 || fail "the installed game: $(tail -n 5 "$out/play.log")"
  echo "played from the prefix (no mount namespace here: the source tree stayed visible)"
fi
if grep -E "^(WARNING|ERROR): (picture|audio: cannot)|cannot find the game data" "$out/play.log"; then
  fail "the installed game misses data"
fi
cp "$tmp/run/main.png" "$out/"
python3 - "$tmp/run/tree.json" <<'PY'
import json, sys
nodes = {n["path"]: n for n in json.load(open(sys.argv[1]))}
coins = nodes["/root/游戏主界面/金币数值"]["text"]
assert coins.isdigit() and int(coins) >= 1, coins
print("installed game: main screen, coins", coins)
PY
[ "$(stat -c %a "$tmp/run/data/挖矿存档.json")" = 600 ] || fail "no save, or not mode 600"

# The Debian package of the same build.
cpack -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake" >"$out/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 5 "$out/cpack.log")"
deb=$(ls "$tmp"/pkg/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
has_dep() { [[ ", $depends," == *", $1"[\ ,]* ]]; }
# What the binary opens itself at run time rather than links: the font, and GL
# (SDL loads libGL/libEGL).
runtime=(fonts-noto-cjk libgl1 libegl1)
for dep in "${runtime[@]}"; do
  has_dep "$dep" || fail "the package does not depend on $dep"
done
# Every library the packaged binary links comes from a package it depends on,
# and every library package it depends on is one the binary links: a library
# the build stopped using (SDL2_ttf, SDL2_image) must not stay in the list.
dpkg-deb -x "$deb" "$tmp/deb"
needed=" $(readelf -d "$tmp/deb/usr/bin/kuangdong" | sed -n 's/.*NEEDED.*\[\(.*\)\]/\1/p' | tr '\n' ' ')"
[[ $needed == *" libSDL2-2.0.so.0 "* ]] || fail "the binary does not link SDL2 (links:$needed)"
linked=" ${runtime[*]} "
while read -r lib path; do
  pkg=$( (dpkg -S "$path" || dpkg -S "$(realpath "$path")") 2>/dev/null | head -n 1 | cut -d: -f1)
  [ -n "$pkg" ] || fail "no Debian package has $lib ($path)"
  has_dep "$pkg" || fail "the binary links $lib, but the package does not depend on $pkg"
  linked+="$pkg "
done < <(ldd "$tmp/deb/usr/bin/kuangdong" | awk -v needed="$needed" \
  '$2 == "=>" && $3 ~ /^\// && index(needed, " " $1 " ") {print $1, $3}')
while read -r dep; do
  [[ $linked == *" $dep "* ]] || fail "the package depends on $dep, which the binary does not link"
done < <(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//; /^$/d')
echo "links: $linked"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./usr/||; /\/$/d; /^$/d' | sort >"$out/deb-files.txt"
(cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$out/prefix-files.txt"
diff "$out/prefix-files.txt" "$out/deb-files.txt" >"$out/deb-diff.txt" ||
  fail "the package's files differ from the install (see $out/deb-diff.txt)"
echo "package: $(basename "$deb"), $(wc -l <"$out/deb-files.txt") files"
