#!/bin/bash
# Builds the game's page into build-web/page/: the wasm dependency cache when it is missing
# (scripts/web/deps.sh), the subset fonts (scripts/web/fonts.sh), the game with emcmake cmake
# (a build folder of its own, never the desktop's build/), and index.html with its glue.
#   scripts/web/build.sh            quiet; the log is build-web/build.log, shown on failure
#   PELORA_JOBS=N                   parallel jobs
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$here/env.sh"
out=${PELORA_WEB_BUILD:-$root/build-web}
jobs=${PELORA_JOBS:-$(nproc)}
mkdir -p "$out"
log=$out/build.log
quietly() {
  local what=$1; shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "web: $what failed (the output above is kept in $log)" >&2
    exit 1
  fi
}
PELORA_JOBS=$jobs bash "$here/deps.sh"
bash "$here/fonts.sh" "$out/fonts"
quietly "configuring $out" emcmake cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DPELORA_WEB_FONTS="$out/fonts"
quietly "building the page" cmake --build "$out" -j "$jobs"
page=$out/page
mkdir -p "$page"
cp "$root"/web/index.html "$root"/web/glue.js "$out"/pelora.js "$out"/pelora.wasm "$out"/pelora.data "$page/"
echo "$page"
