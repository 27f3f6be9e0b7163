#!/bin/sh
# Measures the window frontend under Xvfb: the CPU use of an idle race over
# ten seconds, and the delay from a key press to the frame that shows the
# moved runner (MARTELO_TRACE_LATENCY). Needs Xvfb, xdotool and ImageMagick.
#
# Usage: scripts/measure-window.sh [BUILD_DIR]     (default: build)
set -eu

build=${1:-build}
binary=$(cd "$build" && pwd)/martelo
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null MARTELO_TRACE_LATENCY=1 \
  "$binary" 100 >out.txt 2>err.txt &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1)
key() { xdotool key --window "$window" "$@"; }
said() { until grep -q "$1" out.txt; do sleep 0.1; done; }

said "Run old setup"; key n
said "How much players"; key 2 Return
said "N° 1 ?"; key a
said "N° 2 ?"; key l
said "Save Setup"; key n
until [ "$(import -window "$window" -format '%k' info: 2>/dev/null || echo 0)" -gt 16 ]; do sleep 0.1; done
key space
sleep 2

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$game_pid/stat"; }
before=$(cpu)
sleep 10
after=$(cpu)
awk -v b="$before" -v a="$after" -v t="$ticks" \
  'BEGIN { printf "idle race: %.1f %% of one core over 10 s\n", (a - b) * 100 / t / 10 }'

# Key to frame: one press every 150 ms, each moving a runner.
: >err.txt
for i in $(seq 1 40); do
  if [ $((i % 2)) -eq 0 ]; then key a; else key l; fi
  sleep 0.15
done
sleep 0.3
grep -a 'key to frame' err.txt | sed 's/.*frame \([0-9.]*\) ms.*/\1/' | sort -n | awk '
  { v[NR] = $1; s += $1 }
  END { if (NR == 0) { print "no frames traced"; exit 1 }
        printf "key to frame: %d presses, median %.1f ms, mean %.1f ms, max %.1f ms\n", NR, v[int((NR + 1) / 2)], s / NR, v[NR] }'
grep -a 'key to frame' err.txt | sed 's/.*seen after \([0-9.]*\) ms.*/\1/' | sort -n | awk '
  { v[NR] = $1; s += $1 }
  END { printf "key to picture changed (seen by the window): median %.1f ms, max %.1f ms\n", v[int((NR + 1) / 2)], v[NR] }'
