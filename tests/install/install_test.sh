#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the installed tree elsewhere, and runs the
# installed game from another directory without any environment variable: it must find its
# own data (not the source tree's) and its window layer, and CITYDRIVE_ASSETS must still
# override the data.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION [WINDOW_MODULE [SANITIZED]]
#   WINDOW_MODULE: where the window layer is installed under the prefix (empty: built without one)
#   SANITIZED: 1 in the sanitizer build, whose game binary does not draw here (the GL driver's
#   allocations fail its leak check at exit); the window layer is then only checked installed
set -euo pipefail
build="$1" source="$2" id="$3" version="$4" module="${5:-}" sanitized="${6:-0}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null
# The tree works wherever it is put, not only where it was installed.
mv "$work/first" "$work/prefix"
p="$work/prefix"

for f in bin/citydrive share/citydrive/scenes/MainMenu.json share/citydrive/templates share/citydrive/sounds/click.wav \
    "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/citydrive.6 \
    share/doc/citydrive/README.md; do
    [ -e "$p/$f" ] || fail "not installed: $f"
done
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$p/share/icons/hicolor/${size}x${size}/apps/$id.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
    # A PNG whose header says the size its folder says.
    read -r w h < <(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); assert d[:8]==b"\x89PNG\r\n\x1a\n"; print(*struct.unpack(">II", d[16:24]))' "$icon")
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

desktop-file-validate "$p/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml" >/dev/null || {
    appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$p/share/metainfo/$id.metainfo.xml" || fail "the metainfo's releases do not name $version"
grep -q "citydrive $version" "$p/share/man/man6/citydrive.6" || fail "the manual page is not for $version"

cd "$work"
unset CITYDRIVE_ASSETS
out="$("$p/bin/citydrive" --version)"
[ "$out" = "citydrive $version" ] || fail "--version printed: $out"

export HOME="$work/home" XDG_DATA_HOME="$work/home/data"
"$p/bin/citydrive" --headless --frames 30 >"$work/run.log" 2>&1 || { cat "$work/run.log"; fail "the installed game did not run"; }
[ -f "$XDG_DATA_HOME/citydrive/prefs.sqlite" ] || fail "no saved progress under \$XDG_DATA_HOME"

# The demo plays from the installed script.
"$p/bin/citydrive" --demo >"$work/demo.log" 2>&1 || { cat "$work/demo.log"; fail "the installed demo"; }
tail -n 1 "$work/demo.log" | grep -q "^Demo done: " || { cat "$work/demo.log"; fail "the installed demo did not finish"; }

# The installed game reads its installed data: a scene put only there is found...
cp "$source/tests/fixtures/render/scenes/Showcase.json" "$p/share/citydrive/scenes/"
"$p/bin/citydrive" --headless --scene Showcase --frames 2 >"$work/run.log" 2>&1 ||
    { cat "$work/run.log"; fail "the installed game does not read its installed data"; }
# ... and CITYDRIVE_ASSETS still wins over it.
mkdir -p "$work/other/scenes"
if CITYDRIVE_ASSETS="$work/other" "$p/bin/citydrive" --headless --scene Showcase --frames 2 >"$work/run.log" 2>&1; then
    fail "CITYDRIVE_ASSETS did not override the installed data"
fi
grep -q 'no scene named "Showcase"' "$work/run.log" || { cat "$work/run.log"; fail "unexpected failure"; }
CITYDRIVE_ASSETS="$source/tests/fixtures/render" "$p/bin/citydrive" --headless --scene Showcase --frames 2 >/dev/null ||
    fail "CITYDRIVE_ASSETS pointing at another data folder"

# The window layer is loaded from the installed tree when a window opens: a hidden window's
# screenshot (no display needed) is drawn by the installed game, and without the layer the
# game says which file is missing.
[ -z "$module" ] || [ -f "$p/$module" ] || fail "not installed: $module"
if [ -n "$module" ] && [ "$sanitized" != 1 ]; then
    "$p/bin/citydrive" --screenshot "$work/shot.png" --size 160x90 >"$work/run.log" 2>&1 ||
        { cat "$work/run.log"; fail "the installed game drew no screenshot"; }
    [ -s "$work/shot.png" ] || fail "the installed game's screenshot is empty"
    mv "$p/$module" "$work/module.so"
    set +e
    "$p/bin/citydrive" --screenshot "$work/shot.png" --size 160x90 >"$work/out.log" 2>"$work/err.log"
    status=$?
    set -e
    mv "$work/module.so" "$p/$module"
    [ "$status" = 2 ] || fail "without its window layer the game exited with $status"
    grep -q "the window layer $p/$module is missing" "$work/err.log" || { cat "$work/err.log"; fail "the missing window layer was not named"; }
fi

# Without its data the game says so in one line and exits with 2.
rm -rf "$p/share/citydrive"
set +e
CITYDRIVE_ASSETS= "$p/bin/citydrive" --headless --frames 1 >"$work/out.log" 2>"$work/err.log"
status=$?
set -e
[ "$status" = 2 ] || fail "without its data the game exited with $status"
[ "$(wc -l <"$work/err.log")" = 1 ] && grep -q "no game data" "$work/err.log" || { cat "$work/err.log"; fail "no single line about the missing data"; }
echo "installed game runs from $work (moved from where it was installed)"
