#!/bin/sh
# The WebAssembly build plays a key script exactly as the native build:
# the same console output, the same recorded sound and the same saved setup,
# byte for byte.
#
#   node_same_output_test.sh NATIVE_MARTELO NODE_MARTELO_JS DATA_DIR KEY_SCRIPT
set -eu

native=$(realpath "$1")
wasm=$(realpath -m "$2")
data=$(realpath "$3")
keys=$(realpath "$4")
[ -f "$wasm" ] || { echo "FAIL: $2 is missing: make web builds it" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/native" "$work/wasm"

# Node 20 cannot run Emscripten 3.1.6's node output with its own fetch.
(cd "$work/native" && "$native" --headless --keys "$keys" --data "$data" --audio-out sound.wav 5 >console.txt)
(cd "$work/wasm" && node --no-experimental-fetch "$wasm" --headless --keys "$keys" --data "$data" \
  --audio-out sound.wav 5 >console.txt)

status=0
for f in console.txt sound.wav setup.mrt; do
  if ! cmp "$work/native/$f" "$work/wasm/$f"; then
    echo "FAIL: $f differs between the native and the WebAssembly build" >&2
    status=1
  fi
done
grep -q '^No 1/4' "$work/native/console.txt" || { echo "FAIL: the key script did not reach the results" >&2; status=1; }
[ "$(wc -c <"$work/native/sound.wav")" -gt 100000 ] || { echo "FAIL: the recording is nearly empty" >&2; status=1; }
[ $status -eq 0 ] && echo "console output, sound and setup identical ($(wc -c <"$work/native/sound.wav") bytes of WAV)"
exit $status
