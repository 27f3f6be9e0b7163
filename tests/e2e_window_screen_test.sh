#!/bin/sh
# End to end: the window on a small screen (a 1024 x 600 netbook, in Xvfb
# with no window manager). It opens as large as fits, inside the screen;
# during the race the legend beside the picture shows each lane's key level
# with its runner; Alt+Enter covers the whole screen with the whole picture
# and puts the window back; --no-legend leaves the picture alone at 4:3.
#
# Usage: e2e_window_screen_test.sh MARTELO_BINARY DATA_DIR
set -eu

binary=${1:?usage: e2e_window_screen_test.sh MARTELO_BINARY DATA_DIR}
data=${2:?usage: e2e_window_screen_test.sh MARTELO_BINARY DATA_DIR}
test_name=e2e_window_screen
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool import convert
binary=$(absolute_path "$binary")
data=$(absolute_path "$data")

start_xvfb 1024x600

said() { grep -q "$1" "$work/out.txt"; }
start() {
  cd "$work"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --no-gus --data "$data" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
  [ -n "$window" ] || fail "the window did not appear"
  # The window is placed before it is shown; give the server a moment.
  sleep 0.5
}
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}
key() { xdotool key --window "$window" "$@"; }
# "X Y W H" of the window on the screen.
geometry() {
  xdotool getwindowgeometry --shell "$window" |
    awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}
# The share of white pixels in a W x H box at X, Y of a picture.
white_in() {  # FILE W H X Y
  convert "$1" -crop "$2x$3+$4+$5" +repage -fill black +opaque white -format '%[fx:mean]' info:
}
has_white() { [ "$(white_in "$@")" != "0" ]; }

# The legend's room (3/10 of the picture's height beside a 4:3 picture:
# 980 x 600 in all) fills the screen's height, centred across.
start 5
[ "$(geometry)" = "22 0 980 600" ] || fail "window at $(geometry), expected 22 0 980 600"

wait_for 'said "Run old setup (O/N) ?"' 100
key n
wait_for 'said "How much players?"' 100
key 4 Return
for k in a b c d; do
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
import -window "$window" "$work/race.png"
# The picture takes 800 x 600, the strip the 180 columns right of it. With
# 4 players the runners are 44 picture rows apart (132 window rows), 44
# tall: each key's 16-row label is centred on its runner, at 58 + 132 i.
for lane in 0 1 2 3; do
  y=$((58 + 132 * lane))
  has_white "$work/race.png" 180 16 800 "$y" || fail "no label for lane $lane at row $y"
  has_white "$work/race.png" 180 40 800 $((y + 40)) && fail "something between lane $lane and the next"
done
has_white "$work/race.png" 180 600 800 0 || fail "no legend"

# Alt+Enter with no window manager: the window itself covers the screen,
# and the picture is drawn whole (its left edge, the track's, where the
# centred content starts).
key alt+Return
sleep 1
[ "$(geometry)" = "0 0 1024 600" ] || fail "full screen at $(geometry), expected 0 0 1024 600"
import -window root "$work/full.png"
[ "$(convert "$work/full.png" -crop 22x600+0+0 +repage -format '%[fx:maxima]' info:)" = "0" ] ||
  fail "not black left of the picture"
[ "$(convert "$work/full.png" -crop 8x100+22+250 +repage -format '%[fx:minima]' info:)" != "0" ] ||
  fail "the picture's left edge is not at column 22: cropped or moved"
has_white "$work/full.png" 180 16 822 58 || fail "no legend in full screen"
key alt+Return
sleep 1
[ "$(geometry)" = "22 0 980 600" ] || fail "window back at $(geometry), expected 22 0 980 600"
key Escape
wait_for 'said "Enter: race again"' 100
# The window may be gone before the key's release is sent.
key Escape 2>/dev/null || true
n=0
while kill -0 "$game_pid" 2>/dev/null; do
  n=$((n + 1))
  [ $n -gt 100 ] && fail "martelo did not end after Esc"
  sleep 0.1
done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"

# Without the legend the picture alone, 4:3, as large as fits.
start --no-legend 5
[ "$(geometry)" = "112 0 800 600" ] || fail "--no-legend window at $(geometry), expected 112 0 800 600"
stop

echo "e2e_window_screen: passed"
