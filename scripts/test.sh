#!/usr/bin/env bash
# Runs every test: the suites in a normal build and under AddressSanitizer and
# UndefinedBehaviorSanitizer, the threaded suites under ThreadSanitizer, then a
# short run of each fuzz target. Ends with each phase's time.
# FUZZ_SECONDS sets how long each fuzz target runs (default 15).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

phase_names=()
phase_times=()
phase_name=""
phase_start=$SECONDS
end_phase() {
    [ -z "$phase_name" ] || { phase_names+=("$phase_name"); phase_times+=($((SECONDS - phase_start))); }
    phase_name=""
}
phase() {  # NAME: ends the running phase and starts the next
    end_phase
    phase_name=$1
    phase_start=$SECONDS
    echo "== $1"
}

phase "set-up"
"$top/scripts/setup.sh"

passed=0
failed=0
count() {  # COMMAND...: one pass or one failure
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
}
# The suites mostly wait (animations, timers, the real viewer's runs): the
# plain one used 112 s of processor time in 149 s with eight at a time on two
# cores, so four tests a core keep the cores busy.
suite() {  # FOLDER: runs its suites into FOLDER/ctest.log
    (cd "$top/$1" && ctest -j"$(($(nproc) * 4))" --output-on-failure --timeout 300) \
        >"$top/$1/ctest.log" 2>&1
}
tally() {  # FOLDER: shows the log of its suites and counts them
    local log="$top/$1/ctest.log" line
    cat "$log"
    line=$(grep -E '[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1 || true)
    if [ -n "$line" ]; then
        local total fails
        total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
        fails=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
        passed=$((passed + total - fails))
        failed=$((failed + fails))
    else
        failed=$((failed + 1))
    fi
}

phase "layers"
count scripts/check-layers.sh

# Line tables are all the debug information a test report needs, and they
# make the builds much lighter than full debug information.
phase "build"
scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
# The plain suites wait far more than they compute, so they run beside the
# sanitizer build; their log is shown when both are done.
tests_start=$SECONDS
suite build &
plain_suites=$!
trap 'kill "$plain_suites" 2>/dev/null || true' EXIT

# The sanitizer builds use clang: with its precompiled headers they take
# well under half the processor time GCC does, and the plain build keeps
# GCC, the compiler of the package. The sanitizers' own advice: -O1 runs
# the suites far faster than -O0 and still reports well; the debug build's
# assertions stay on.
clang=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)
phase "build with AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/build.sh build-asan "${clang[@]}" -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DPAGORA_SANITIZE=ON -DPAGORA_BENCH=OFF
phase "tests, after the sanitizer build"
wait "$plain_suites" || true
trap - EXIT
tally build
end_phase
tests_time=$((SECONDS - tests_start))

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# The sanitizer suites and the ThreadSanitizer phases wait on timers much of
# the time, and a fuzz target runs on one core: the targets are built and
# run beside them, and their output is shown when they end.
fuzz_start=$SECONDS
scripts/fuzz.sh "${FUZZ_SECONDS:-15}" >"$top/build/fuzz.log" 2>&1 &
fuzzing=$!
trap 'kill "$fuzzing" 2>/dev/null || true' EXIT

phase "tests under the sanitizers"
suite build-asan || true
tally build-asan

phase "build with ThreadSanitizer"
[ -f "$top/build-tsan/build.ninja" ] ||
    cmake -S "$top" -B "$top/build-tsan" -G Ninja "${clang[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DPAGORA_TSAN=ON -DPAGORA_BENCH=OFF \
        >/dev/null
cmake --build "$top/build-tsan" -j"$(nproc)" --target pagora_thread_tests pagora
phase "threaded suites under ThreadSanitizer"
# The suite and the two walks wait on timers much of the time: they run side
# by side, each into its own log, shown in turn when it ends.
runs="$top/build-tsan/runs"
mkdir -p "$runs"
# Qt, SDL and the libraries kfa draws pages with are not built with the
# sanitizer: what happens inside them is not judged, in the suite or in the
# kfa it runs to make its albums.
env TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1 suppressions=$top/tests/tsan.supp" \
    SDL_AUDIODRIVER=dummy \
    "$top/build-tsan/tests/pagora_thread_tests" >"$runs/suite.log" 2>&1 &
suite=$!
scripts/tsan-read.sh "$top/build-tsan/src/app/pagora" "$top/build/sample.kfa" >"$runs/read.log" 2>&1 &
reading=$!
scripts/tsan-read.sh "$top/build-tsan/src/app/pagora" "$top/build/sample.kfa" views \
    >"$runs/views.log" 2>&1 &
walking=$!
for run in suite:$suite read:$reading views:$walking; do
    count wait "${run#*:}"
    cat "$runs/${run%%:*}.log"
done

phase "fuzz targets, after the ThreadSanitizer phases"
count wait "$fuzzing"
trap - EXIT
cat "$top/build/fuzz.log"
end_phase
phase_names+=("tests, from their start beside the sanitizer build")
phase_times+=("$tests_time")
phase_names+=("fuzz targets, from their start beside the sanitizer suites")
phase_times+=($((SECONDS - fuzz_start)))

echo
for i in "${!phase_names[@]}"; do
    printf '%-60s %3d:%02d\n' "${phase_names[$i]}" $((phase_times[i] / 60)) $((phase_times[i] % 60))
done
printf '%-60s %3d:%02d\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
echo "all: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
