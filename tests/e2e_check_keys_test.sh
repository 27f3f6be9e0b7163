#!/bin/sh
# End to end: martelo --check-keys in a real X server (Xvfb). Three keys held
# through the X server light three keys (the window's title tells the count),
# letting one go leaves two, Esc leaves the check, and the most held at once
# is written on standard output.
#
# Usage: e2e_check_keys_test.sh MARTELO_BINARY
set -eu

binary=${1:?usage: e2e_check_keys_test.sh MARTELO_BINARY}
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${DISPLAY:-}" ] || [ "${E2E_CHECK_KEYS_IN_XVFB:-}" != 1 ]; then
  E2E_CHECK_KEYS_IN_XVFB=1 exec "$here/sdl/in_xvfb.sh" "$0" "$@"
fi
fail() {
  echo "e2e_check_keys: FAIL: $*" >&2
  [ -f "$work/out.txt" ] && sed 's/^/  stdout: /' "$work/out.txt" >&2
  [ -f "$work/err.txt" ] && sed 's/^/  stderr: /' "$work/err.txt" >&2
  exit 1
}
command -v xdotool >/dev/null 2>&1 || fail "xdotool is missing (scripts/install-deps.sh installs it)"
work=$(mktemp -d)
game_pid=""
trap '[ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null; rm -rf "$work"' EXIT

"$binary" --check-keys --no-gus >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
# The count is in the title from the first picture on.
window=$(timeout 20 xdotool search --sync --name '^Martelo: ' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"
title_is() {
  n=0
  until [ "$(xdotool getwindowname "$window")" = "$1" ]; do
    n=$((n + 1))
    [ $n -gt 100 ] && fail "the title is \"$(xdotool getwindowname "$window")\", not \"$1\""
    sleep 0.05
  done
}
title_is "Martelo: 0 held, most 0"
xdotool keydown --window "$window" a
xdotool keydown --window "$window" s
xdotool keydown --window "$window" d
title_is "Martelo: 3 held, most 3"
xdotool keyup --window "$window" s
title_is "Martelo: 2 held, most 3"
xdotool keyup --window "$window" a d
title_is "Martelo: 0 held, most 3"
# The check leaves on the key going down: its window is gone before the key
# comes up.
xdotool keydown --window "$window" Escape
n=0
while kill -0 "$game_pid" 2>/dev/null; do
  n=$((n + 1))
  [ $n -gt 100 ] && fail "Esc did not leave the check"
  sleep 0.05
done
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "exit status $status"
grep -qx "Most keys held at once: 3 (A, S, D)" "$work/out.txt" || fail "no summary of the three keys"
echo "e2e_check_keys: passed"
