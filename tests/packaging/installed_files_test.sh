#!/bin/sh
# Installs the build into a scratch root the way the package does (prefix /usr) and checks what a
# desktop and a user find there: the desktop entry and the AppStream metainfo pass their validators
# and name what is installed, every icon is the size its folder says, the manual pages format
# without a warning, and the installed support tool works on its own.
#   installed_files_test.sh BUILD_DIR DESKTOP_ID
set -u
build=$1
id=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

DESTDIR="$root" cmake --install "$build" --prefix /usr >"$root/install.log" 2>&1 || {
    cat "$root/install.log"
    echo "FAIL: cmake --install"
    exit 1
}
usr=$root/usr
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml

# The validators print warnings and hints with a success status: any output is a finding.
out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"

entry() { sed -n "s/^$1=//p" "$desktop"; }
[ -x "$usr/bin/$(entry Exec)" ] || fail "Exec=$(entry Exec) is not an installed program"
[ -x "$usr/bin/korvanta-tool" ] || fail "korvanta-tool is not installed"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"

# Every icon's width and height (big-endian, bytes 16 to 23 of a PNG) match its folder's name.
icons=0
for icon in "$usr"/share/icons/hicolor/*/apps/*; do
    [ "$(basename "$icon")" = "$(entry Icon).png" ] || fail "$icon is not the entry's icon $(entry Icon)"
    folder=$(basename "$(dirname "$(dirname "$icon")")")
    set -- $(od -An -tu1 -j16 -N8 "$icon")
    size="$(($1 * 16777216 + $2 * 65536 + $3 * 256 + $4))x$(($5 * 16777216 + $6 * 65536 + $7 * 256 + $8))"
    [ "$size" = "$folder" ] || fail "$icon is $size"
    icons=$((icons + 1))
done
[ "$icons" -ge 4 ] || fail "only $icons icon sizes"

for page in "$usr"/share/man/man1/korvanta.1.gz "$usr"/share/man/man1/korvanta-tool.1.gz; do
    out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -f "$page" ] && [ -z "$out" ] || fail "manual page $page: ${out:-missing}"
done
[ -s "$usr/share/doc/korvanta/copyright" ] || fail "no copyright file"

# Nothing outside the standard folders (the program once kept files beside itself).
stray=$(cd "$usr" && find . -type f ! -path './bin/*' ! -path './share/*')
[ -z "$stray" ] || fail "installed outside bin and share: $stray"

# The installed tool, away from the build tree, makes a demo shop and checks its file.
cd "$root"
"$usr/bin/korvanta-tool" demo --data-dir "$root/shop" --owner sara --password demo-password-1 --days 1 \
    >"$root/demo.log" 2>&1 || fail "korvanta-tool demo: $(cat "$root/demo.log")"
"$usr/bin/korvanta-tool" db check "$root/shop/korvanta.db" >"$root/check.log" 2>&1 ||
    fail "korvanta-tool db check: $(cat "$root/check.log")"

[ "$failures" -eq 0 ] && echo "ok: $icons icon sizes, desktop entry, metainfo, manual pages, support tool"
