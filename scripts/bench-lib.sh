# Helpers shared by the measuring scripts (sourced, not run).

# figure SOURCE NAME VALUE: appends one figure for scripts/bench.sh's table
# to $MARTELO_FIGURES, when it is set.
figure() {
  if [ -n "${MARTELO_FIGURES:-}" ]; then
    printf '%s\t%s\t%s\n' "$1" "$2" "$3" >>"$MARTELO_FIGURES"
  fi
}

# ensure_command COMMAND PACKAGE: true when COMMAND is there, after
# installing the Debian PACKAGE with apt-get (as root or through sudo) if it
# was missing; false when it cannot be had.
ensure_command() {
  command -v "$1" >/dev/null 2>&1 && return 0
  command -v apt-get >/dev/null 2>&1 || return 1
  if [ "$(id -u)" -eq 0 ]; then
    as_root=""
  elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo -n"
  else
    return 1
  fi
  echo "Installing $2 ..." >&2
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$2" >/dev/null 2>&1 ||
    { $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null 2>&1 &&
      $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$2" >/dev/null 2>&1; } ||
    return 1
  command -v "$1" >/dev/null 2>&1
}

# CPU time of every thread of a process, in nanoseconds (scheduler
# statistics: exact, where /proc's ticks count in hundredths of a second).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# idle_percent PID SECONDS: the share of one core that process PID used over
# the next SECONDS seconds.
idle_percent() {
  before=$(cpu_ns "$1")
  sleep "$2"
  after=$(cpu_ns "$1")
  awk -v b="$before" -v a="$after" -v s="$2" 'BEGIN { printf "%.2f", (a - b) / 1e9 / s * 100 }'
}
