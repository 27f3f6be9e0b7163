#!/bin/sh
# End to end: a --party sitting in the window, in a 1280 x 720 X server
# driven by xdotool. Three guests join and the lobby shows their three cards
# in their colours (read back from the window's picture); Enter starts and
# the game's own setup is typed for the host (its questions on standard
# output); during the race each runner has its tag in the window and the
# legend its lane's colour, while the game's own pictures (Print Screen's
# screenshot at the same moment, and --screenshot at the end) hold none of
# it.
#
# Usage: e2e_window_party_test.sh MARTELO_BINARY
set -eu

binary=${1:?usage: e2e_window_party_test.sh MARTELO_BINARY}
test_name=e2e_window_party
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool import convert
binary=$(absolute_path "$binary")

start_xvfb 1280x720
said() { grep -q "$1" "$work/out.txt"; }

cd "$work"
XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$binary" --no-gus --party --screenshot "$work/track.png" 9 >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"
key() { xdotool key --window "$window" "$@"; }
sleep 0.5

# The party's colours of the first three guests, as ImageMagick names them.
colour1="srgb(230,159,0)"
colour2="srgb(86,180,233)"
colour3="srgb(0,158,115)"
pixel() {  # FILE X Y
  convert "$1" -format "%[pixel:p{$2,$3}]" info:
}
# How many pixels of a W x H box at X, Y of a picture have exactly COLOUR.
count_of() {  # FILE COLOUR W H X Y
  convert "$1" -crop "$3x$4+$5+$6" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info:
}

# The window is 1176 x 720: the picture's 960 x 720, the legend's 216. The
# lobby's cards start 24 pixels in and 84 down, 90 apart, each with its
# colour's swatch (84 square) at its left.
for k in a l F11; do
  key "$k"
  sleep 0.2
done
# The third card drawn: the lobby has taken the three keys.
third_card() {
  import -window "$window" "$work/lobby.png" 2>/dev/null && [ "$(pixel "$work/lobby.png" 30 270)" = "$colour3" ]
}
wait_for third_card 50
[ "$(pixel "$work/lobby.png" 30 90)" = "$colour1" ] || fail "card 1's swatch is $(pixel "$work/lobby.png" 30 90)"
[ "$(pixel "$work/lobby.png" 30 180)" = "$colour2" ] || fail "card 2's swatch is $(pixel "$work/lobby.png" 30 180)"
[ "$(pixel "$work/lobby.png" 30 270)" = "$colour3" ] || fail "card 3's swatch is $(pixel "$work/lobby.png" 30 270)"
[ "$(pixel "$work/lobby.png" 30 360)" = "srgb(16,24,38)" ] || fail "a fourth card: $(pixel "$work/lobby.png" 30 360)"

# Enter starts: the game's own questions are answered for the host.
key Return
wait_for 'said "Save Setup ? (O/N)"' 100
said "How much players?" || fail "the game's setup did not pass"
said "Keys of player N° 3 ?" || fail "the third player's key was not asked"
colours() { import -window "$window" -format '%k' info: 2>/dev/null || echo 0; }
wait_for '[ "$(colours)" -gt 16 ]' 150
# Full screen (the window's own key, the game never sees it), then the
# race: the session counts it in on the title (3, 2, 1 a second each) and
# presses its key at GO; keys count from then on, and the runners' tags
# come with the first step. Player 2 steps until they show (on a loaded
# host the count takes longer than its 3 s).
key F11
tagged() {
  import -window "$window" "$work/race.png" 2>/dev/null &&
    [ "$(count_of "$work/race.png" "$colour1" 960 720 0 0)" -gt 256 ]
}
wait_for 'key l && tagged' 200
for hit in 1 2 3 4; do key a a l; done
sleep 0.6
key Print
wait_for 'grep -q "screenshot saved as" "$work/err.txt"' 50
import -window "$window" "$work/race.png"
shot=$(sed -n 's/^martelo: screenshot saved as //p' "$work/err.txt" | head -n 1)
[ -f "$shot" ] || fail "no Print Screen screenshot"

# Each tag in its colour on the track (a tag is at least 16 x 16), and each
# lane's swatch in the legend; none of it in the game's own picture.
for colour in "$colour1" "$colour2" "$colour3"; do
  n=$(count_of "$work/race.png" "$colour" 960 720 0 0)
  [ "$n" -gt 256 ] || fail "no tag of $colour on the track ($n pixels)"
  n=$(count_of "$work/race.png" "$colour" 216 720 960 0)
  [ "$n" -gt 256 ] || fail "no lane of $colour in the legend ($n pixels)"
  n=$(count_of "$shot" "$colour" 320 200 0 0)
  [ "$n" -eq 0 ] || fail "the Print Screen screenshot has $n pixels of a tag's $colour"
done
[ "$(identify -format '%wx%h' "$shot")" = "320x200" ] || fail "the Print Screen screenshot is not the game's 320 x 200"

key Escape
wait_for 'said "Enter: race again"' 100
[ -f "$work/track.png" ] || fail "no --screenshot"
for colour in "$colour1" "$colour2" "$colour3"; do
  n=$(count_of "$work/track.png" "$colour" 320 200 0 0)
  [ "$n" -eq 0 ] || fail "--screenshot has $n pixels of a tag's $colour"
done
# Esc twice ends the night, and a key leaves its podium.
key Escape
wait_for 'said "Esc again to end the night"' 100
key Escape
wait_for 'said "Any key: good night"' 100
key space 2>/dev/null || true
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
echo "e2e_window_party: passed"
