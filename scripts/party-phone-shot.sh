#!/bin/sh
# Saves docs/screenshots/party-phone-after-race.png: a phone (Debian's
# chromium, 390 x 700, touch) that joined a --party as "Ёжик" and won its
# race, showing its place, time and standing. It runs the phones' party
# test, which plays that evening against the real program.
# Usage: scripts/party-phone-shot.sh [BUILD_DIR]
set -eu
build=$(cd "${1:-build}" && pwd)
shot=$(pwd)/docs/screenshots/party-phone-after-race.png
cd "$(dirname "$0")/../tests"
MARTELO_PHONE_SHOT="$shot" node e2e_party_phones_test.mjs "$build/martelo"
echo "saved: $shot"
