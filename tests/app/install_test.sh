#!/usr/bin/env bash
# Installs the built game into a folder of its own and checks what a desktop finds there: the
# executable reading its data beside it, the launcher entry, the software-centre description, the
# icons and the manual page; then that a binary moved away from its data says so clearly.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
for f in bin/mechshift share/mechshift/data/levels.json \
         share/applications/net.mechshift.Mechshift.desktop \
         share/metainfo/net.mechshift.Mechshift.metainfo.xml \
         share/icons/hicolor/64x64/apps/net.mechshift.Mechshift.png \
         share/icons/hicolor/128x128/apps/net.mechshift.Mechshift.png \
         share/icons/hicolor/256x256/apps/net.mechshift.Mechshift.png \
         share/icons/hicolor/scalable/apps/net.mechshift.Mechshift.svg \
         share/man/man6/mechshift.6; do
  [ -f "$prefix/$f" ] || fail "missing $f"
done
desktop="$prefix/share/applications/net.mechshift.Mechshift.desktop"
grep -qx 'Icon=net.mechshift.Mechshift' "$desktop" || fail "the desktop file names no icon"
grep -qx 'StartupWMClass=net.mechshift.Mechshift' "$desktop" || fail "the desktop file has no StartupWMClass"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/net.mechshift.Mechshift.metainfo.xml" >/dev/null ||
    appstreamcli validate --no-net "$prefix/share/metainfo/net.mechshift.Mechshift.metainfo.xml"
fi
if command -v man >/dev/null; then
  man -l "$prefix/share/man/man6/mechshift.6" 2>&1 | grep -q "EXIT STATUS" || fail "the manual page does not render"
fi

# The installed game plays from its own data, wherever the source tree is.
(cd / && env -u MECHSHIFT_DATA "$prefix/bin/mechshift" --headless --seed 1 --until 2 \
   --data-dir "$prefix/profile" >/dev/null) || fail "the installed game did not run"

# Moved away from its data (and nothing installed under the default prefix): a clear error.
mkdir -p "$prefix/moved/bin"
cp "$prefix/bin/mechshift" "$prefix/moved/bin/"
if [ ! -e /usr/local/share/mechshift/data/levels.json ]; then
  set +e
  out="$(cd / && env -u MECHSHIFT_DATA "$prefix/moved/bin/mechshift" --headless --until 1 --data-dir "$prefix/p2" 2>&1)"
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "a moved binary exited $status"
  echo "$out" | grep -q "data files are missing: looked in $prefix/moved/share/mechshift/data" ||
    fail "a moved binary did not say where it looked: $out"
fi
echo "install test: passed"
