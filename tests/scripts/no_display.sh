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
  # Without XDG_RUNTIME_DIR, Wayland's probe complains on its own; the
  # terminal shows only the game's line unless --verbose asks for the rest.
  refuses no-display -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR
  if [ "$(wc -l <"$out/no-display.log")" != 1 ]; then
    echo "no-display: lines beside the game's own"
    cat "$out/no-display.log"
    exit 1
  fi
  timeout 60 env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR \
    "$bin" --verbose --data-dir "$out/data" >"$out/verbose.log" 2>&1
  grep -q 'no display found' "$out/verbose.log" || { echo "verbose: no refusal"; cat "$out/verbose.log"; exit 1; }
  echo "verbose: $(($(wc -l <"$out/verbose.log") - 1)) library lines shown"
fi
if [ -e "$out/data" ]; then
  echo "a refused run touched its data dir"
  exit 1
fi
