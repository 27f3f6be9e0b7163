#!/bin/sh
# What `make bench` runs: the in-process benchmarks (martelo_bench, and
# martelo_bench_window for the window's sound path), the mixer built for
# WebAssembly under node, the start-up of the headless game, and the window
# under Xvfb, summed up in a short table. Full outputs go to
# BUILD_DIR/bench-results/.
#
# Usage: scripts/bench.sh [BUILD_DIR]     (default: build)
set -eu

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$build/bench-results"
mkdir -p "$out"
MARTELO_FIGURES=$(cd "$out" && pwd)/figures.tsv
export MARTELO_FIGURES
: >"$MARTELO_FIGURES"

# Throughputs five times over (the table takes their medians, which a busy
# host disturbs less); the delay measurements, which gather their own
# distributions, once.
repeated='Gf1|Putpixel2|Setallpal|Upload|LoadRaceBank|Render(Graphics|Text)|HalfBlock|Resample|ScreenWatch|SharpScale|RacePass'
echo "Benchmarks (about a minute and a half; output in $out/benchmarks.txt) ..."
bench="$build/bench/martelo_bench"
"$bench" --benchmark_color=false --benchmark_filter="$repeated" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --figures="$out/repeated.tsv" >"$out/benchmarks.txt" 2>&1
"$bench" --benchmark_color=false --benchmark_filter="-$repeated" --figures="$out/once.tsv" >>"$out/benchmarks.txt" 2>&1
cat "$out/repeated.tsv" "$out/once.tsv" >>"$MARTELO_FIGURES"
if [ -x "$build/bench/martelo_bench_window" ]; then
  "$build/bench/martelo_bench_window" --benchmark_color=false --figures="$out/window-sound.tsv" >>"$out/benchmarks.txt" 2>&1
  cat "$out/window-sound.tsv" >>"$MARTELO_FIGURES"
fi

echo "The mixer built for WebAssembly, under node (about 20 s) ..."
sh "$root/bench/gf1_node.sh" "$build" >"$out/node.tsv" || echo "The mixer's WebAssembly build or run failed: its row is skipped."
cat "$out/node.tsv" >>"$MARTELO_FIGURES"

echo "Start-up of the headless game ..."
sh "$root/scripts/bench-startup.sh" "$build" | tee "$out/startup.txt"

if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1; then
  echo "The window under Xvfb (about 25 s) ..."
  sh "$root/scripts/measure-window.sh" "$build" | tee "$out/window.txt"
else
  echo "Xvfb, xdotool or ImageMagick is missing (scripts/install-deps.sh installs them): the window's rows are skipped."
fi

if command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1 && [ -x "${CHROMIUM:-/usr/bin/chromium}" ]; then
  echo "A phone's touch in chromium to the window's frame (about 40 s) ..."
  node "$root/bench/phones/phone_to_frame.mjs" "$build" | tee "$out/phone-to-frame.txt" ||
    echo "The phone's end-to-end measure failed: its row is skipped."
fi

if [ -x "$build/bench/martelo_bench_pads" ] && command -v Xvfb >/dev/null 2>&1; then
  echo "The window with virtual pads under Xvfb (about 30 s) ..."
  "$root/tests/sdl/in_xvfb.sh" "$build/bench/martelo_bench_pads" --benchmark_color=false \
    --figures="$out/window-pads.tsv" >>"$out/benchmarks.txt" 2>&1 || echo "The pads' benchmark failed: its row is skipped."
  if [ -f "$out/window-pads.tsv" ]; then cat "$out/window-pads.tsv" >>"$MARTELO_FIGURES"; fi
fi

echo "The terminal in tmux (about 35 s) ..."
sh "$root/scripts/measure-terminal.sh" "$build" | tee "$out/terminal.txt"

web_site="$root/build-web/site"
if [ -f "$web_site/martelo.wasm" ]; then
  echo "The page in chromium (about a minute) ..."
  node "$root/bench/web/page_bench.mjs" "$web_site" | tee "$out/web.txt"
else
  echo "No build-web/site (make web builds it): the page's rows are skipped."
fi

echo
awk -f "$root/bench/table.awk" "$MARTELO_FIGURES"
echo
echo "Machine: $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1), $(nproc) cores; load average $(cut -d' ' -f1-3 /proc/loadavg)"
