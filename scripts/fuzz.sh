#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (engine under ASan and UBSan) and runs each one
# for SECONDS seconds, all at the same time, one process each.
#
#   bash scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# SECONDS defaults to 60; the harnesses default to all of them (inifile forms
# picturearchive schema placeholders reporttemplate reportexpression). Seeds come from
# tests/fixtures and examples; every run's corpus, log and findings (crash-*, timeout-*,
# oom-*, leak-* files) stay under $VANTREL_FUZZ_DIR (default build-fuzz/runs). The script
# ends with one line per harness (executions, findings) and fails when anything was found.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(inifile forms picturearchive schema placeholders reporttemplate reportexpression)
fi
build="${VANTREL_FUZZ_BUILD_DIR:-$here/build-fuzz}"
runs="${VANTREL_FUZZ_DIR:-$build/runs}"

# clang and its sanitizer and libFuzzer runtime, from Debian.
packages=(clang-14 libclang-rt-14-dev)
bash "$here/scripts/setup.sh"
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DVANTREL_FUZZ=ON -DBUILD_TESTING=OFF -DVANTREL_BENCH=OFF >/dev/null
targets=(graphicspack)
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j"${VANTREL_FUZZ_JOBS:-6}" --target "${targets[@]}"

# Seeds: the files of the example projects and fixtures, the INI files also in the other
# encodings the reader knows, a packed archive of the example pictures.
seed_dir="$runs/seeds"
rm -rf "$seed_dir"
mkdir -p "$seed_dir"/{inifile,forms,picturearchive,schema,placeholders,reporttemplate}
mkdir -p "$seed_dir/reportexpression"
n=0
while IFS= read -r -d '' f; do
    n=$((n + 1))
    case "$f" in
    *.ini)
        cp "$f" "$seed_dir/inifile/$n.ini"
        cp "$f" "$seed_dir/schema/$n.ini"
        { printf '\xef\xbb\xbf'; cat "$f"; } >"$seed_dir/inifile/$n-bom.ini"
        { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$f"; } >"$seed_dir/inifile/$n-le.ini" || true
        { printf '\xfe\xff'; iconv -f UTF-8 -t UTF-16BE "$f"; } >"$seed_dir/inifile/$n-be.ini" || true
        iconv -f UTF-8 -t CP1251 "$f" >"$seed_dir/inifile/$n-1251.ini" 2>/dev/null || true
        ;;
    *.xml) cp "$f" "$seed_dir/forms/$n.xml" ;;
    *.dll) cp "$f" "$seed_dir/picturearchive/$n.dll" ;;
    *.sql) cp "$f" "$seed_dir/placeholders/$n.sql" ;;
    *.fr3) cp "$f" "$seed_dir/reporttemplate/$n.fr3" ;;
    esac
done < <(find "$here/tests/fixtures" "$here/examples" -type f \
    \( -name '*.ini' -o -name '*.xml' -o -name '*.dll' -o -name '*.sql' -o -name '*.fr3' \) \
    -print0 2>/dev/null)
pictures=()
while IFS= read -r -d '' f; do pictures+=("$f"); done < <(find "$here/examples" -path '*/pictures/*' \
    -type f \( -name '*.png' -o -name '*.bmp' -o -name '*.jpg' -o -name '*.gif' \) -print0)
if [ ${#pictures[@]} -gt 0 ]; then
    ASAN_OPTIONS=detect_leaks=0 "$build/tools/graphicspack" pack \
        "$seed_dir/picturearchive/examples.dll" "${pictures[@]}" >/dev/null
fi
printf 'UPDATE T SET qty=qty-{edQty}, name={edName} WHERE id=$id\nedqty=-3\nedname=O'"'"'Brien\n' \
    >"$seed_dir/placeholders/update.txt"
printf 'SELECT * FROM [T] WHERE n="{a}" AND m=[{b}]\na=x"y\n!b=12\n' \
    >"$seed_dir/placeholders/quoted.txt"
printf '%s' 'IIF(<Report."n"> > 2, FormatFloat('"'"'#,##0.00'"'"', <Report."d">), Copy(A, 1, 3))' \
    >"$seed_dir/reportexpression/iif.txt"
printf '%s' 'Page [Page#]/[TotalPages#] [SUM(<Report."n">, MasterData1, 2)] [<A> #n%2.2m]' \
    >"$seed_dir/reportexpression/memo.txt"
printf '%s' "FormatDateTime('dddd d mmmm yyyy hh:nn', <Report.\"s\">) + Format('%d', [1])" \
    >"$seed_dir/reportexpression/dates.txt"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
export LSAN_OPTIONS="suppressions=$here/scripts/sanitizer-suppressions.txt:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

pids=()
for h in "${harnesses[@]}"; do
    dir="$runs/$h"
    mkdir -p "$dir/corpus" "$dir/findings"
    (
        cd "$dir"
        # Fork mode keeps going after a finding, so one run reports all it can find.
        "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
            -artifact_prefix="$dir/findings/" corpus "$seed_dir/$h" >"$dir/log.txt" 2>&1
    ) &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

found=0
for h in "${harnesses[@]}"; do
    dir="$runs/$h"
    execs=$(grep -o 'exec/s[^ ]*\|#[0-9]*' "$dir/log.txt" | grep '^#' | tail -1 | tr -d '#')
    files=$(find "$dir/findings" -type f | wc -l)
    found=$((found + files))
    echo "$h: ${execs:-0} executions, $files findings ($dir/findings)"
done
[ "$found" -eq 0 ]
