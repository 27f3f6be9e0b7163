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
