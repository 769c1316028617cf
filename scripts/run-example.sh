#!/usr/bin/env bash
# Installs what is needed, builds, copies the engine into a staging copy of the example
# project (under the build folder, so the source tree stays clean) and starts it there.
# Without a display it runs under xvfb-run, on a virtual screen.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
# The program and the tools; the tests and benchmarks are left to scripts/test.sh.
bash "$here/scripts/build.sh" programs
build="${VANTREL_BUILD_DIR:-$here/build}"
example="${1:-trade}"
stage="$build/stage/$example"
mkdir -p "$stage"
# The project files are refreshed; the database and settings the user made are kept.
for f in "$here/examples/$example"/*; do
    name="$(basename "$f")"
    case "$name" in
        sqlite.db|settings.ini) [ -e "$stage/$name" ] || cp -r "$f" "$stage/" ;;
        pictures) ;;
        *) rm -rf "$stage/$name"; cp -r "$f" "$stage/" ;;
    esac
done
# The forms' static pictures travel in graphics.dll, packed from the pictures folder.
if [ -d "$here/examples/$example/pictures" ]; then
    "$build/tools/graphicspack" pack "$stage/graphics.dll" "$here/examples/$example"/pictures/* >/dev/null
fi
cp "$build/src/vantrel" "$stage/vantrel"
cd "$stage"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # Nothing shows on this terminal: say where the window is, how to look at it and how to
    # stop it. xvfb-run picks the display and its key file; the shell it starts knows both.
    read -r -d '' on_virtual_screen <<'EOF' || true
echo "No display here: the example runs on the virtual screen $DISPLAY, where its window"
echo "cannot be seen. Press Ctrl+C to stop it. To see it, run this script on a desktop."
echo "A picture of the screen, from another terminal (import is in the package imagemagick):"
echo "  DISPLAY=$DISPLAY XAUTHORITY=$XAUTHORITY import -window root shot.png"
exec ./vantrel
EOF
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash -c "$on_virtual_screen"
fi
echo "The example runs from $stage; close its window to stop it."
exec ./vantrel
