#!/bin/sh
# One golden run: plays a case's key script through the headless program and
# compares what it printed, its exit status, the final picture and the sound
# it recorded with the values stored beside the script.
#
# Usage: run_case.sh MARTELO_BINARY CASE_DIR [--refresh]
#   A case folder holds `keys` (the key script), `args` (one line: the
#   options and the distance), optionally `setup.mrt` (copied into the run's
#   folder first), and `expected/`: `console.txt`, `status`, `screenshot.sha256`
#   (of the picture's pixels, RGB) and `audio.sha256` (of the WAV file).
#   --refresh writes `expected/` from this run instead of comparing.
set -eu
binary=$1
case_dir=$(cd "$2" && pwd)
refresh=${3:-}
name=$(basename "$case_dir")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ -f "$case_dir/setup.mrt" ] && cp "$case_dir/setup.mrt" "$work/setup.mrt"
args=$(cat "$case_dir/args")
# A PC without a card has no sound to record.
case " $args " in
  *" --no-gus "*) record="" ;;
  *) record="--audio-out $work/audio.wav" ;;
esac

# The options come from the case's own file: word splitting is wanted here.
# shellcheck disable=SC2086
set +e
(cd "$work" && "$binary" --headless --keys "$case_dir/keys" --screenshot "$work/final.png" \
   $record $args > "$work/console.txt" 2> "$work/stderr.txt")
status=$?
set -e

pixels_hash() {
  if [ -f "$1" ]; then convert "$1" -depth 8 rgb:- | sha256sum | cut -d' ' -f1; else echo none; fi
}
file_hash() {
  if [ -f "$1" ]; then sha256sum < "$1" | cut -d' ' -f1; else echo none; fi
}
echo "$status" > "$work/status"
pixels_hash "$work/final.png" > "$work/screenshot.sha256"
file_hash "$work/audio.wav" > "$work/audio.sha256"

if [ "$refresh" = "--refresh" ]; then
  mkdir -p "$case_dir/expected"
  for f in console.txt status screenshot.sha256 audio.sha256; do cp "$work/$f" "$case_dir/expected/$f"; done
  echo "golden $name: refreshed"
  exit 0
fi

failed=0
for f in console.txt status screenshot.sha256 audio.sha256; do
  if ! cmp -s "$case_dir/expected/$f" "$work/$f"; then
    echo "golden $name: $f differs from the stored one:"
    diff "$case_dir/expected/$f" "$work/$f" | head -n 40 || true
    failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo "standard error of the run:"
  head -n 20 "$work/stderr.txt"
  exit 1
fi
echo "golden $name: same console text, status, picture and sound"
