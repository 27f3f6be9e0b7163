#!/bin/sh
# Plays scripted races headless and saves the picture of each as it ends:
# docs/screenshots/race-N.png for 1, 4, 8 and 20 players, and the title. Some runners have
# finished (winner, later finishers), the others are stopped mid-stride by Esc.
# Then the chart of a six-player race that everyone finishes, two of them
# within a few milliseconds (docs/screenshots/party-chart.png, by --chart).
# Usage: scripts/gallery.sh [BUILD_DIR]
set -eu
build=${1:-build}
out=docs/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keys="abcdefghijklmnopqrst"

for players in 1 4 8 20; do
  script="$work/keys-$players.txt"
  {
    echo "0 n"
    echo "$players" | sed 's/./0 &\n/g' | sed '/^$/d'
    echo "0 <Enter>"
    i=0
    while [ $i -lt "$players" ]; do
      echo "0 $(echo "$keys" | cut -c$((i + 1)))"
      i=$((i + 1))
    done
    echo "0 n"
    echo "1000 <Space>"
    # Runner i makes 30 - 2i hits (at least 7): the first ones finish.
    t=2000
    hit=0
    while [ $hit -lt 30 ]; do
      i=0
      while [ $i -lt "$players" ]; do
        target=$((30 - 2 * i))
        [ $target -lt 7 ] && target=$((7 + i % 9))
        if [ $hit -lt $target ]; then
          echo "$t $(echo "$keys" | cut -c$((i + 1)))"
        fi
        i=$((i + 1))
      done
      t=$((t + 150))
      hit=$((hit + 1))
    done
    echo "$t <Esc>"
  } > "$script"
  (cd "$work" && "$OLDPWD/$build/martelo" --no-gus --keys "$script" --screenshot "$OLDPWD/$out/race-$players.png" 30 > /dev/null)
done
# The title, as it waits for its key (the script ends there, status 3).
printf '0 n\n0 1\n0 <Enter>\n0 a\n0 n\n' > "$work/keys-title.txt"
(cd "$work" && "$OLDPWD/$build/martelo" --no-gus --keys "$work/keys-title.txt" --screenshot "$OLDPWD/$out/title.png" > /dev/null 2>&1) || true
# Six players at paces of their own, a steady wobble on each hit.
{
  printf '0 n\n0 6\n0 <Enter>\n0 a\n0 s\n0 d\n0 j\n0 k\n0 l\n0 n\n1000 <Space>\n'
  awk 'BEGIN {
    split("a s d j k l", key, " "); split("118 126 131 131 142 160", pace, " ")
    split("260 180 230 224 300 240", start, " ")
    for (i = 1; i <= 6; i++) {
      t = 1000 + start[i]
      for (hit = 1; hit <= 30; hit++) { t += pace[i] + (i * 37 + hit * 53) % 41 - 20; print t, key[i] }
    }
  }' | sort -n -s -k1,1
} > "$work/keys-chart.txt"
(cd "$work" && "$OLDPWD/$build/martelo" --no-gus --keys "$work/keys-chart.txt" --chart "$OLDPWD/$out/party-chart.png" 30 \
   | sed -n '/^Photo finish/,$p')
echo "saved: $(ls "$out"/*.png | tr "\n" " ")"
