#!/bin/sh
# A shell for make that times the recipe lines of the make it was given to
# (not those of the makes they start, which their own line's time counts):
#   make test SHELL=$PWD/scripts/timed-shell.sh MARTELO_STAGE_TIMES=FILE
# appends to FILE a line per recipe line: wall seconds, processor seconds
# (user and system, of every process the line ran), exit status, the line.
# Make calls its shell as SHELL -c LINE.
[ "$1" = -c ] && shift
line=$1
if [ "${MAKELEVEL:-0}" != 1 ] || [ -z "${MARTELO_STAGE_TIMES:-}" ]; then
  exec /bin/sh -c "$line"
fi
times=$(mktemp)
status=0
/usr/bin/time -o "$times" -f '%e %U %S' /bin/sh -c "$line" || status=$?
# GNU time writes a note above its figures when the command failed.
tail -n 1 "$times" | awk -v s="$status" -v l="$line" '{ gsub(/[\t\n]+/, " ", l); printf "%s\t%.1f\t%s\t%s\n", $1, $2 + $3, s, l }' \
  >>"$MARTELO_STAGE_TIMES"
rm -f "$times"
exit $status
