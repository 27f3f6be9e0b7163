#!/bin/sh
# Start-up of the headless game, from the launch to the title picture: the
# card found and its four samples uploaded through the emulated ports, the
# pictures loaded, a two-player setup typed by a key script, the title shown.
# The script ends there, so each run stops at the title with status 3.
# Wall time over 30 runs (hyperfine, installed when missing), and the peak
# memory (/usr/bin/time -v).
#
# Usage: scripts/bench-startup.sh [BUILD_DIR]     (default: build)
# With MARTELO_FIGURES=FILE the figures are also appended to FILE.
set -eu

build=${1:-build}
binary=$(cd "$build" && pwd)/martelo
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/bench-lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '0 n\n0 2\n0 <Enter>\n0 a\n0 l\n0 n\n' >title.keys

status=0
"$binary" --keys title.keys >/dev/null 2>&1 || status=$?
if [ "$status" -ne 3 ]; then
  echo "the key script did not stop at the title (status $status)" >&2
  exit 1
fi

if ensure_command hyperfine hyperfine; then
  hyperfine --shell=none --warmup 3 --runs 30 --ignore-failure --export-json times.json \
    "$binary --keys title.keys" >/dev/null 2>&1
  field() { sed -n "s/.*\"$1\": *\([0-9.e+-]*\).*/\1/p" times.json | head -n 1; }
  median_ms=$(awk -v s="$(field median)" 'BEGIN { printf "%.1f", s * 1000 }')
  min_ms=$(awk -v s="$(field min)" 'BEGIN { printf "%.1f", s * 1000 }')
  max_ms=$(awk -v s="$(field max)" 'BEGIN { printf "%.1f", s * 1000 }')
  echo "headless start-up to the title: median $median_ms ms over 30 runs (min $min_ms, max $max_ms)"
  figure headless startup_ms "$median_ms"
else
  echo "hyperfine is not installed and cannot be: no start-up time"
fi

if ensure_command /usr/bin/time time; then
  /usr/bin/time -v "$binary" --keys title.keys >/dev/null 2>time.txt || true
  peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): *\([0-9]*\).*/\1/p' time.txt)
  peak_mb=$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')
  echo "headless peak memory: $peak_mb MB"
  figure headless peak_rss_mb "$peak_mb"
else
  echo "GNU time is not installed and cannot be: no peak memory"
fi
