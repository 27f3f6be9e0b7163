#!/bin/sh
# End to end: a party race's end in a window (Xvfb, 1280 x 720, no window
# manager). The moment the race is over the window shows the race's last
# picture with the winner's banner in their colour, not the game's text
# screen; Enter pressed while the banner is up is nobody's (the next race
# does not start); after about three seconds the results take the window;
# then Enter reaches the session and the next race is set up.
#
# Usage: e2e_window_moments_test.sh MARTELO_BINARY DATA_DIR
set -eu

binary=${1:?usage: e2e_window_moments_test.sh MARTELO_BINARY DATA_DIR}
data=${2:?usage: e2e_window_moments_test.sh MARTELO_BINARY DATA_DIR}
test_name=e2e_window_moments
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool import convert
binary=$(absolute_path "$binary")
data=$(absolute_path "$data")

start_xvfb 1280x720
said() { grep -q "$1" "$work/out.txt"; }
times_said() { grep -c "$1" "$work/out.txt" || true; }
cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" --no-gus --data "$data" --party --names 'a=Ana,b=Bo,c=Cy,d=Di' 2 \
  >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"
sleep 0.5
key() { xdotool key --window "$window" "$@"; }

# Four guests join with their keys; Enter starts; the session answers the
# game's setup and counts the race in.
for k in a b c d; do
  key "$k"
  sleep 0.2
done
key Return
wait_for 'said "Save Setup ? (O/N)"' 100
# Rounds of mashing (two hits win) until the race is over; keys before GO
# count for nothing, so the rounds go on until it is.
n=0
until said "Photo finish"; do
  n=$((n + 1))
  [ $n -gt 150 ] && fail "the race did not end"
  key b a c d
  sleep 0.1
done
seen=$(date +%s%N)
import -window root "$work/banner.png"
# Enter while the banner is up: held by the window, the results stay.
key Return
late_ms=$((($(date +%s%N) - seen) / 1000000))
echo "e2e_window_moments: the banner's picture and Enter $late_ms ms after the results were told"
# The banner is up for three seconds from before the results are told: a
# machine too busy to look and press within them proves nothing either way.
[ "$late_ms" -lt 2500 ] || fail "too slow to look at the banner in time ($late_ms ms)"

# The banner: the picture's place (960 x 720 at x 52) shows the race, in its
# many colours, not the game's text screen (a few greys).
picture_colours=$(convert "$work/banner.png" -crop 960x720+52+0 +repage -format '%k' info:)
[ "$picture_colours" -gt 64 ] || fail "no race picture under the banner ($picture_colours colours)"
# A band across it in the winner's colour (the first guests have the
# palette's first colours), laid over the picture at 235/255: its right end,
# where no words are. Who won is the photo finish's first line (the rounds
# of mashing may straddle GO).
winner=$(sed -n 's/^  1\. \([A-Za-z]*\) .*/\1/p' "$work/out.txt" | head -n 1)
case $winner in
  Ana) expected="230 159 0" ;;
  Bo) expected="86 180 233" ;;
  Cy) expected="0 158 115" ;;
  Di) expected="240 228 66" ;;
  *) fail "no winner in the photo finish" ;;
esac
band=$(convert "$work/banner.png" -crop 60x40+940+470 +repage -scale 1x1! -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)
echo "e2e_window_moments: $winner won; the banner's colour $band ($expected expected)"
echo "$band $expected" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -30 || d > 30) exit 1 } }' ||
  fail "no banner in $winner's colour ($expected): its right end is $band"

# About three seconds later: the results, the game's table top left, the
# panel beside it, and still the first race's (Enter went nowhere).
sleep 3.5
import -window root "$work/results.png"
# The table is grey on black: hardly any colour in it, unlike the race.
saturation() { convert "$1" -crop 640x480+52+0 +repage -colorspace HSL -channel G -separate -format '%[fx:mean]' info:; }
table=$(saturation "$work/results.png")
race=$(saturation "$work/banner.png")
echo "e2e_window_moments: colour in the picture's place: $race at the banner, $table at the results"
awk -v t="$table" -v r="$race" 'BEGIN { exit !(t < 0.05 && r > 0.2) }' ||
  fail "the game's table is not shown top left (colour $table; $race at the banner)"
light=$(convert "$work/results.png" -crop 500x300+720+0 +repage -colorspace gray -threshold 70% -format '%[fx:mean]' info:)
awk -v s="$light" 'BEGIN { exit !(s > 0.01) }' || fail "no results beside the table ($light)"
[ "$(times_said "Save Setup")" -eq 1 ] || fail "Enter during the banner started a race"

# Enter now reaches the session: the next race is set up.
key Return
wait_for '[ "$(times_said "Save Setup")" -ge 2 ]' 100
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "e2e_window_moments: passed"
