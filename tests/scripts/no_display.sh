#!/usr/bin/env bash
# Outside --headless, a run with nothing to show on says so in one line and
# exits non-zero, instead of playing to an invisible window at full speed.
set -uo pipefail
bin=$1 out=$2
rm -rf "$out"
mkdir -p "$out"
refuses() {
  local name=$1
  shift
  timeout 60 env "$@" "$bin" --data-dir "$out/data" >"$out/$name.log" 2>&1
  local code=$?
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "$name: exit $code, expected a refusal"
    cat "$out/$name.log"
    exit 1
  fi
  if [ "$(grep -c '^ERROR: no display found: .*; use --headless for scripts$' "$out/$name.log")" != 1 ]; then
    echo "$name: no single 'no display found' line"
    cat "$out/$name.log"
    exit 1
  fi
  echo "$name: $(grep 'no display found' "$out/$name.log")"
}
refuses offscreen SDL_VIDEODRIVER=offscreen
refuses dummy SDL_VIDEODRIVER=dummy
if [ -e /dev/dri ]; then
  echo "no-display case skipped: this machine has a DRM device"
else
  refuses no-display -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY
fi
if [ -e "$out/data" ]; then
  echo "a refused run touched its data dir"
  exit 1
fi
