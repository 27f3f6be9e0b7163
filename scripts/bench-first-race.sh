#!/bin/sh
# A new host's wait, from `git clone` to the game's first question on the
# screen, in three parts measured apart:
#   1. the packages `make run` installs on a machine that has none of them:
#      listed with their dependencies (apt-cache, nothing installed) and
#      counted, and with --download fetched (apt-get's download-only mode,
#      into a cache of its own) and timed; unpacking them is not timed;
#   2. the build from a fresh clone of this repository: `make game`, which
#      `make run` runs before playing, with no compiler cache (a new host has
#      none) unless --ccache is given;
#   3. the program's start-up to its first question, headless.
# The clone and the build are thrown away at the end.
#
# Usage: scripts/bench-first-race.sh [--cores LIST] [--jobs N] [--ccache] [--download] [--target T]
#   --cores LIST  run the build on these processors only (taskset), e.g. 0,1
#   --jobs N      compile jobs (default: the number of those processors)
#   --target T    the make target timed (default game; build for every target)
set -eu

cores=""
jobs=""
ccache=""
download=""
target=game
while [ $# -gt 0 ]; do
  case $1 in
    --cores) cores=$2 && shift ;;
    --jobs) jobs=$2 && shift ;;
    --ccache) ccache=yes ;;
    --download) download=yes ;;
    --target) target=$2 && shift ;;
    *) echo "usage: $0 [--cores LIST] [--jobs N] [--ccache] [--download] [--target T]" >&2 && exit 2 ;;
  esac
  shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
pin=""
if [ -n "$cores" ]; then
  pin="taskset -c $cores"
  [ -n "$jobs" ] || jobs=$($pin nproc)
fi
[ -n "$jobs" ] || jobs=$(nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- 1. The packages ---------------------------------------------------------
# apt-get's resolver, run as on a machine with no package at all (an empty
# status file), gives the whole closure; a minimal Debian already has the
# packages of priority required and important, so the rest is what a new
# host downloads.
closure() {
  : >"$work/empty-status"
  apt-get -s install --no-install-recommends -o Dir::State::status="$work/empty-status" "$@" 2>/dev/null |
    sed -n 's/^Inst \([^ ]*\) .*/\1/p' | sort -u >"$work/closure"
  # shellcheck disable=SC2046
  apt-cache show --no-all-versions $(cat "$work/closure") 2>/dev/null |
    awk '/^Package:/ { p = $2 } /^Priority:/ && $2 != "required" && $2 != "important" { print p }' |
    sort -u >"$work/fetch"
}
size_mb() {
  # shellcheck disable=SC2046
  apt-cache show --no-all-versions $(cat "$work/fetch") 2>/dev/null |
    awk -v f="$1" '$1 == f ":" { s += $2 } END { printf "%.0f", s / (f == "Size" ? 1048576 : 1024) }'
}
for purpose in run all; do
  # shellcheck disable=SC2046
  closure $("$root/scripts/install-deps.sh" --names "$purpose")
  echo "packages for '$purpose': $(wc -l <"$work/fetch") to fetch on a minimal Debian," \
    "$(size_mb Size) MB to download, $(size_mb Installed-Size) MB installed"
  [ "$purpose" = run ] && cp "$work/fetch" "$work/run-packages"
done
if [ -n "$download" ]; then
  mkdir -p "$work/archives/partial"
  started=$(date +%s.%N)
  # shellcheck disable=SC2046
  apt-get install --reinstall --download-only -y -qq --no-install-recommends \
    -o Dir::Cache::archives="$work/archives" $(cat "$work/run-packages") >"$work/apt.log" 2>&1 ||
    { echo "apt-get download failed: $(tail -n 3 "$work/apt.log")" >&2; exit 1; }
  took=$(echo "$(date +%s.%N) - $started" | bc)
  echo "download of the 'run' packages: $(du -sm "$work/archives" | cut -f1) MB in ${took%.*} s"
fi

# --- 2. The build from a fresh clone ----------------------------------------
git clone -q "$root" "$work/clone"
cd "$work/clone"
if [ -n "$ccache" ]; then
  export CCACHE_DIR="$work/ccache"
  flags="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
else
  export CCACHE_DISABLE=1
  flags=""
fi
# shellcheck disable=SC2086
/usr/bin/time -o "$work/time" -f '%e %U %S' $pin make --no-print-directory "$target" JOBS="$jobs" \
  CMAKE_FLAGS="$flags" >"$work/build.log" 2>&1 || { tail -n 20 "$work/build.log" >&2; exit 1; }
read -r wall user sys <"$work/time"
echo "make $target from a fresh clone, $jobs jobs${cores:+ on processors $cores}:" \
  "${wall} s wall, $(echo "$user + $sys" | bc) s of processor time (load average $(cut -d' ' -f1 /proc/loadavg))"

# --- 3. To the first question -------------------------------------------------
# With its input closed the program asks its first question and stops there.
cd "$work"
best=""
for _ in 1 2 3 4 5; do
  /usr/bin/time -o "$work/time" -f '%e' "$work/clone/build/martelo" --headless </dev/null >"$work/out" 2>&1 || true
  grep -q 'Run old setup' "$work/out" || { echo "no first question: $(cat "$work/out")" >&2; exit 1; }
  # GNU time puts a line about the exit status above its figure.
  t=$(tail -n 1 "$work/time")
  best=$(echo "$t $best" | awk '{ print ($2 == "" || $1 < $2) ? $1 : $2 }')
done
echo "start-up to the first question, headless: ${best} s (best of 5)"
