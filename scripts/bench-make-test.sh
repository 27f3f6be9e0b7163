#!/bin/sh
# `make test` from a fresh clone of this repository, each of its stages
# timed (scripts/timed-shell.sh): wall time and processor time per recipe
# line, as a table for docs/performance.md. The packages must be installed
# already (their install is not timed); the clone is thrown away at the end.
# Without --ccache no compiler cache is used, as on a new machine.
#
# Usage: scripts/bench-make-test.sh [--cores LIST] [--jobs N] [--ccache DIR] [TARGET]
#   --cores LIST  run on these processors only (taskset), e.g. 0,1
#   --jobs N      parallel jobs (default: the number of those processors)
#   --ccache DIR  compile through ccache with its cache in DIR (kept)
#   TARGET        the make target (default test)
set -eu

cores=""
jobs=""
cache=""
target="test"
while [ $# -gt 0 ]; do
  case $1 in
    --cores) cores=$2 && shift ;;
    --jobs) jobs=$2 && shift ;;
    --ccache) cache=$2 && shift ;;
    -*) echo "usage: $0 [--cores LIST] [--jobs N] [--ccache DIR] [TARGET]" >&2 && exit 2 ;;
    *) target=$1 ;;
  esac
  shift
done
root=$(cd "$(dirname "$0")/.." && pwd)
pin=""
[ -z "$cores" ] || pin="taskset -c $cores"
[ -n "$jobs" ] || jobs=$($pin nproc)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

git clone -q "$root" "$work/clone"
if [ -n "$cache" ]; then
  mkdir -p "$cache"
  export CCACHE_DIR
  CCACHE_DIR=$(cd "$cache" && pwd)
else
  export CCACHE_DISABLE=1
fi
times=$work/times
: >"$times"
load_before=$(cut -d' ' -f1 /proc/loadavg)
started=$(date +%s)
status=0
(cd "$work/clone" && $pin make --no-print-directory "$target" JOBS="$jobs" SHELL="$work/clone/scripts/timed-shell.sh" \
  MARTELO_STAGE_TIMES="$times" >"$work/log" 2>&1) || status=$?
total=$(($(date +%s) - started))

echo "make $target, fresh clone, $jobs jobs${cores:+ on processors $cores}, ccache ${cache:+on}${cache:-off};" \
  "load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after"
echo
echo "| Stage | Wall | Processor |"
echo "|---|---|---|"
awk -F'\t' '$1 >= 1 {
  line = $4
  if (length(line) > 70) line = substr(line, 1, 67) "..."
  gsub(/\|/, "\\|", line)
  printf "| `%s`%s | %d:%02d | %d:%02d |\n", line, ($3 != 0 ? " (failed)" : ""), $1 / 60, $1 % 60, $2 / 60, $2 % 60
}' "$times"
printf '| all | %d:%02d | |\n' $((total / 60)) $((total % 60))
if [ "$status" -ne 0 ]; then
  echo
  echo "make $target failed (status $status):"
  tail -n 30 "$work/log"
  exit "$status"
fi
