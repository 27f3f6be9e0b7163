#!/bin/sh
# End to end: the text cursor's blink in the window (Xvfb, SDL's software
# renderer). While the game waits at its first question only the cursor's
# cell is drawn again at each blink; the window then shows exactly two
# pictures, the cursor on and off, which differ inside that cell alone.
#
# Usage: e2e_window_blink_test.sh MARTELO_BINARY DATA_DIR
set -eu

binary=${1:?usage: e2e_window_blink_test.sh MARTELO_BINARY DATA_DIR}
data=${2:?usage: e2e_window_blink_test.sh MARTELO_BINARY DATA_DIR}
test_name=e2e_window_blink
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool import convert
binary=$(absolute_path "$binary")
data=$(absolute_path "$data")

start_xvfb 1024x768

cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --no-gus --no-legend --data "$data" 5 >out.txt 2>err.txt &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"
wait_for 'grep -q "Run old setup (O/N) ?" out.txt' 100
sleep 0.5

# Twelve pictures over about two seconds: several of each blink phase.
i=0
while [ $i -lt 12 ]; do
  import -window "$window" "shot-$i.png"
  sleep 0.13
  i=$((i + 1))
done
width=$(identify -format '%w' shot-0.png)
height=$(identify -format '%h' shot-0.png)

# The distinct pictures, by their pixels' signature.
for f in shot-*.png; do identify -format '%#\n' "$f"; done | sort -u >kinds.txt
[ "$(wc -l <kinds.txt)" -eq 2 ] || fail "$(wc -l <kinds.txt) distinct pictures, not the cursor on and off"

# Where two pictures of different phases differ: within one text cell.
first=$(identify -format '%#' shot-0.png)
other=""
for f in shot-*.png; do
  if [ "$(identify -format '%#' "$f")" != "$first" ]; then
    other=$f
    break
  fi
done
box=$(convert shot-0.png "$other" -compose difference -composite -threshold 0 -trim -format '%w %h' info:)
set -- $box
# A cell is 1/80 of the picture across and 1/25 down; its scaled edges may
# blend a pixel into each neighbour.
[ "$1" -le $((width / 80 + 3)) ] || fail "the blink changed $1 pixels across (a cell: about $((width / 80)))"
[ "$2" -le $((height / 25 + 3)) ] || fail "the blink changed $2 rows (a cell: about $((height / 25)))"
echo "e2e_window_blink: two pictures, differing in a box of $1 x $2 pixels"
