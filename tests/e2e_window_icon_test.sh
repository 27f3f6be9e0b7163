#!/bin/sh
# The window carries the program's icon: the real martelo binary opens its
# window in an X server (Xvfb), and the icon the window manager is given
# (_NET_WM_ICON, read back with xprop) is, pixel for pixel, the 64 x 64
# picture of the icon theme the package installs.
#
# Usage: e2e_window_icon_test.sh MARTELO_BINARY ICON_PNG
set -eu

binary=${1:?usage: e2e_window_icon_test.sh MARTELO_BINARY ICON_PNG}
icon=${2:?usage: e2e_window_icon_test.sh MARTELO_BINARY ICON_PNG}
test_name=e2e_window_icon
. "$(dirname "$0")/window_test_lib.sh"
[ -x "$binary" ] || fail "$binary is not an executable"
need_tools Xvfb xdotool xprop convert od
binary=$(absolute_path "$binary")
icon=$(absolute_path "$icon")

start_xvfb 800x600

cd "$work"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$binary" >"$work/out.txt" 2>"$work/err.txt" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Martelo$' | head -n 1) || true
[ -n "$window" ] || fail "the window did not appear"

# xprop gives width, height, then one ARGB number a pixel.
xprop -id "$window" -notype -f _NET_WM_ICON 32c ' $0+\n' _NET_WM_ICON |
  sed 's/^_NET_WM_ICON *//; s/, */\n/g' | sed '/^$/d' >"$work/window.txt"
[ "$(sed -n 1,2p "$work/window.txt" | tr '\n' ' ')" = "64 64 " ] ||
  fail "the window's icon is not 64 x 64: $(head -c 200 "$work/window.txt")"

# The installed picture in the same form.
{
  echo 64
  echo 64
  convert "$icon" -depth 8 rgba:- | od -An -v -tu1 -w4 |
    awk '{ printf "%.0f\n", $4 * 16777216 + $1 * 65536 + $2 * 256 + $3 }'
} >"$work/theme.txt"
[ "$(wc -l <"$work/theme.txt")" -eq $((2 + 64 * 64)) ] || fail "cannot read $icon"
cmp -s "$work/window.txt" "$work/theme.txt" ||
  fail "the window's icon differs from $icon ($(diff "$work/window.txt" "$work/theme.txt" | grep -c '^<') pixels)"
echo "e2e_window_icon: the window's icon is the theme's 64 x 64 picture"
