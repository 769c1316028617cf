#!/usr/bin/env bash
# What `cmake --install` and the Debian package put on a machine works there: the program,
# the tools and the engine library they share, the desktop entry and the icons. The
# installed program answers --version with the project's version and no display, takes the
# current folder as its project when started by its bare name, and the installed tools find
# their library. The package (CPack, as scripts/package.sh makes it) holds the same files,
# names its dependencies and runs where it is unpacked.
#
# Usage: check_install.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir="$1"
binary_dir="$2"
picture="$source_dir/examples/trade/pictures/frmMain.imgLogo.png"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$binary_dir/CMakeCache.txt")"

work="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "PASS: $*"; }

# The width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" \
    $5*16777216+$6*65536+$7*256+$8 }'; }

# Checks an installed tree ROOT/PREFIX; WHAT names it in the messages.
check_tree() {
    local what="$1" root="$2" prefix="$3"
    local bin="$root$prefix/bin"
    local tool
    local missing=0
    for tool in vantrel graphicspack formshots; do
        [ -x "$bin/$tool" ] || { fail "$what: no $prefix/bin/$tool"; missing=1; }
    done
    local library
    library="$(find "$root$prefix" -name libvantrel_engine.so 2>/dev/null || true)"
    [ -n "$library" ] || { fail "$what: the engine library is not installed"; missing=1; }
    [ "$missing" -eq 0 ] || return 0

    # Answered on the terminal: no display, no platform plugin asked for.
    local answer
    answer="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$bin/vantrel" --version 2>&1)" \
        || fail "$what: vantrel --version failed: $answer"
    [ "$answer" = "Vantrel $version" ] && pass "$what: vantrel --version says $answer" \
        || fail "$what: vantrel --version says \"$answer\", not \"Vantrel $version\""

    # The tools reach the installed library by their own place, not the build tree's.
    local resolved
    resolved="$(ldd "$bin/graphicspack" | awk '/libvantrel_engine/ { print $3 }')"
    if [ "$(readlink -f "$resolved")" != "$(readlink -f "$library")" ]; then
        fail "$what: graphicspack loads \"$resolved\", not the installed $library"
    elif "$bin/graphicspack" pack "$work/out.dll" "$picture" >/dev/null \
        && "$bin/graphicspack" list "$work/out.dll" | grep -q 'frmMain.imgLogo.png'; then
        pass "$what: graphicspack runs with the installed library"
    else
        fail "$what: graphicspack did not pack and list a picture"
    fi

    local entry="$root$prefix/share/applications/vantrel.desktop"
    if [ ! -f "$entry" ]; then
        fail "$what: no desktop entry"
    else
        local report
        report="$(desktop-file-validate "$entry" 2>&1)" || fail "$what: desktop entry: $report"
        grep -qx 'Exec=vantrel' "$entry" && grep -qx 'Icon=vantrel' "$entry" \
            || fail "$what: the desktop entry does not start vantrel with its icon"
    fi
    local size icon
    for size in 16 32 48 256; do
        icon="$root$prefix/share/icons/hicolor/${size}x$size/apps/vantrel.png"
        if [ ! -f "$icon" ]; then
            fail "$what: no ${size}x$size icon"
        elif [ "$(png_size "$icon")" != "${size}x$size" ]; then
            fail "$what: the ${size}x$size icon is $(png_size "$icon")"
        fi
    done
}

# cmake --install under a prefix of its own.
prefix="$work/prefix"
if cmake --install "$binary_dir" --prefix "$prefix" >"$work/install.log" 2>&1; then
    check_tree "cmake --install" "" "$prefix"
else
    fail "cmake --install failed: $(cat "$work/install.log")"
fi

# Started by its bare name from the PATH, the installed program opens the project of the
# current folder: the database appears there, not beside the program.
project="$work/shop"
mkdir -p "$project"
printf '[Notes]\r\n_Text=TEXT\r\n' >"$project/tables.ini"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<main><frmMain Caption="Shop"/></main>\n' \
    >"$project/forms.xml"
(cd "$project" && PATH="$prefix/bin:$PATH" QT_QPA_PLATFORM=offscreen exec vantrel \
    >"$work/run.log" 2>&1) &
pids+=($!)
for _ in $(seq 300); do
    [ -s "$project/sqlite.db" ] && break
    sleep 0.1
done
if [ -s "$project/sqlite.db" ]; then
    pass "started by its bare name, the current folder is the project"
else
    fail "no database in the current folder: $(cat "$work/run.log")"
fi
[ -e "$prefix/bin/sqlite.db" ] && fail "the program opened its own folder as the project"
kill "${pids[0]}" 2>/dev/null || true

# The Debian package.
if ! command -v dpkg-shlibdeps >/dev/null; then
    fail "dpkg-shlibdeps (dpkg-dev) is not installed; scripts/setup.sh installs it"
elif ! cpack --config "$binary_dir/CPackConfig.cmake" -G DEB -B "$work/deb" \
    >"$work/cpack.log" 2>&1; then
    fail "cpack failed: $(cat "$work/cpack.log")"
else
    deb="$(ls "$work/deb"/*.deb)"
    [ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fail "the package's version"
    depends="$(dpkg-deb --field "$deb" Depends)"
    for package in libqt6widgets6 libsqlite3-0 libxlsxwriter4 libzint2.11; do
        [[ "$depends" == *"$package "* ]] || fail "the package does not depend on $package"
    done
    pass "the package depends on: $depends"
    dpkg-deb --contents "$deb" >"$work/contents"
    grep -q ' ./usr/bin/vantrel$' "$work/contents" || fail "the package has no /usr/bin/vantrel"
    dpkg-deb --extract "$deb" "$work/root"
    check_tree "the package" "$work/root" /usr
fi

[ "$failures" -eq 0 ] || exit 1
echo "check_install: all passed"
