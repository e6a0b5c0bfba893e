#!/bin/bash
# Builds scripts/web/smoke.c against the wasm dependency cache with emcc and runs it in node.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"
out=$PELORA_WEB_CACHE/build/smoke
mkdir -p "$out"
emcc -O2 "$here/smoke.c" -o "$out/smoke.js" \
  $(pkg-config --cflags --static SDL2_ttf SDL2_image SDL2_mixer sqlite3 libzip) \
  $(pkg-config --libs --static SDL2_ttf SDL2_image SDL2_mixer sqlite3 libzip)
node --no-experimental-fetch "$out/smoke.js"
