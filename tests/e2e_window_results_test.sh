#!/bin/sh
# End to end: the results of a 20-player race in a window on a 1280 x 720
# television (Xvfb, no window manager). The game's table is shown whole,
# smaller, at the top left, exactly as the game's own text screen renders
# (its pixels read back, scaled down as the window scales them); the photo
# finish beside it with the prompt at its foot, and the standings under it,
# each runner's line with its colour. Then Enter reaches the session and
# the next race begins.
#
# Usage: e2e_window_results_test.sh MARTELO_BINARY DATA_DIR [SCREENSHOT]
# (a SCREENSHOT path keeps the results' picture there).
set -eu

binary=${1:?usage: e2e_window_results_test.sh MARTELO_BINARY DATA_DIR [SCREENSHOT]}
data=${2:?usage: e2e_window_results_test.sh MARTELO_BINARY DATA_DIR [SCREENSHOT]}
keep=${3:-}
test_name=e2e_window_results
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool import convert compare
binary=$(absolute_path "$binary")
data=$(absolute_path "$data")

start_xvfb 1280x720
said() { grep -q "$1" "$work/out.txt"; }
cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --no-gus --data "$data" 1 >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"
sleep 0.5
key() { xdotool key --window "$window" "$@"; }

wait_for 'said "Run old setup (O/N) ?"' 100
key n
wait_for 'said "How much players?"' 100
key 2 0 Return
keys="a b c d e f g h i j k l m n o p q r s t"
for k in $keys; do
  wait_for "said \"Keys of player N° $(( $(printf '%d' "'$k") - 96 )) ?\"" 100
  key "$k"
done
wait_for 'said "Save Setup ? (O/N)"' 100
key n
colours() { import -window "$window" -format '%k' info: 2>/dev/null || echo 0; }
wait_for '[ "$(colours)" -gt 16 ]' 150
sleep 0.8
key space
sleep 0.5
# A race of one hit: each key once, in order, so that the places follow.
for k in $keys; do key "$k"; done
wait_for 'said "Enter: race again"' 100
sleep 0.5
import -window root "$work/results.png"
[ -z "$keep" ] || cp "$work/results.png" "$keep"

# The window: 1176 x 720 at x 52 (the legend's shape). The game's table: the
# top left 11/20 of its width, 4:3: 646 x 485.
[ "$(convert "$work/results.png" -format '%w %h' info:)" = "1280 720" ] || fail "not a 1280 x 720 screen"
crop() { convert "$work/results.png" -crop "$1" +repage "$2"; }
crop 646x485+52+0 "$work/table.png"
# The game's own text screen as it renders (a screenshot of the game, which
# is its pixels alone), scaled the same way. Both are compared as averages
# over small blocks (160 x 100), which the smoothing at the letters' edges
# does not change but a table moved, cropped or written over does.
key Print
wait_for 'ls "$work"/martelo-*.png >/dev/null 2>&1' 50
[ -z "$keep" ] || cp "$work"/martelo-*.png "$keep.own.png"
convert "$work"/martelo-*.png -filter box -resize 646x485! "$work/own.png"
convert "$work/own.png" -background black -splice 0x19 -crop 646x485+0+0 +repage "$work/lower.png"
blocks() { convert "$1" -filter box -resize 160x100! "$2"; }
blocks "$work/table.png" "$work/table_blocks.png"
blocks "$work/own.png" "$work/own_blocks.png"
blocks "$work/lower.png" "$work/lower_blocks.png"
rmse() { compare -metric RMSE "$1" "$2" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true; }
diff=$(rmse "$work/table_blocks.png" "$work/own_blocks.png")
lower=$(rmse "$work/table_blocks.png" "$work/lower_blocks.png")
echo "e2e_window_results: the table against the game's own screen: RMSE $diff (one line lower: $lower)"
awk -v d="$diff" -v l="$lower" 'BEGIN { exit !(d < 0.035 && d * 2 < l) }' ||
  fail "the game's table differs from its own screen (RMSE $diff; one line lower $lower)"
# Its last line, "No 20/20 ...", is there: row 21 of 25 is not blank.
row=$((485 * 21 / 25))
[ "$(convert "$work/table.png" -crop 400x8+0+$((row + 4)) +repage -format '%[fx:maxima]' info:)" != "0" ] ||
  fail "the table's 20th line is not shown"

# The column right of the table: words (light pixels) from top to bottom,
# with the runners' colours beside them.
crop 530x720+698+0 "$work/panel.png"
light() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 70% -format '%[fx:mean]' info:; }
for band in 0 1 2 3; do
  share=$(light "$work/panel.png" "530x150+0+$((band * 150))")
  awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "the panel's band $band is empty ($share)"
done
colours_in_panel=$(convert "$work/panel.png" -crop 40x720+0+0 +repage -format '%k' info:)
[ "$colours_in_panel" -gt 12 ] || fail "no runners' colours beside the photo finish ($colours_in_panel colours)"
# The standings under the table, with their colours too; the prompt at the
# column's foot.
crop 646x235+52+485 "$work/standings.png"
share=$(light "$work/standings.png" "646x235+0+0")
awk -v s="$share" 'BEGIN { exit !(s > 0.01) }' || fail "no standings under the table ($share)"
[ "$(convert "$work/standings.png" -format '%k' info:)" -gt 12 ] || fail "no runners' colours beside the standings"
share=$(light "$work/panel.png" "530x140+0+580")
awk -v s="$share" 'BEGIN { exit !(s > 0.03) }' || fail "no prompt at the column's foot ($share)"

# Enter reaches the session: the next race's title.
key Return
wait_for 'said "Run old setup (O/N) ?" && [ "$(grep -c "Run old setup" "$work/out.txt")" -ge 2 ]' 100
key Escape
stop() { kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; game_pid=""; }
stop
echo "e2e_window_results: passed"
