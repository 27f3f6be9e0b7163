#!/bin/sh
# Measures the terminal frontend in a real terminal (tmux, 24-bit colour),
# the card playing through SDL's disk audio driver:
# the CPU use over ten seconds while the game waits at its first question,
# during an idle race, and at the results waiting for Enter.
#
# Usage: scripts/measure-terminal.sh [BUILD_DIR]     (default: build)
# With MARTELO_FIGURES=FILE the figures are also appended to FILE as
# tab-separated lines for scripts/bench.sh.
set -eu

build=${1:-build}
binary=$(cd "$build" && pwd)/martelo
scripts=$(cd "$(dirname "$0")" && pwd)
. "$scripts/bench-lib.sh"
ensure_command tmux tmux || { echo "tmux is missing and cannot be installed: no terminal figures"; exit 0; }
work=$(mktemp -d)
socket="$work/tmux.socket"
cleanup() {
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cd "$work"
tmux -S "$socket" new-session -d -x 160 -y 50 \
  "COLORTERM=truecolor SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null exec '$binary' --terminal 100 2>err.txt"
screen() { tmux -S "$socket" capture-pane -p; }
key() { tmux -S "$socket" send-keys "$@"; }
within() {  # WHAT COMMAND...: up to 20 s
  what=$1
  shift
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    [ "$tries" -gt 200 ] && { echo "measure-terminal: gave up waiting for $what" >&2; exit 1; }
    sleep 0.1
  done
}
shows() { screen | grep -q "$1"; }
pid=$(tmux -S "$socket" list-panes -F '#{pane_pid}')

within "the first question" shows "Run old setup"
setup_idle=$(idle_percent "$pid" 10)
echo "terminal, waiting at the first question: $setup_idle % of one core over 10 s"
figure terminal setup_idle_cpu_percent "$setup_idle"

key n
within "the player count" shows "How much players"; key 2 Enter
within "player 1" shows "N° 1 ?"; key a
within "player 2" shows "N° 2 ?"; key l
within "the save" shows "Save Setup"; key n
sleep 1.5
key Space
sleep 1
key a l a l
sleep 1
race_idle=$(idle_percent "$pid" 10)
echo "terminal, idle race: $race_idle % of one core over 10 s"
figure terminal idle_cpu_percent "$race_idle"

key Escape
within "the results" shows "Enter: race again"
sleep 1
results_idle=$(idle_percent "$pid" 10)
echo "terminal, waiting at the results: $results_idle % of one core over 10 s"
figure terminal results_idle_cpu_percent "$results_idle"
key Escape
