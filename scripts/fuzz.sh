#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (engine under ASan and UBSan) and runs each one
# for SECONDS seconds, all at the same time, one process each.
#
#   bash scripts/fuzz.sh [SECONDS] [HARNESS...]
#
# SECONDS defaults to 60; the harnesses default to all of them (inifile forms
# picturearchive schema placeholders reporttemplate reportexpression reportscript). Seeds come from
# tests/fixtures and examples, with nesting past the readers' bound and FIFOs and devices
# for the harnesses that read paths (see fuzz/FuzzInput.h). Every run's corpus, log and
# findings (crash-*, timeout-*, oom-*, leak-* files) stay under $VANTREL_FUZZ_DIR (default
# build-fuzz/runs).
#
# An input slower than VANTREL_FUZZ_SLOW_MS (default 2000 ms) or a run larger than
# VANTREL_FUZZ_MEMORY_MB (default 2048 MB) is a finding: the fuzzing stops such an input, and
# afterwards every input of the corpus is run once more, one process at a time, with its time
# and the process's peak memory measured; an input past either bound there is copied into the
# findings as replay-slow-*, replay-oom-* or replay-crash-*. The script ends with one line per
# harness (executions, slowest input, peak memory, findings) and fails when anything was found.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
    harnesses=(inifile forms picturearchive schema placeholders reporttemplate reportexpression
        reportscript)
fi
build="${VANTREL_FUZZ_BUILD_DIR:-$here/build-fuzz}"
runs="${VANTREL_FUZZ_DIR:-$build/runs}"
slow_ms="${VANTREL_FUZZ_SLOW_MS:-2000}"
memory_mb="${VANTREL_FUZZ_MEMORY_MB:-2048}"
# libFuzzer counts its timeout in whole seconds.
timeout_s=$(((slow_ms + 999) / 1000))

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
mkdir -p "$seed_dir/reportexpression" "$seed_dir/reportscript"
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

# The scripts of the fixture templates, and ones that loop and recurse without end.
for f in "$here"/tests/fixtures/report/script_*.fr3; do
    python3 -c 'import sys, xml.dom.minidom as m
print(m.parse(sys.argv[1]).documentElement.getAttribute("ScriptText.Text"), end="")' "$f" \
        >"$seed_dir/reportscript/$(basename "$f" .fr3).pas"
done
printf 'var i: Integer;\nbegin\n  while True do Inc(i);\nend.' >"$seed_dir/reportscript/loop.pas"
printf 'function F(n: Integer): Integer;\nbegin Result := F(n + 1) end;\nbegin F(1) end.' \
    >"$seed_dir/reportscript/recursion.pas"

# Nesting to the readers' bound of 256 levels, one past it and far past it (fuzz/FuzzInput.h
# explains "#!nest"; \001 separates the parts), and files that are no regular files.
form='<main><frmMain>\001%s\001</frmMain></main>'
printf "#!nest 253 TdbPanel Name=\"p{}\" Width=\"20\"\\n$form" '<TdbEdit Name="e"/>' \
    >"$seed_dir/forms/nest-bound.txt"
printf "#!nest 255 TdbPanel Name=\"p{}\"\\n$form" '' >"$seed_dir/forms/nest-past.txt"
printf "#!nest 200000 X\\n$form" '' >"$seed_dir/forms/nest-far.txt"
report='<TfrxReport><TfrxReportPage Name="P"><TfrxMasterData Name="M">\001%s\001'
report+='</TfrxMasterData></TfrxReportPage></TfrxReport>'
printf "#!nest 253 Kept Level=\"{}\"\\n$report" '' >"$seed_dir/reporttemplate/nest-bound.txt"
printf "#!nest 4500 Kept\\n$report" '' >"$seed_dir/reporttemplate/nest-past.txt"
printf "#!nest 200000 Kept\\n$report" '' >"$seed_dir/reporttemplate/nest-far.txt"
for h in forms schema reporttemplate; do
    printf '#!fifo\n' >"$seed_dir/$h/fifo.txt"
    printf '#!device\n' >"$seed_dir/$h/device.txt"
done
# A template whose parent is a FIFO or a device (the harness keeps both beside the template).
printf '<inherited ParentReport="fifo.fuzz.fr3"/>' >"$seed_dir/reporttemplate/parent-fifo.fr3"
printf '<inherited ParentReport="zero.fuzz.fr3"/>' >"$seed_dir/reporttemplate/parent-zero.fr3"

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
        "$build/fuzz/fuzz_$h" -max_total_time="$seconds" -timeout="$timeout_s" \
            -rss_limit_mb="$memory_mb" -malloc_limit_mb="$memory_mb" \
            -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
            -artifact_prefix="$dir/findings/" corpus "$seed_dir/$h" >"$dir/log.txt" 2>&1
    ) &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

# Every input of the corpus once more, timed, in processes of a few hundred inputs; one that
# stops its process (a timeout, a crash, the memory bound) is kept and the rest go on.
replay() {
    local h=$1
    local dir="$runs/$h"
    local files=()
    while IFS= read -r -d '' f; do files+=("$f"); done < <(find "$dir/corpus" "$seed_dir/$h" \
        -type f -print0 | sort -z)
    local total=${#files[@]} i=0 slowest=0 slowest_file="" peak=0
    local log="$dir/replay-log.txt"
    : >"$dir/replay.txt"
    while [ "$i" -lt "$total" ]; do
        local chunk=("${files[@]:i:300}")
        "$build/fuzz/fuzz_$h" -timeout="$timeout_s" -rss_limit_mb="$memory_mb" \
            -malloc_limit_mb="$memory_mb" -print_final_stats=1 "${chunk[@]}" >"$log" 2>&1 || true
        local done_here
        done_here=$(grep -c '^Executed .* in [0-9]* ms$' "$log" || true)
        sed -n 's/^Executed \(.*\) in \([0-9]*\) ms$/\2 \1/p' "$log" >>"$dir/replay.txt"
        local rss
        rss=$(sed -n -e 's/^stat::peak_rss_mb: *\([0-9]*\).*/\1/p' \
            -e 's/.*out-of-memory (used: \([0-9]*\)Mb.*/\1/p' "$log" | sort -n | tail -1)
        [ -n "$rss" ] && [ "$rss" -gt "$peak" ] && peak=$rss
        if [ "$done_here" -lt "${#chunk[@]}" ]; then
            local stopped=${chunk[$done_here]} kind=crash
            grep -q 'ALARM: working on the last Unit\|libFuzzer: timeout' "$log" && kind=slow
            grep -q 'out-of-memory' "$log" && kind=oom
            cp "$stopped" "$dir/findings/replay-$kind-$(basename "$stopped")"
            # What happened, beside the findings rather than among them.
            cp "$log" "$dir/replay-$kind-$(basename "$stopped").log"
            i=$((i + done_here + 1))
        else
            i=$((i + ${#chunk[@]}))
        fi
    done
    if [ -s "$dir/replay.txt" ]; then
        read -r slowest slowest_file < <(sort -n "$dir/replay.txt" | tail -1)
        while read -r ms f; do
            [ "$ms" -gt "$slow_ms" ] && cp "$f" "$dir/findings/replay-slow-$(basename "$f")"
        done <"$dir/replay.txt"
    fi
    echo "$slowest ${slowest_file:-none} $peak $total"
}

found=0
for h in "${harnesses[@]}"; do
    dir="$runs/$h"
    execs=$(grep -o 'exec/s[^ ]*\|#[0-9]*' "$dir/log.txt" | grep '^#' | tail -1 | tr -d '#')
    read -r slowest slowest_file peak replayed < <(replay "$h")
    files=$(find "$dir/findings" -type f | wc -l)
    found=$((found + files))
    echo "$h: ${execs:-0} executions; slowest of $replayed inputs ${slowest} ms" \
        "($(basename "$slowest_file")); peak memory ${peak} MB; $files findings ($dir/findings)"
done
[ "$found" -eq 0 ]
