#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test without a screen.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${VANTREL_BUILD_DIR:-$here/build}"
# The tests on a PostgreSQL server run here, never skip.
cmake -S "$here" -B "$build" -DVANTREL_POSTGRESQL_TESTS=ON >/dev/null
bash "$here/scripts/build.sh"
# CTest stops the tests' server after them; a run cut short stops it here.
trap 'bash "$here/tests/scripts/postgres_server.sh" stop "$build/postgres"' EXIT
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
