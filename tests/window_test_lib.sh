# What the window's end-to-end scripts share (sourced, after they set
# `test_name`): a failure that shows what the game wrote, a work folder, an
# X server started for them and stopped with the game they run, and a wait
# bounded in time.

# fail MESSAGE: the test fails, with the game's standard error and output
# (err.txt, out.txt in the work folder) when it wrote them.
fail() {
  echo "$test_name: FAIL: $*" >&2
  [ -n "${work:-}" ] && [ -f "$work/err.txt" ] && sed 's/^/  stderr: /' "$work/err.txt" >&2
  [ -n "${work:-}" ] && [ -f "$work/out.txt" ] && sed 's/^/  stdout: /' "$work/out.txt" >&2
  exit 1
}

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# absolute_path FILE: FILE by its absolute path, refused when missing.
absolute_path() {
  [ -e "$1" ] || fail "$1 is missing"
  echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

# need_tools TOOL...: each on the PATH, else the script fails saying which.
need_tools() {
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh installs it)"
  done
}

# start_xvfb WIDTHxHEIGHT: an X server on a free display number, chosen by
# the server itself; DISPLAY names it.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1"x24 -nolisten tcp 3>"$work/display" >/dev/null 2>"$work/xvfb.log" &
  xvfb_pid=$!
  tries=0
  while [ ! -s "$work/display" ]; do
    tries=$((tries + 1))
    [ $tries -gt 100 ] && fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
  done
  DISPLAY=:$(cat "$work/display")
  export DISPLAY
}

# wait_for COMMAND TENTHS: runs COMMAND until it succeeds, for up to TENTHS
# tenths of a second, failing early when the game has ended.
wait_for() {
  n=0
  until eval "$1"; do
    n=$((n + 1))
    [ $n -gt "$2" ] && fail "timed out waiting for: $1"
    kill -0 "$game_pid" 2>/dev/null || fail "martelo ended early, waiting for: $1"
    sleep 0.1
  done
}
