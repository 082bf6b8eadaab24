#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks the tree, then runs the installed game from
# another folder: it must read the installed scenes (a scene that exists only there loads), not
# the source tree it was built from.
#     install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
elsewhere="$(mktemp -d)"
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" > /dev/null

for path in bin/stavroska share/stavroska/scenes/Main.json share/stavroska/scenes/main/booth.json \
            share/stavroska/assets/audio share/applications/stavroska.desktop \
            share/icons/hicolor/256x256/apps/stavroska.png; do
  [ -e "$prefix/$path" ] || fail "$path is not installed"
done
[ -x "$prefix/bin/stavroska" ] || fail "bin/stavroska is not executable"
grep -qx 'StartupWMClass=stavroska' "$prefix/share/applications/stavroska.desktop" \
  || fail "the desktop entry's StartupWMClass is not the window's class"
grep -qx 'Exec=stavroska' "$prefix/share/applications/stavroska.desktop" || fail "Exec is wrong"
file "$prefix/share/icons/hicolor/256x256/apps/stavroska.png" | grep -q 'PNG image data, 256 x 256' \
  || fail "the icon is not a 256 x 256 PNG"

cd "$elsewhere"
version="$("$prefix/bin/stavroska" --version)"
[[ "$version" =~ ^stavroska\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$version\""

# A scene only the installed tree has.
mkdir -p "$prefix/share/stavroska/scenes/test"
echo '{ "scene": "InstalledOnly", "objects": [ { "name": "Here" } ] }' \
  > "$prefix/share/stavroska/scenes/test/InstalledOnly.json"
"$prefix/bin/stavroska" --headless --scene test/InstalledOnly --frames 2 --data-dir "$elsewhere/d" \
  || fail "the installed game does not read its installed scenes"
"$prefix/bin/stavroska" --headless --fail-on-error --scene test/ScenarioProbe --frames 30 \
  --data-dir "$elsewhere/d" > /dev/null || fail "the installed game does not run its own scenes"
echo "install test: passed"
