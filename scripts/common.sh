# shellcheck shell=bash
# Shared steps of ./run and ./test: dependencies, the one build directory, building targets.
# Sourced, not run. Both commands use the same build/ so that one incremental build serves them.

PELORA_ROOT="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)"
PELORA_BUILD="$PELORA_ROOT/build"
# All cores by default; PELORA_JOBS overrides it on a shared machine.
export PELORA_JOBS="${PELORA_JOBS:-$(nproc)}"

pelora_fail() {
    echo "pelora: $*" >&2
    exit 1
}

pelora_deps() {
    bash "$PELORA_ROOT/scripts/deps.sh"
}

# True when build/ holds a Ninja build of this checkout with tests and benchmarks switched on.
# Anything else (first run, a checkout that moved, a build/ configured by hand) is configured again.
pelora_configured() {
    local cache="$PELORA_BUILD/CMakeCache.txt"
    [[ -f "$PELORA_BUILD/build.ninja" && -f "$cache" ]] || return 1
    grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PELORA_ROOT" "$cache" &&
        grep -qxF "PELORA_TESTS:BOOL=ON" "$cache" &&
        grep -qxF "PELORA_BENCH:BOOL=ON" "$cache"
}

# Runs a build step with its output in build/LOGNAME.log; the log is shown only when the step fails.
pelora_quietly() {
    local what="$1" log="$PELORA_BUILD/$2.log"
    shift 2
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        pelora_fail "$what failed (the output above is kept in ${log#"$PELORA_ROOT"/})"
    fi
}

pelora_configure() {
    pelora_configured && return 0
    local cache="$PELORA_BUILD/CMakeCache.txt"
    # CMake refuses a cache written for another source folder; a moved checkout starts afresh.
    if [[ -f "$cache" ]] && ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$PELORA_ROOT" "$cache"; then
        rm -rf "$cache" "$PELORA_BUILD/CMakeFiles"
    fi
    pelora_quietly "configuring build/ with CMake" configure \
        cmake -S "$PELORA_ROOT" -B "$PELORA_BUILD" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DPELORA_TESTS=ON -DPELORA_BENCH=ON
}

# pelora_build [TARGET...]: builds the targets (all of them when none is named).
# CMake re-runs its own configure step from here whenever a CMakeLists.txt changed.
pelora_build() {
    local -a targets=()
    local t
    for t in "$@"; do targets+=(--target "$t"); done
    pelora_quietly "building ${*:-all targets}" build \
        cmake --build "$PELORA_BUILD" "${targets[@]}" -j "$PELORA_JOBS"
}

# The content pack the game loads by default (pictures, sounds, hint tables as bundles).
pelora_build_content() {
    bash "$PELORA_ROOT/scripts/content.sh"
}

# The game's own cut of its fonts, build/fonts (where the checkout's game looks for it). Without
# it the game draws with the whole faces, so a failure is only a warning.
pelora_build_fonts() {
    bash "$PELORA_ROOT/scripts/web/fonts.sh" "$PELORA_ROOT/build/fonts" ||
        echo "pelora: the fonts' cut was not made; the game draws with the whole fonts" >&2
}

# Everything both commands need before they start a program.
pelora_prepare() {
    pelora_deps
    mkdir -p "$PELORA_BUILD"
    # ./run and ./test may start at the same time; two CMakes or ninjas in one build directory
    # trip over each other, so the second waits for the first. The lock's descriptor is closed
    # again before the game starts.
    (
        flock 9
        pelora_configure
        pelora_build "$@"
        pelora_build_content
        pelora_build_fonts
    ) 9>"$PELORA_BUILD/.lock"
}
