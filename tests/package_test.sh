#!/bin/sh
# The Debian package from start to end: CPack builds it from the build
# directory, lintian finds nothing to say, then it is installed and played.
# As root, with no martelo package already on the machine, dpkg installs it
# (its dependencies must be there) and purges it at the end; otherwise it is
# unpacked into a temporary root, which also shows that the program finds
# its data wherever the tree is put; MARTELO_PACKAGE_TEST_UNPACK=1 asks for
# that even as root. The installed program plays a scripted
# race from a directory far from the sources, its manual page renders
# without a warning, its desktop entry (with its party action), its icons
# and its AppStream entry are valid.
#
# Usage: package_test.sh BUILD_DIR PACKAGE...
# (the packages the Depends line must name: the program's runtime libraries)
set -eu

build=${1:?usage: package_test.sh BUILD_DIR PACKAGE...}
shift
build=$(cd "$build" && pwd)
fail() {
  echo "package: FAIL: $*" >&2
  exit 1
}
for tool in cpack lintian dpkg-deb man desktop-file-validate appstreamcli identify timeout flock; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (scripts/install-deps.sh installs it)"
done

work=$(mktemp -d)
installed_by_us=""
cleanup() {
  if [ -n "$installed_by_us" ]; then
    dpkg --purge martelo >"$work/purge.log" 2>&1 || sed 's/^/  dpkg --purge: /' "$work/purge.log" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

# --- Build --------------------------------------------------------------
(cd "$build" && timeout 120 cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(cat "$work/cpack.log")"
deb=$(ls "$work"/out/martelo_*.deb 2>/dev/null | head -n 1)
[ -f "$deb" ] || fail "cpack made no martelo_*.deb: $(cat "$work/cpack.log")"
echo "package: $(basename "$deb"), $(wc -c <"$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = games ] || fail "section is '$(field Section)', not games"
depends=$(field Depends)
echo "package: Depends: $depends"
for lib in libc6 "$@"; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done

# --- Lintian: no error, no warning (the package's overrides apply) ------
timeout 120 lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'running with root privileges' "$work/lintian.log")"
grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/package: lintian: /' || true

# --- Install ------------------------------------------------------------
# The files are checked in the package's own tree (a machine may keep dpkg
# from installing manual pages); the program plays where it was installed.
# dpkg installs only as root and only when no martelo package is there
# already (one the machine's owner installed is left alone); one test at a
# time holds the lock, and dpkg's own lock is waited for while apt runs.
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
root=$tree
use_dpkg=""
if [ "$(id -u)" -eq 0 ] && [ "${MARTELO_PACKAGE_TEST_UNPACK:-0}" = 0 ]; then
  # The lock is dpkg's database directory itself, held through an open
  # descriptor: root's own, nothing to leave behind.
  exec 9</var/lib/dpkg
  flock -w 300 9 || fail "another package test held the lock for 5 minutes"
  dpkg-query -W martelo >/dev/null 2>&1 || use_dpkg=yes
fi
if [ -n "$use_dpkg" ]; then
  tries=0
  until dpkg -i "$deb" >"$work/dpkg.log" 2>&1; do
    if ! grep -q 'lock' "$work/dpkg.log"; then
      installed_by_us=yes
      fail "dpkg -i failed: $(cat "$work/dpkg.log")"
    fi
    tries=$((tries + 1))
    [ $tries -gt 60 ] && fail "dpkg stayed locked for a minute: $(cat "$work/dpkg.log")"
    sleep 1
  done
  installed_by_us=yes
  dpkg-query -W -f='${Status}' martelo | grep -q 'install ok installed' || fail "dpkg did not install martelo"
  root=""
  echo "package: installed with dpkg"
else
  echo "package: unpacked into a temporary root"
fi
game=$root/usr/games/martelo
[ -x "$game" ] || fail "$game is not there"
for f in terrain.nik terrain.pal 1.nik 2.nik 3.nik 4.nik win.nik loose.nik PRESENT.PCX \
  AH.wav HAN.wav premier.wav BEUARG.wav; do
  [ -s "$root/usr/share/martelo/$f" ] || fail "data file $root/usr/share/martelo/$f is missing"
done

# --- Play: a two-player race of 3 hits, from a directory with no data -----
far=$work/far/away
mkdir -p "$far"
cat >"$far/race.txt" <<'EOF'
0 n
0 2
0 <Enter>
0 a
0 l
0 n
1000 <Space>
2000 a
2100 l
2500 a
3000 a
3100 l
4200 l
EOF
status=0
(cd "$far" && env -u ULTRASND timeout 30 "$game" --keys race.txt --screenshot race.png 3) \
  >"$work/out.txt" 2>"$work/err.txt" || status=$?
[ "$status" -eq 0 ] || fail "the installed martelo ended with status $status: $(cat "$work/err.txt")"
grep -q 'Found a gus' "$work/out.txt" || fail "the sounds were not loaded: $(cat "$work/out.txt")"
grep -q 'No 1/2 *time:2 ' "$work/out.txt" || fail "no winner in 2 s: $(cat "$work/out.txt")"
[ "$(identify -format '%wx%h' "$far/race.png")" = 320x200 ] || fail "no 320x200 screenshot of the race"
"$game" --version | grep -qx "martelo $(field Version)" || fail "--version does not say $(field Version)"
echo "package: the installed martelo played a race from $far"

# --- The manual page: renders, with no warning from groff -------------------
page=$tree/usr/share/man/man6/martelo.6.gz
[ -f "$page" ] || fail "no manual page martelo.6.gz"
MANWIDTH=80 man --warnings -l "$page" >"$work/man.txt" 2>"$work/man.err" || fail "man -l failed: $(cat "$work/man.err")"
[ ! -s "$work/man.err" ] || fail "man -l warns: $(cat "$work/man.err")"
for section in SYNOPSIS OPTIONS 'KEY SCRIPTS' 'EXIT STATUS' ENVIRONMENT FILES; do
  grep -q "^$section" "$work/man.txt" || fail "the manual page has no $section section"
done
for word in --keys --data ULTRASND XDG_DATA_HOME setup.mrt /usr/share/martelo; do
  grep -q -- "$word" "$work/man.txt" || fail "the manual page does not mention $word"
done

# --- The desktop entry and its icons -------------------------------------------
desktop=$tree/usr/share/applications/martelo.desktop
desktop-file-validate "$desktop" >"$work/desktop.log" 2>&1 || fail "desktop-file-validate: $(cat "$work/desktop.log")"
grep -qx 'Icon=martelo' "$desktop" || fail "the desktop entry names another icon"
grep -q '^Categories=.*Game;' "$desktop" || fail "the desktop entry is not in the Game category"
grep -qx 'Actions=party;' "$desktop" || fail "the desktop entry has no party action"
sed -n '/^\[Desktop Action party\]/,$p' "$desktop" | grep -qx 'Exec=martelo --party --buzzers' ||
  fail "the party action does not start martelo --party --buzzers"
for size in 16 22 24 32 48 64 128 256; do
  icon=$tree/usr/share/icons/hicolor/${size}x${size}/apps/martelo.png
  [ "$(identify -format '%wx%h %[channels]' "$icon")" = "${size}x${size} srgba" ] ||
    fail "$icon is not a ${size}x${size} picture with transparency"
done

# --- The software centres' entry (AppStream) -------------------------------
# Checked offline: its screenshots are addresses on the project's site.
metainfo=$(ls "$tree"/usr/share/metainfo/*.metainfo.xml 2>/dev/null | head -n 1)
[ -f "$metainfo" ] || fail "no AppStream entry in /usr/share/metainfo"
id=$(basename "$metainfo" .metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
grep -q "<id>$id</id>" "$metainfo" || fail "the AppStream entry's id is not $id, its file's name"
grep -q '<launchable type="desktop-id">martelo.desktop</launchable>' "$metainfo" ||
  fail "the AppStream entry does not launch martelo.desktop"
grep -q "<release version=\"$(field Version)\"" "$metainfo" || fail "the AppStream entry has no release $(field Version)"
[ "$(grep -c '<screenshot[ >]' "$metainfo")" -ge 1 ] || fail "the AppStream entry has no screenshot"
echo "package: AppStream entry $id valid"

# --- Remove ---------------------------------------------------------------
if [ -n "$installed_by_us" ]; then
  dpkg --purge martelo >"$work/purge.log" 2>&1 || fail "dpkg --purge failed: $(cat "$work/purge.log")"
  installed_by_us=""
  for gone in /usr/games/martelo /usr/share/martelo /usr/share/applications/martelo.desktop \
    /usr/share/man/man6/martelo.6.gz /usr/share/doc/martelo "/usr/share/metainfo/$id.metainfo.xml"; do
    [ ! -e "$gone" ] || fail "$gone is still there after dpkg --purge"
  done
  echo "package: purged"
fi
echo "package: PASS"
