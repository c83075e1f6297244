#!/bin/sh
# Checks an installed Varnolet the way a packager and a desktop would see it:
#   packaging/check-install.sh PREFIX     a tree from cmake --install (e.g. stage/usr)
#   packaging/check-install.sh FILE.deb   the package, unpacked and linted
# varnolet-sweep is expected once the build tree has it.
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
id=org.varnolet.Varnolet
failures=0
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

check_package() { # FILE.deb: its fields, its lint, then its tree
    deb=$1
    depends=$(dpkg-deb -f "$deb" Depends)
    case "$depends" in
    *libqt6widgets6*) ;;
    *) fail "Depends was not computed from the libraries: '$depends'" ;;
    esac
    # Installed by default with the package, so that the window runs natively
    # in a Wayland session.
    recommends=$(dpkg-deb -f "$deb" Recommends)
    case ", $recommends," in
    *", qt6-wayland,"*) ;;
    *) fail "Recommends does not name qt6-wayland: '$recommends'" ;;
    esac
    if command -v lintian >/dev/null 2>&1; then
        lintian --fail-on error "$deb" || fail "lintian reports errors"
    fi
    dpkg-deb -x "$deb" "$scratch/root"
    root=$scratch/root/usr
}

check_files() {
    for file in \
        lib/varnolet/varnolet \
        share/doc/varnolet/Manual.html share/doc/varnolet/copyright \
        share/doc/varnolet/changelog.gz \
        share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
        share/icons/hicolor/scalable/apps/$id.svg share/man/man1/varnolet.1.gz; do
        [ -f "$root/$file" ] || fail "$file is missing"
    done
    [ "$(readlink -f "$root/bin/varnolet")" = "$(readlink -f "$root/lib/varnolet/varnolet")" ] ||
        fail "bin/varnolet does not lead to lib/varnolet/varnolet"
    # The window opens the manual found beside its executable.
    [ "$(readlink -f "$root/lib/varnolet/Manual.html")" = \
        "$(readlink -f "$root/share/doc/varnolet/Manual.html")" ] ||
        fail "lib/varnolet/Manual.html does not lead to the manual"
    for size in 16 24 32 48 64 128 256; do
        png=$root/share/icons/hicolor/${size}x$size/apps/$id.png
        file "$png" | grep -q "PNG image data, $size x $size," || fail "no ${size}px icon"
    done
}

check_metadata() {
    desktop-file-validate "$root/share/applications/$id.desktop" || fail "desktop entry"
    appstreamcli validate --no-net "$root/share/metainfo/$id.metainfo.xml" >"$scratch/as" 2>&1 ||
        { cat "$scratch/as"; fail "AppStream metadata"; }
    for page in "$root"/share/man/man1/*.1.gz; do
        warnings=$(zcat "$page" | groff -man -Tutf8 -ww -z 2>&1)
        [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
    done
}

check_binary() { # ELF: stripped, PIE, full RELRO, stack protector
    binary=$1
    file "$binary" | grep -q "pie executable.*, stripped" || fail "$binary is not a stripped PIE"
    readelf -d "$binary" | grep -q "BIND_NOW" || fail "$binary is not bound now"
    readelf -lW "$binary" | grep -q "GNU_RELRO" || fail "$binary has no RELRO"
    readelf --dyn-syms -W "$binary" | grep -q "__stack_chk_fail" || fail "$binary has no stack protector"
}

check_runs() {
    printf 'a<b\r\n' >"$scratch/a.txt"
    "$root/bin/varnolet" "$scratch/a.txt" || fail "varnolet FILE failed"
    [ "$(cat "$scratch/a.txt.txt")" = "$(printf '<pre>\r\na&lt;b\r\n</pre>')" ] ||
        fail "varnolet FILE wrote the wrong text"
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/varnolet" 2>"$scratch/err" || status=$?
    [ "$status" = 1 ] && grep -q "graphical session" "$scratch/err" ||
        fail "without a display the window did not explain itself (status $status)"
}

case "${1:?usage: check-install.sh PREFIX | FILE.deb}" in
*.deb) check_package "$1" ;;
*) root=$1 ;;
esac
check_files
check_metadata
check_binary "$root/lib/varnolet/varnolet"
check_runs
if [ -x "$repo/build/cli/varnolet-sweep" ]; then
    [ -f "$root/share/man/man1/varnolet-sweep.1.gz" ] || fail "varnolet-sweep.1 is missing"
    check_binary "$(readlink -f "$root/bin/varnolet-sweep")"
    "$root/bin/varnolet-sweep" --version >/dev/null || fail "varnolet-sweep --version failed"
fi

if [ "$failures" -gt 0 ]; then
    echo "install check of $1: $failures failed" >&2
    exit 1
fi
echo "install check of $1: all good"
