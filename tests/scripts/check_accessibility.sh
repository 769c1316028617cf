#!/usr/bin/env bash
# Starts the engine on a staged copy of the trade example, on its own X server, session
# bus and accessibility bus, and lets a real AT-SPI client read the main window as a
# screen reader would (a11y_list.py). Fails when a control of forms.xml cannot be found or
# speaks no proper name. Skips only when the packages it needs are not installed.
#
# Usage: check_accessibility.sh SOURCE_DIR BINARY_DIR
set -euo pipefail

bus_launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3

# Second stage, inside the private session bus: X server, accessibility bus, the engine,
# the client. Everything started here is stopped here, whatever happens.
if [ "${1:-}" = "--in-session" ]; then
    stage="$2"
    helper="$3"
    pids=()
    stop_all() {
        local i
        for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
            kill "${pids[i]}" 2>/dev/null || true
        done
        for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
            wait "${pids[i]}" 2>/dev/null || true
        done
    }
    trap stop_all EXIT

    # Xvfb picks a free display itself and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$stage/display" \
        >"$stage/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$stage/display" ] && break
        sleep 0.1
    done
    if [ ! -s "$stage/display" ]; then
        echo "FAIL: Xvfb did not start"
        cat "$stage/xvfb.log"
        exit 1
    fi
    export DISPLAY=":$(tr -d '[:space:]' <"$stage/display")"
    # A desktop's own accessibility bus must not be used: ours is asked through the session.
    unset AT_SPI_BUS_ADDRESS

    # The launcher owns org.a11y.Bus on the session bus; Qt asks it for the accessibility
    # bus's address. Wait for the name, so that no second launcher gets activated.
    "$bus_launcher" --launch-immediately >"$stage/bus.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null \
            | grep -q "boolean true" && break
        sleep 0.1
    done

    (cd "$stage" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
        QT_QPA_PLATFORM=xcb exec ./vantrel >"$stage/vantrel.log" 2>&1) &
    pids+=($!)

    status=0
    timeout 40 "$python" "$helper" "$stage/forms.xml" --wait 25 || status=$?
    if [ "$status" -ne 0 ]; then
        echo "--- engine output"
        cat "$stage/vantrel.log"
    fi
    exit "$status"
fi

source_dir="${1:?usage: check_accessibility.sh SOURCE_DIR BINARY_DIR}"
binary_dir="${2:?usage: check_accessibility.sh SOURCE_DIR BINARY_DIR}"
example="$source_dir/examples/trade"

missing=()
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v dbus-run-session >/dev/null && command -v dbus-send >/dev/null || missing+=(dbus)
[ -x "$bus_launcher" ] || missing+=(at-spi2-core)
[ -x "$python" ] && "$python" -c "import pyatspi" 2>/dev/null || missing+=(python3-pyatspi)
if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: not installed: ${missing[*]} (scripts/setup.sh installs them)"
    exit 0
fi

for tool in "$binary_dir/src/vantrel" "$binary_dir/tools/graphicspack"; do
    if [ ! -x "$tool" ]; then
        echo "FAIL: $tool is not built"
        exit 1
    fi
done

stage="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-a11y.XXXXXX")"
trap 'rm -rf "$stage"' EXIT
# The project as a user gets it: the files, the pictures packed into graphics.dll, the
# engine beside them (the project folder is the program's folder).
for f in "$example"/*; do
    [ "$(basename "$f")" = pictures ] || cp -r "$f" "$stage/"
done
if [ -d "$example/pictures" ]; then
    "$binary_dir/tools/graphicspack" pack "$stage/graphics.dll" "$example"/pictures/* >/dev/null
fi
cp "$binary_dir/src/vantrel" "$stage/vantrel"
mkdir -m 700 "$stage/runtime"
export XDG_RUNTIME_DIR="$stage/runtime"

status=0
timeout -k 5 55 dbus-run-session -- bash "$0" --in-session "$stage" \
    "$(cd "$(dirname "$0")" && pwd)/a11y_list.py" || status=$?
if [ "$status" -eq 124 ]; then
    echo "FAIL: the check did not finish within 55 s"
fi
exit "$status"
