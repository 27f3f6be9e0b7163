#!/bin/sh
# Plays a --party sitting in the window on a 1280 x 720 X server of its own
# (Xvfb, driven by xdotool) and saves what a 720p television would show:
# docs/screenshots/party-lobby.png (five guests with their names, one being
# renamed), docs/screenshots/party-race-20.png (twenty runners mid-race,
# with their tags and the legend, the first ones placed), and a race of three
# from its countdown to the night's end: party-countdown.png,
# party-winner.png, party-results.png and party-podium.png.
# Usage: scripts/party-window-shots.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
out=$(pwd)/docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
while [ ! -s "$work/display" ]; do sleep 0.1; done
DISPLAY=:$(cat "$work/display")
export DISPLAY

keys="a b c d e f g h i j k l m n o p q r s t"
names="a=Zoé,b=Жанна,c=Ωμέγα,d=Luis,e=Bo,f=Ana,g=Kwame,h=Mei,i=Oskar,j=Priya,k=Tomás,l=Ingrid,m=Yusuf,n=Léa,o=Dmitri,p=Sofía,q=Hiro,r=Nia,s=Pedro,t=Amaru"

start() {
  (cd "$work" && SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" "$build/martelo" --no-gus --party --names "$names" "$@" \
    >"$work/out.txt" 2>"$work/err.txt") &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1)
  sleep 0.5
}
key() { xdotool key --window "$window" "$@"; }
stop() {
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

# The lobby: five guests, the third chosen, a new name half typed.
start
for k in a b c d e; do key "$k"; sleep 0.1; done
key Tab Tab Tab
sleep 0.1
key F2
xdotool type --window "$window" --delay 60 "Ωμέ"
sleep 0.6
import -window root "$out/party-lobby.png"
stop

# Twenty runners, the first ones placed: runner i makes 32 - 2i hits (at
# least 6) of 30.
start 30
for k in $keys; do key "$k"; done
key Return
until grep -q "Save Setup" "$work/out.txt"; do sleep 0.1; done
# The title fades in, then the countdown: keys count from GO.
sleep 5.5
hit=0
while [ $hit -lt 32 ]; do
  i=0
  for k in $keys; do
    target=$((32 - 2 * i))
    [ $target -lt 6 ] && target=$((6 + i % 5))
    [ $hit -lt $target ] && key "$k"
    i=$((i + 1))
  done
  hit=$((hit + 1))
done
sleep 0.6
import -window root "$out/party-race-20.png"
stop
# Three guests, from the countdown to the podium. The history goes to a file
# named on the command line, so the podium shows no folder of this machine.
start --record races.csv 5
for k in a b c; do key "$k"; sleep 0.1; done
key Return
until grep -q "Save Setup" "$work/out.txt"; do sleep 0.1; done
sleep 3
import -window root "$out/party-countdown.png"
sleep 2.5
for hit in 1 2 3 4 5; do key a b; key a; key c; done
sleep 0.4
import -window root "$out/party-winner.png"
sleep 3.5
import -window root "$out/party-results.png"
key Escape
sleep 0.4
key Escape
sleep 0.8
import -window root "$out/party-podium.png"
key space 2>/dev/null || true  # the window may be gone before xdotool is done with it
wait "$game_pid" 2>/dev/null || true
game_pid=""
echo "saved in $out: party-lobby.png party-race-20.png party-countdown.png party-winner.png party-results.png party-podium.png"
