# shellcheck shell=bash
# The two extra passes of ./test, after the ordinary test run: every test again in a build with
# the address and undefined-behaviour sanitizers, and each fuzz target for a bounded time.
# Sourced by ./test after scripts/common.sh.

PELORA_ASAN_BUILD="$PELORA_ROOT/build/asan"
PELORA_FUZZ_BUILD="$PELORA_ROOT/build/fuzz"
# Seconds each fuzz target runs; PELORA_FUZZ_SECONDS=0 skips the fuzz pass.
PELORA_FUZZ_SECONDS="${PELORA_FUZZ_SECONDS:-30}"

pelora_sanitized_tests() {
    mkdir -p "$PELORA_ASAN_BUILD"
    if [[ ! -f "$PELORA_ASAN_BUILD/build.ninja" ]]; then
        pelora_quietly "configuring the sanitizer build" asan-configure \
            cmake -S "$PELORA_ROOT" -B "$PELORA_ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DPELORA_TESTS=ON -DPELORA_SANITIZE=ON
    fi
    pelora_quietly "building the sanitizer build" asan-build \
        cmake --build "$PELORA_ASAN_BUILD" --target pelora pelora_tests -j "$PELORA_JOBS"
    echo "pelora: the tests again, with the address and undefined-behaviour sanitizers"
    # Leak checking is on by default; the content builder turns it off for itself (font caches).
    ASAN_OPTIONS="abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
        ctest --test-dir "$PELORA_ASAN_BUILD" --output-on-failure --no-tests=error -j "$PELORA_JOBS"
}

# The ad networks' worker thread under the thread sanitizer (its own build, build/tsan).
pelora_thread_sanitized_ads() {
    echo "pelora: the ad tests under the thread sanitizer"
    pelora_quietly "the thread-sanitizer run of the ad tests" tsan \
        bash "$PELORA_ROOT/scripts/tsan.sh" "$PELORA_ROOT/build/tsan"
}

pelora_fuzz() {
    ((PELORA_FUZZ_SECONDS > 0)) || return 0
    mkdir -p "$PELORA_FUZZ_BUILD"
    if [[ ! -f "$PELORA_FUZZ_BUILD/build.ninja" ]]; then
        pelora_quietly "configuring the fuzz build" fuzz-configure \
            cmake -S "$PELORA_ROOT" -B "$PELORA_FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DCMAKE_CXX_COMPILER=clang++ -DPELORA_FUZZ=ON \
            "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
            "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined"
    fi
    local -a targets=()
    local src name
    for src in "$PELORA_ROOT"/tests/fuzz/*_fuzz.cpp; do
        name="$(basename "$src" .cpp)"
        targets+=("$name")
    done
    pelora_quietly "building the fuzz targets" fuzz-build \
        cmake --build "$PELORA_FUZZ_BUILD" --target "${targets[@]}" -j "$PELORA_JOBS"
    local status=0 corpus work
    for name in "${targets[@]}"; do
        # Each target's seeds sit in the folder named after it: a target without them would
        # quietly start from nothing.
        corpus="$PELORA_ROOT/tests/fuzz/corpus/${name%_fuzz}"
        if [[ ! -d "$corpus" ]]; then
            echo "pelora: no seeds for $name: ${corpus#"$PELORA_ROOT"/} is missing" >&2
            status=1
            continue
        fi
        work="$(mktemp -d)"
        cp -r "$corpus/." "$work/"
        echo "pelora: fuzzing $name for ${PELORA_FUZZ_SECONDS}s"
        if ! (cd "$work" && "$PELORA_FUZZ_BUILD/$name" -max_total_time="$PELORA_FUZZ_SECONDS" -timeout=10 \
            -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$PELORA_FUZZ_BUILD/$name.log" 2>&1); then
            tail -40 "$PELORA_FUZZ_BUILD/$name.log" >&2
            echo "pelora: $name found a fault; the input is kept in $PELORA_FUZZ_BUILD/" >&2
            cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$PELORA_FUZZ_BUILD/" 2>/dev/null || true
            status=1
        fi
        rm -rf "$work"
    done
    return $status
}

# The game's page in headless Chromium (scripts/web/test.sh): it builds the wasm dependency cache
# on a machine that has none (about ten minutes, once), then the page, plays it and reloads it.
# PELORA_WEB=0 skips it.
pelora_web_tests() {
    [[ ${PELORA_WEB:-1} != 0 ]] || return 0
    echo "pelora: the game's page in headless Chromium"
    PELORA_BUILD="$PELORA_BUILD" bash "$PELORA_ROOT/scripts/web/test.sh"
}
