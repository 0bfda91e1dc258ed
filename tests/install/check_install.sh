#!/bin/sh
# Installs the build into a scratch prefix and checks what a desktop will find there.
set -eu
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
app=io.github.ostrelle.Quillmere

cmake --install "$build" --prefix "$prefix" > /dev/null

fail() { echo "FAIL: $*"; exit 1; }
[ -x "$prefix/bin/quillmere" ] || fail "no executable"
desktop="$prefix/share/applications/$app.desktop"
metainfo="$prefix/share/metainfo/$app.metainfo.xml"
icon="$prefix/share/icons/hicolor/scalable/apps/$app.svg"
for f in "$desktop" "$metainfo" "$icon"; do [ -f "$f" ] || fail "missing $f"; done

desktop-file-validate "$desktop" || fail "desktop file"
appstreamcli validate --no-net --explain "$metainfo" || fail "metainfo"
grep -q "^Icon=$app\$" "$desktop" || fail "desktop file names another icon"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$metainfo" || fail "launchable"
grep -q '<svg' "$icon" || fail "icon is no SVG"
echo "install tree complete"
