#!/bin/sh
# Installs the Debian packages a purpose needs, when they are missing. Runs
# apt-get as root, or through sudo.
#
# Usage: scripts/install-deps.sh [--list | --names] [PURPOSE...]
#   run      build and play the game (make run, make party)
#   build    every target of the native build: the game, its tests and
#            benchmarks, the manual page (make build); ccache
#   test     what the tests run: an X server, a browser, node's packages,
#            clang (the sanitizer build)
#   bench    what the measuring scripts run besides the benchmarks
#   web      the browser page (make web)
#   fuzz     clang and libFuzzer (make fuzz)
#   package  the Debian package and its checks (make package)
#   format   clang-format (make format)
#   all      every one of these (make test); the default
# --list prints the missing packages of those purposes and installs nothing;
# --names prints all their packages, installed or not.
set -eu

run="build-essential cmake pkg-config libsdl2-dev libpng-dev libcairo2-dev libfontconfig-dev fonts-dejavu-core console-data
libboost-dev libqrencode-dev nlohmann-json3-dev"
build="$run libgtest-dev libgmock-dev libbenchmark-dev libzbar-dev libvterm-dev help2man ccache"
test="xvfb xdotool imagemagick x11-utils chromium nodejs"
bench="xvfb xdotool imagemagick"
web="emscripten nodejs chromium"
fuzz="clang libclang-rt-dev"
package="help2man dpkg-dev lintian desktop-file-utils appstream man-db imagemagick"
format="clang-format"

list_only=""
case ${1:-} in
  --list | --names)
    list_only=$1
    shift
    ;;
esac
[ $# -gt 0 ] || set -- all
packages=""
npm=""
for purpose in "$@"; do
  case $purpose in
    run) packages="$packages $run" ;;
    build) packages="$packages $build" ;;
    test) packages="$packages $build $test $fuzz $package" npm=yes ;;
    bench) packages="$packages $build $bench" ;;
    web) packages="$packages $run $web" npm=yes ;;
    fuzz) packages="$packages $run $fuzz" ;;
    package) packages="$packages $build $package" ;;
    format) packages="$packages $format" ;;
    all) packages="$packages $build $test $bench $web $fuzz $package $format" npm=yes ;;
    *)
      echo "install-deps: unknown purpose '$purpose' (run, build, test, bench, web, fuzz, package, format, all)" >&2
      exit 2
      ;;
  esac
done

# The package lists are split into words on purpose.
# shellcheck disable=SC2086
if [ "$list_only" = --names ]; then
  printf '%s\n' $packages | sort -u
  exit 0
fi

missing=""
# shellcheck disable=SC2086
for p in $(printf '%s\n' $packages | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
# npm may come with another build of Node.js than Debian's: only asked for when missing.
if [ -n "$npm" ] && ! command -v npm >/dev/null 2>&1; then
  missing="$missing npm"
fi

# shellcheck disable=SC2086
if [ -n "$list_only" ]; then
  printf '%s\n' $missing
  exit 0
fi

# The npm packages of the browser tests, as package-lock.json pins them.
npm_packages() {
  [ -n "$npm" ] || return 0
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
