#!/usr/bin/env bash
# Formats every C++ file of the repository with its .clang-format (clang-format 14, installed
# when missing), or with --check only lists the files that differ and fails when there are any.
#
#   bash scripts/format.sh [--check]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
check=0
[ "${1:-}" = "--check" ] && check=1
if ! command -v clang-format >/dev/null; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends clang-format
fi
cd "$here"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "$check" -eq 0 ]; then
    clang-format -i --style=file "${files[@]}"
    exit 0
fi
differ=0
for f in "${files[@]}"; do
    if ! clang-format --style=file "$f" | cmp -s - "$f"; then
        echo "not formatted: $f"
        differ=$((differ + 1))
    fi
done
[ "$differ" -eq 0 ] || { echo "$differ files differ from .clang-format (bash scripts/format.sh)"; exit 1; }
