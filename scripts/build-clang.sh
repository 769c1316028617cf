#!/usr/bin/env bash
# Builds everything a second way, with clang and its -Wall -Wextra, into build-clang/ (or
# $VANTREL_CLANG_BUILD_DIR), installing clang-14 when it is missing. CI runs it with every
# warning an error; nothing is run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${VANTREL_CLANG_BUILD_DIR:-$here/build-clang}"
bash "$here/scripts/setup.sh"
if ! command -v clang++-14 >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends clang-14
fi
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVANTREL_WERROR="${VANTREL_WERROR:-OFF}" >/dev/null
cmake --build "$build" -j"$(nproc)"
