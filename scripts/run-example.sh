#!/usr/bin/env bash
# Installs what is needed, builds, copies the engine into a staging copy of the example
# project (under the build folder, so the source tree stays clean) and starts it there.
# Without a display it runs under xvfb-run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
bash "$here/scripts/build.sh"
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
    exec xvfb-run -a -s "-screen 0 1280x1024x24" ./vantrel
fi
exec ./vantrel
