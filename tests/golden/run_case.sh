#!/bin/sh
# One golden run: plays a case's key script through the headless program and
# compares what it printed, its exit status, the final picture and the sound
# it recorded with the results stored beside the script.
#
# Usage: run_case.sh MARTELO_BINARY CASE_DIR [--refresh | --failures DIR]
#   A case folder holds `keys` (the key script), `args` (one line: the
#   options and the distance), optionally `setup.mrt` (copied into the run's
#   folder first), and `expected/`: `console.txt`, `status`, `final.png` (the
#   picture the run leaves, compared pixel by pixel) and `audio.sha256` (of
#   the WAV file).
#   --refresh writes `expected/` from this run instead of comparing.
#   --failures DIR: when the picture differs, the run's own picture and a
#   picture of the differences are left in DIR/CASE (default: ./golden-failures).
set -eu
binary=$1
case_dir=$(cd "$2" && pwd)
refresh=""
failures=$(pwd)/golden-failures
case ${3:-} in
  --refresh) refresh=yes ;;
  --failures) failures=$4 ;;
  "") ;;
  *) echo "run_case.sh: unknown option $3" >&2; exit 2 ;;
esac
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

file_hash() {
  if [ -f "$1" ]; then sha256sum < "$1" | cut -d' ' -f1; else echo none; fi
}
echo "$status" > "$work/status"
file_hash "$work/audio.wav" > "$work/audio.sha256"

if [ -n "$refresh" ]; then
  mkdir -p "$case_dir/expected"
  for f in console.txt status audio.sha256; do cp "$work/$f" "$case_dir/expected/$f"; done
  if [ -f "$work/final.png" ]; then
    cp "$work/final.png" "$case_dir/expected/final.png"
  else
    rm -f "$case_dir/expected/final.png"
  fi
  echo "golden $name: refreshed"
  exit 0
fi

failed=0
for f in console.txt status audio.sha256; do
  if ! cmp -s "$case_dir/expected/$f" "$work/$f"; then
    echo "golden $name: $f differs from the stored one:"
    diff "$case_dir/expected/$f" "$work/$f" | head -n 40 || true
    failed=1
  fi
done

# The pictures, pixel by pixel: `compare` counts the pixels that differ (AE)
# and exits 0 only when there are none. A differing picture is kept with a
# picture of its differences (red where they are) for a look.
expected_png=$case_dir/expected/final.png
if [ -f "$expected_png" ] && [ -f "$work/final.png" ]; then
  if ! differing=$(compare -metric AE "$expected_png" "$work/final.png" "$work/difference.png" 2>&1); then
    mkdir -p "$failures/$name"
    cp "$work/final.png" "$failures/$name/actual.png"
    [ -f "$work/difference.png" ] && cp "$work/difference.png" "$failures/$name/difference.png"
    echo "golden $name: the final picture differs from the stored one ($differing pixels)"
    echo "  stored:     $expected_png"
    echo "  this run:   $failures/$name/actual.png"
    [ -f "$work/difference.png" ] && echo "  difference: $failures/$name/difference.png"
    failed=1
  fi
elif [ -f "$expected_png" ] || [ -f "$work/final.png" ]; then
  echo "golden $name: a final picture was stored but none was left, or the other way round"
  failed=1
fi

if [ $failed -ne 0 ]; then
  echo "standard error of the run:"
  head -n 20 "$work/stderr.txt"
  exit 1
fi
echo "golden $name: same console text, status, picture and sound"
