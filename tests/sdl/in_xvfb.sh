#!/bin/sh
# Runs a command in an X server of its own (Xvfb on a display number it
# chooses itself), with SDL's X11 video driver, and stops the server after.
# Without Xvfb the command fails: the window's tests do not skip.
#
# Usage: in_xvfb.sh COMMAND [ARG...]
set -eu
command -v Xvfb >/dev/null 2>&1 || { echo "in_xvfb: Xvfb is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
i=0
while [ ! -s "$work/display" ]; do
  i=$((i + 1))
  if [ $i -gt 100 ]; then echo "in_xvfb: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; fi
  sleep 0.1
done
status=0
DISPLAY=:$(cat "$work/display") SDL_VIDEODRIVER=x11 "$@" || status=$?
exit $status
