#!/bin/sh
# The GF1 mixer built for WebAssembly with Debian's emscripten and timed
# under node (bench/wasm/gf1_mixer.cpp). Prints the figures for
# scripts/bench.sh's table; prints nothing, with a note on standard error,
# when emcc or node is missing.
#
# Usage: bench/gf1_node.sh BUILD_DIR
set -eu

build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
if ! command -v emcc >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "emcc or node is missing: the mixer is not measured under node." >&2
  exit 0
fi
out="$build/bench-wasm"
mkdir -p "$out"
pc="$root/src/pc"
# Debian's emcc finds its node modules (acorn) only through NODE_PATH.
# With WebAssembly's 128-bit vectors (-msimd128; node has them).
NODE_PATH=/usr/share/nodejs emcc -std=c++20 -O2 -msimd128 -Wall -Wextra -I"$root/src" -I"$root" -I"$root/bench" \
  -sENVIRONMENT=node "$root/bench/wasm/gf1_mixer.cpp" "$pc/gf1.cpp" "$pc/gf1_mix.cpp" "$pc/gf1_voice.cpp" \
  "$pc/gf1_levels.cpp" "$pc/bus.cpp" "$root/support/gf1_ports.cpp" -o "$out/gf1_mixer.js"
node --no-experimental-fetch "$out/gf1_mixer.js"
