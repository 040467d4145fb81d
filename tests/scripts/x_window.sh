#!/usr/bin/env bash
# End to end in a real X server (Xvfb) with real pointer and key events
# (xdotool): the window, the start button, a rock, the drawer, full screen
# with and without a window manager, a resize, and both ways of quitting.
# The steps are in x_window.py; this checks that the tools are there.
set -euo pipefail
bin=$1 out=$2
py=/usr/bin/python3
for tool in Xvfb xdotool xwininfo xprop import openbox wmctrl "$py"; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: no X server to test in ($tool is missing; tools/install-deps installs it)"
    exit 77
  fi
done
if ! "$py" -c 'import numpy, PIL' 2>/dev/null; then
  echo "skipped: no X server to test in (python3-numpy or python3-pil is missing)"
  exit 77
fi
rm -rf "$out"
mkdir -p "$out"
exec "$py" "$(dirname "$0")/x_window.py" "$bin" "$out"
