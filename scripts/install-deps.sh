#!/bin/sh
# Installs the Debian packages the build, the game and the tests need, when
# they are missing. Runs apt-get as root, or through sudo.
set -eu

packages="build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev libpng-dev libcairo2-dev
fonts-dejavu-core libsdl2-dev clang libclang-rt-dev clang-format console-data xvfb xdotool imagemagick
help2man dpkg-dev lintian desktop-file-utils man-db x11-utils
libboost-dev libqrencode-dev nlohmann-json3-dev libzbar-dev chromium nodejs emscripten"

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# npm may come with another build of Node.js than Debian's: only asked for when missing.
command -v npm >/dev/null 2>&1 || missing="$missing npm"

# The npm packages of the browser tests, as package-lock.json pins them.
npm_packages() {
  root=$(cd "$(dirname "$0")/.." && pwd)
  if [ ! -d "$root/node_modules" ] || [ "$root/package-lock.json" -nt "$root/node_modules" ]; then
    (cd "$root" && npm ci --no-audit --no-fund --loglevel=error && touch node_modules)
  fi
}

if [ -z "$missing" ]; then
  npm_packages
  exit 0
fi

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  as_root=""
elif command -v sudo >/dev/null 2>&1; then
  as_root="sudo"
else
  echo "These packages are missing and neither root nor sudo is available:$missing" >&2
  exit 1
fi
$as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
npm_packages
