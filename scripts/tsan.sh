#!/usr/bin/env bash
# The ad tests under the thread sanitizer, in a build of their own:
#   scripts/tsan.sh [BUILD_DIR]      (default: build-tsan beside the sources)
# The primary ad network answers from a worker thread; the sanitizer watches every hand-over.
set -euo pipefail
src=$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)
build=${1:-$src/build-tsan}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELORA_TSAN=ON >/dev/null
ninja -C "$build" -j"${PELORA_JOBS:-$(nproc)}" pelora pelora_ad_tests
# Some kernels randomise the address space more than this sanitizer can map around.
run=()
if ! "$build/pelora_ad_tests" --gtest_list_tests >/dev/null 2>&1 && command -v setarch >/dev/null; then
    run=(setarch "$(uname -m)" -R)
fi
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}" "${run[@]}" "$build/pelora_ad_tests" "${@:2}"
