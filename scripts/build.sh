#!/usr/bin/env bash
# Configures and builds into build/ (or $VANTREL_BUILD_DIR): everything, or only the targets
# named (`programs`: the program, the tools and the icons, without tests and benchmarks).
#
#   bash scripts/build.sh [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTREL_BUILD_DIR:-$here/build}"
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
# VANTREL_WERROR=ON (set by CI) makes every compiler warning an error.
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVANTREL_WERROR="${VANTREL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
