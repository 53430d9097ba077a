#!/usr/bin/env bash
# The Debian package: scripts/package builds it (lintian must find no error), it is unpacked into a
# scratch root, and the installed game, run from an unrelated folder, validates its own content
# and runs a scene script on it; moved elsewhere it still finds it.
# Usage: deb_test.sh SOURCE_DIR. Exit 77 (skipped) when Debian's packaging tools are missing.
set -u
src=$1
for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags lintian; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

deb=$("$src/scripts/package" --out "$work/out" 2>"$work/package.log" | tail -n1) ||
  { cat "$work/package.log"; fail "scripts/package failed (lintian errors are failures)"; }
[ -f "$deb" ] || fail "no package written"
grep '^[EW]: ' "$work/package.log"

root=$work/root
dpkg-deb -x "$deb" "$root" || fail "the package does not unpack"
for f in usr/games/tobira usr/share/tobira/content/scenes/TitleScene.json usr/share/tobira/content/index.json \
         usr/share/applications/tobira.desktop usr/share/icons/hicolor/512x512/apps/tobira.png \
         usr/share/metainfo/tobira.metainfo.xml usr/share/doc/tobira/copyright usr/share/man/man6/tobira.6.gz; do
  [ -e "$root/$f" ] || fail "the package lacks $f"
done
[ -e "$root/usr/share/tobira/content/tools" ] && fail "the package ships the content generator"

mkdir -p "$work/elsewhere"
cd "$work/elsewhere" || exit 1
game=$root/usr/games/tobira
"$game" --version | grep -q '^tobira [0-9]' || fail "no version"
out=$("$game" validate 2>&1) || fail "the installed content does not validate: $out"
out=$("$game" script "$src/tests/scenarios/game_flow.tscript" 2>&1) || fail "a scene script fails on the installed game: $out"
echo "installed game: $(tail -n1 <<<"$out")"

# What it read was its own content: without the title scene it says so.
mv "$root/usr/share/tobira/content/scenes/TitleScene.json" "$work/"
out=$("$game" validate 2>&1) && fail "validate passed without the installed title scene"
grep -q "TitleScene" <<<"$out" || fail "validate did not name the missing scene: $out"
mv "$work/TitleScene.json" "$root/usr/share/tobira/content/scenes/"

# The installed tree moved as a whole still finds its content.
mkdir -p "$work/moved" && mv "$root/usr" "$work/moved/usr"
out=$("$work/moved/usr/games/tobira" validate 2>&1) || fail "the moved game lost its content: $out"
echo "passed: $(basename "$deb") unpacks, validates its content and runs a script, from any folder"
