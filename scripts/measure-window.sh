#!/bin/sh
# Measures the window frontend under Xvfb:
#   - start-up: from the launch to the game's first question on the screen
#     (the card found and its samples uploaded, the pictures loaded, the
#     question presented), and the peak memory of the whole run;
#   - the CPU use over ten seconds while the game waits at its first
#     question, during an idle race (by thread, side by side with DOSBox
#     sitting at its DOS prompt with its default settings, in the same X
#     server over the same ten seconds), and at the results waiting for Enter;
#   - the delay from a key reaching the window to the frame that shows the
#     moved runner presented (MARTELO_TRACE_LATENCY).
# Needs Xvfb, xdotool and ImageMagick; DOSBox is installed when missing
# (without it, its column is left out).
#
# Usage: scripts/measure-window.sh [BUILD_DIR]     (default: build)
# With MARTELO_FIGURES=FILE the figures are also appended to FILE as
# tab-separated lines for scripts/bench.sh.
set -eu

build=${1:-build}
binary=$(cd "$build" && pwd)/martelo
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/bench-lib.sh"
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
dosbox_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$dosbox_pid" ] && kill "$dosbox_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

# DOSBox first, so that it sits at its prompt by the time the race idles. Its
# own home keeps the configuration it writes on its first run out of ours.
if ensure_command dosbox dosbox; then
  mkdir -p "$work/dosbox-home"
  (cd "$work" && HOME="$work/dosbox-home" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
    exec dosbox >/dev/null 2>&1) &
  dosbox_pid=$!
  sleep 2  # its own start-up is over before ours is timed
else
  echo "DOSBox is not installed and cannot be: no comparison"
fi

cd "$work"
launched=$(date +%s.%N)
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null MARTELO_TRACE_LATENCY=1 \
  "$binary" 100 >out.txt 2>err.txt &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1)
key() { xdotool key --window "$window" "$@"; }
# within WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds; gives up
# after 20 s, so that a game that stopped does not hang the measurement.
within() {
  what=$1
  shift
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
      echo "measure-window: gave up waiting for $what" >&2
      exit 1
    fi
    sleep 0.1
  done
}
said() { within "\"$1\"" grep -q "$1" out.txt; }
title_shown() { [ "$(import -window "$window" -format '%k' info: 2>/dev/null || echo 0)" -gt 16 ]; }

[ -n "$window" ] || { echo "measure-window: no window appeared" >&2; exit 1; }
said "Run old setup"
within "the first question" grep -q 'first question on the screen' err.txt
first=$(sed -n 's/.*first question on the screen at \([0-9.]*\) s.*/\1/p' err.txt)
startup_ms=$(awk -v a="$launched" -v b="$first" 'BEGIN { printf "%.1f", (b - a) * 1000 }')
echo "window start-up: the first question on the screen $startup_ms ms after the launch"
figure window startup_ms "$startup_ms"

setup_idle=$(idle_percent "$game_pid" 10)
echo "waiting at the first question: $setup_idle % of one core over 10 s"
figure window setup_idle_cpu_percent "$setup_idle"

key n
said "How much players"; key 2 Return
said "N° 1 ?"; key a
said "N° 2 ?"; key l
said "Save Setup"; key n
within "the title" title_shown
key space
sleep 2

threads() {
  for t in /proc/"$1"/task/*; do
    printf '%s %s %s\n' "${t##*/}" "$(tr ' ' _ <"$t/comm")" "$(cut -d' ' -f1 "$t/schedstat")"
  done
}
game_before=$(cpu_ns "$game_pid")
threads "$game_pid" >threads-before.txt
[ -n "$dosbox_pid" ] && dosbox_before=$(cpu_ns "$dosbox_pid")
sleep 10
game_after=$(cpu_ns "$game_pid")
threads "$game_pid" >threads-after.txt
[ -n "$dosbox_pid" ] && dosbox_after=$(cpu_ns "$dosbox_pid")
percent() { awk -v b="$1" -v a="$2" 'BEGIN { printf "%.2f", (a - b) / 1e9 / 10 * 100 }'; }
idle=$(percent "$game_before" "$game_after")
echo "idle race: $idle % of one core over 10 s; by thread:"
join threads-before.txt threads-after.txt | awk '{ p = ($5 - $3) / 1e9 / 10 * 100; if (p >= 0.01) printf "  %-16s %.2f %%\n", $2, p }'
figure window idle_cpu_percent "$idle"
if [ -n "$dosbox_pid" ] && kill -0 "$dosbox_pid" 2>/dev/null; then
  dosbox=$(percent "$dosbox_before" "$dosbox_after")
  echo "DOSBox at its prompt, the same 10 s: $dosbox % of one core"
  figure dosbox idle_cpu_percent "$dosbox"
fi

# Key to frame: one press every 150 ms, each moving a runner.
: >err.txt
for i in $(seq 1 40); do
  if [ $((i % 2)) -eq 0 ]; then key a; else key l; fi
  sleep 0.15
done
sleep 0.3
peak_kb=$(awk '/^VmHWM/ { print $2 }' /proc/"$game_pid"/status)
echo "window peak memory: $((peak_kb / 1024)) MB"
figure window peak_rss_mb "$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')"

sed -n 's/.*key to frame \([0-9.]*\) ms.*/\1/p' err.txt | sort -n >frame.txt
sed -n 's/.*seen after \([0-9.]*\) ms.*/\1/p' err.txt | sort -n >seen.txt
if [ ! -s frame.txt ]; then
  echo "no frames traced"
  exit 1
fi
summary() { awk '{ v[NR] = $1; s += $1 } END { i = int(NR * 0.99 + 0.5); if (i < 1) i = 1; if (i > NR) i = NR
  printf "%d %.2f %.2f %.2f %.2f\n", NR, v[int((NR + 1) / 2)], v[i], s / NR, v[NR] }' "$1"; }
set -- $(summary frame.txt)
echo "key to frame presented: $1 presses, median $2 ms, 99th percentile $3 ms, mean $4 ms, max $5 ms"
figure window key_to_frame_median_ms "$2"
figure window key_to_frame_p99_ms "$3"
set -- $(summary seen.txt)
echo "key to picture changed (seen by the window): median $2 ms, max $5 ms"

# The results, waiting for the host's Enter or Esc.
key Escape
said "Enter: race again"
sleep 1
results_idle=$(idle_percent "$game_pid" 10)
echo "waiting at the results: $results_idle % of one core over 10 s"
figure window results_idle_cpu_percent "$results_idle"
key Escape
