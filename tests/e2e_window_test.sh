#!/bin/sh
# End to end: the real martelo binary in a real X server (Xvfb) with SDL's X11
# video driver. A setup and a whole two-player race are typed into the window
# through the X server: a key held for three seconds is one press, Caps Lock
# on leaves the letter players their keys, mashing after the finish leaves
# the results up, Enter races again and Esc quits. The results table and
# the photo finish on standard output, the history and charts, the
# screenshot of the track (--screenshot), a Print Screen of the results and
# the sound written by SDL's disk audio driver are checked.
#
# Usage: e2e_window_test.sh MARTELO_BINARY
set -eu

binary=${1:?usage: e2e_window_test.sh MARTELO_BINARY}
test_name=e2e_window
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool import identify
binary=$(absolute_path "$binary")

start_xvfb 1024x768

said() { grep -q "$1" "$work/out.txt"; }

cd "$work"
XDG_DATA_HOME="$work/data" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
  "$binary" --screenshot "$work/track.png" 5 >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"
key() { xdotool key --window "$window" "$@"; }

wait_for 'said "Run old setup (O/N) ?"' 100
key n
wait_for 'said "How much players?"' 100
# A key held for three seconds is one press: two players, not 22222...
xdotool keydown --window "$window" 2
sleep 3
xdotool keyup --window "$window" 2
key Return
wait_for 'said "Keys of player N° 1 ?"' 100
grep -q '^2$' out.txt || fail "the held key did not give one 2: $(sed -n '/How much players/,/Keys of/p' out.txt)"
key a
wait_for 'said "Keys of player N° 2 ?"' 100
key l
wait_for 'said "Save Setup ? (O/N)"' 100
key o
# From here Caps Lock is on: the players' letters still score.
key Caps_Lock

# The title picture has many colours; the text screen has two.
colours() { import -window "$window" -format '%k' info: 2>/dev/null || echo 0; }
wait_for '[ "$(colours)" -gt 16 ]' 150
start=$(date +%s%N)
key space  # read after the title's 700 ms pause: the race starts then

# Player 1 (a) takes four steps at once and the fifth after more than a
# second of race; player 2 (l) finishes more than a second later.
key a a a a
wait_for '[ $(( ($(date +%s%N) - start) / 1000000 )) -ge 2100 ]' 100
key a
key l l l l
wait_for '[ $(( ($(date +%s%N) - start) / 1000000 )) -ge 3300 ]' 100
key l

wait_for 'said "No 2/2"' 100
wait_for 'said "Enter: race again"' 50
# Players still mashing change nothing: the results stay up.
key a l a l space x 1
sleep 0.5
kill -0 "$game_pid" 2>/dev/null || fail "mashing after the finish closed the results"
[ "$(grep -c 'Run old setup' out.txt)" -eq 1 ] || fail "mashing after the finish started another race"
key Print
wait_for 'ls martelo-*.png >/dev/null 2>&1' 50
key Caps_Lock
# Enter races again with the saved setup; Esc stops that race, and Esc at
# the results ends the program.
key Return
wait_for '[ "$(grep -c "Run old setup" out.txt)" -eq 2 ]' 100
key o
wait_for '[ "$(colours)" -gt 16 ]' 150
sleep 0.8
key space
sleep 0.3
key a Escape
wait_for '[ "$(grep -c "Enter: race again" out.txt)" -eq 2 ]' 100
key Escape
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

# The results: player 1 first, player 2 second, each time at least a second,
# speed and pace worked out from it for a distance of 5.
results=$(sed -n '/^Résultat:$/,$p' out.txt)
[ -n "$results" ] || fail "no results table"
line1=$(printf '%s\n' "$results" | sed -n 3p)
line2=$(printf '%s\n' "$results" | sed -n 4p)
check_line() {  # LINE PLACE
  t=$(printf '%s\n' "$1" | sed -n "s/^No $2\/2   time:\([0-9]*\)   speed:[0-9.]* hits\/sec   rate:[0-9.]* ms\/hits\.$/\1/p")
  [ -n "$t" ] || fail "results line \"$1\" is not place $2"
  [ "$t" -ge 1 ] || fail "time $t in \"$1\""
  speed=$(awk -v t="$t" 'BEGIN { printf "%f", 5 / t }')
  rate=$(awk -v t="$t" 'BEGIN { printf "%f", t * 1000 / 5 }')
  expected="No $2/2   time:$t   speed:$speed hits/sec   rate:$rate ms/hits."
  [ "$1" = "$expected" ] || fail "results line \"$1\", expected \"$expected\""
  echo "$t"
}
t1=$(check_line "$line1" 1) || exit 1
t2=$(check_line "$line2" 2) || exit 1
[ "$t2" -gt "$t1" ] || fail "player 2's time $t2 is not after player 1's $t1"

# Under each race's table, before the host's prompt: the photo finish by
# the keys as printed (a, not A, with Caps Lock on) and the standings.
photo1=$(grep -n '^Photo finish, race 1, 5 hits: ' out.txt | cut -d: -f1)
prompt1=$(grep -n '^Enter: race again' out.txt | head -n 1 | cut -d: -f1)
[ -n "$photo1" ] && [ "$photo1" -lt "$prompt1" ] || fail "no photo finish before the first prompt"
sed -n "$((photo1 + 1))p" out.txt | grep -q '^  1\. a  *[0-9]*\.[0-9][0-9][0-9] s  ' || fail "player 1 (a) is not first to the ms"
sed -n "$((photo1 + 2))p" out.txt | grep -q '^  2\. l  *[0-9]*\.[0-9][0-9][0-9] s  +[0-9]*\.[0-9][0-9][0-9] s' \
  || fail "player 2 (l) is not second with the gap"
grep -q '^Photo finish, race 2, 5 hits, stopped by Esc:  *Standings after 2 races:$' out.txt \
  || fail "no photo finish of the race stopped by Esc"
grep -q '^   - a              not finished, 1 hit  *1\. a              10 points$' out.txt || fail "a's second race or standing"
# The history: a row a player a race, and a chart a race beside it.
[ "$(grep -c ',5,2,[al],' data/martelo/races.csv)" -eq 4 ] || fail "the history has not 4 rows: $(cat data/martelo/races.csv)"
[ "$(ls data/martelo/races-*.png | wc -l)" -eq 2 ] || fail "not 2 charts beside the history"

# The track as the race left it: 320 x 200 and full of colour.
[ "$(identify -format '%w x %h' track.png)" = "320 x 200" ] || fail "track.png is not 320 x 200"
[ "$(identify -format '%k' track.png)" -gt 32 ] || fail "track.png has too few colours for the track"
# The results screen in text mode: 720 x 400.
shot=$(ls martelo-*.png | head -n 1)
[ "$(identify -format '%w x %h' "$shot")" = "720 x 400" ] || fail "$shot is not 720 x 400"

# The card played: the audio written is not all silence.
[ -s audio.raw ] || fail "no audio was written"
[ "$(head -c 4000000 audio.raw | tr -d '\000' | wc -c)" -gt 1000 ] || fail "the audio is silent"

# A refused argument is told before any window or sound device opens: on
# standard error alone, and no note about them comes first.
status=0
SDL_VIDEODRIVER=x11 "$binary" 0 >refused-out.txt 2>refused-err.txt || status=$?
[ "$status" -eq 2 ] || fail "a distance of 0 gave status $status"
[ "$(cat refused-err.txt)" = 'martelo: the race distance must be a whole number of hits from 1 to 32766, not "0"' ] ||
  fail "a distance of 0 was told: $(cat refused-err.txt)"

# A data error is told on standard error and on the window's own line at
# the foot of the legend strip, in light red; the game's text screen keeps
# the game's words only. A key then closes the window.
mkdir empty-data no-data-run
cd no-data-run
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  "$binary" --data "$work/empty-data" 5 >out.txt 2>err.txt &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear for the data error"
wait_for 'grep -q "martelo: cannot use terrain.nik: cannot be opened" err.txt' 100
sleep 0.3
key Print
wait_for 'ls martelo-*.png >/dev/null 2>&1' 50
# Text rows are 16 pixels high: row 0 is the game's "Found a gus...", row 1
# holds the cursor, the rows below stay blank (the four messages would have
# stood on rows 1 to 4).
shot=$(ls martelo-*.png | head -n 1)
for row in 2 3 4; do
  [ "$(convert "$shot" -crop "720x16+0+$((row * 16))" -format '%k' info:)" -eq 1 ] ||
    fail "text row $row of the game's screen is not blank: a host message was written on it"
done
import -window "$window" whole.png
convert whole.png -format %c histogram:info:- | grep -qi '#FF5555' ||
  fail "the data error is not on the window's own line"

# Keys in the first second after the game ended are the race's last mashes,
# ignored: a key each half second until one closes the window.
status=0
n=0
while kill -0 "$game_pid" 2>/dev/null; do
  n=$((n + 1))
  [ $n -gt 20 ] && fail "martelo did not end after a key at the data error"
  key space 2>/dev/null || true
  sleep 0.5
done
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 1 ] || fail "the data error gave status $status"
cd "$work"

echo "e2e_window: passed (times $t1 s and $t2 s)"
