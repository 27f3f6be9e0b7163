#!/bin/sh
# End to end: the window's game starts while SDL is still looking for a
# display. When none answers, the terminal plays the game from its start,
# and what the first start said (the card found, the first question, the
# phones' address, a file that cannot be read) is never seen twice. Each row: a name, the
# environment, the arguments, the exit status, the line that must come once
# on standard output, and the one on standard error.
#
# Usage: e2e_no_display_test.sh MARTELO_BINARY
set -eu

binary=${1:?usage: e2e_no_display_test.sh MARTELO_BINARY}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty"
failed=0

check() {  # NAME ENV ARGS STATUS OUT_ONCE ERR_ONCE
  status=0
  # shellcheck disable=SC2086 # the environment and arguments are word lists
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null $2 \
    timeout 20 "$binary" $3 </dev/null >"$work/out.txt" 2>"$work/err.txt" || status=$?
  problem=""
  [ "$status" -eq "$4" ] || problem="exit status $status, not $4"
  [ "$(grep -cF "$5" "$work/out.txt")" -eq 1 ] || problem="$problem; \"$5\" not once on standard output"
  [ "$(grep -cF "$6" "$work/err.txt")" -eq 1 ] || problem="$problem; \"$6\" not once on standard error"
  grep -q "playing in the terminal" "$work/err.txt" || problem="$problem; no word of the terminal"
  if [ -n "$problem" ]; then
    echo "e2e_no_display: FAIL: $1: $problem" >&2
    sed 's/^/  stdout: /' "$work/out.txt" >&2
    sed 's/^/  stderr: /' "$work/err.txt" >&2
    failed=1
  fi
}

check "X11 asked, no usable display" "SDL_VIDEODRIVER=x11 DISPLAY=:none" "100" 3 \
  "Run old setup (O/N) ?" "the keys ran out while the game was waiting for one"
check "no display named" "" "7" 3 \
  "Found a gus..." "neither DISPLAY nor WAYLAND_DISPLAY leads to one"
check "no display, no card" "SDL_VIDEODRIVER=x11 DISPLAY=:none" "--no-gus 9" 3 \
  "Sorry no gus..." "x11 not available"
check "no display, phones as buzzers" "SDL_VIDEODRIVER=x11 DISPLAY=:none" "--buzzers-bind 127.0.0.1 --buzzers-port 0 5" 3 \
  "Phones as buzzers: open http://127.0.0.1:" "x11 not available"
check "no display, no pictures" "SDL_VIDEODRIVER=x11 DISPLAY=:none" "--data $work/empty 100" 1 \
  "Found a gus..." "cannot use terrain.nik: cannot be opened"

[ "$failed" -eq 0 ] || exit 1
echo "e2e_no_display: passed"
