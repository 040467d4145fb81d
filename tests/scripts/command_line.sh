#!/usr/bin/env bash
# Numbers and options on the command line are checked: a bad one is refused
# with a line naming it and exit code 2, before anything runs; good ones run.
set -uo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
n=0
refused() {
  n=$((n + 1))
  timeout 60 "$bin" --headless --data-dir "$out/data" "$@" >"$out/$n.log" 2>&1
  local code=$?
  if [ "$code" -ne 2 ] || ! grep "^kuangdong: " "$out/$n.log" | grep -qF -- "$1"; then
    echo "$*: exit $code, expected 2 and a line about $1"
    cat "$out/$n.log"
    exit 1
  fi
}
for v in nan inf abc -1 "" 1x " 1" 1e999; do refused --seconds "$v"; done
refused --seconds
for v in abc -1 "" +3 1.5 99999999999999999999; do refused --seed "$v"; done
for v in 0x5 12x34junk abc ""; do refused --window "$v"; done
refused --bogus
[ ! -e "$out/data" ] || { echo "a refused run touched its data dir"; exit 1; }
# Good numbers run: half a second of frames, then the game ends as asked.
timeout 60 "$bin" --headless --seed 18446744073709551615 --seconds 0.5 --data-dir "$out/data" \
  >"$out/ok.log" 2>&1 || { echo "a good command line failed"; cat "$out/ok.log"; exit 1; }
echo "refused $n bad command lines"
