#!/usr/bin/env bash
# Builds the whole suite a second time with AddressSanitizer and UndefinedBehaviorSanitizer
# (g++) and runs every test there: any sanitizer report fails its test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${VANTREL_ASAN_BUILD_DIR:-$here/build-asan}"
# g++ 12 under -fsanitize=address reports variants that hold std::monostate as "maybe
# uninitialized" where they are not (GCC bug 111944), and reads past the end of Qt's empty
# byte array on paths a bounds check has already closed (-Warray-bounds). The plain build
# keeps both warnings as errors, and here AddressSanitizer checks every access as it runs,
# so this build leaves the two out.
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
flags="$flags -Wno-maybe-uninitialized -Wno-array-bounds"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_BENCH=OFF \
    -DVANTREL_POSTGRESQL_TESTS=ON -DVANTREL_WERROR="${VANTREL_WERROR:-OFF}" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
# Leaks are reported; the suppressions name only other libraries (fontconfig and the like)
# that keep their caches until the process ends.
# strndup is not intercepted: GCC 12's interceptor reads the whole length it is given, and
# libxkbcommon-x11 (the X platform plugin's start-up, under the AT-SPI check's Xvfb) hands
# it a longer length than its NUL-ended buffer, a report that is no fault. The engine
# itself never calls strndup.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:intercept_strndup=0"
export LSAN_OPTIONS="suppressions=$here/scripts/sanitizer-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$build"
trap 'bash "$here/tests/scripts/postgres_server.sh" stop "$build/postgres"' EXIT
ctest --output-on-failure -j"$(nproc)" --timeout 900
