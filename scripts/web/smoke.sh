#!/bin/bash
# Builds scripts/web/smoke.c against the wasm dependency cache with emcc and runs it in node.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"
out=$PELORA_WEB_CACHE/build/smoke
mkdir -p "$out"
mods="SDL2_ttf SDL2_image SDL2_mixer sqlite3 libzip"
# emcc reads -lSDL2_mixer and the like as requests for its own downloaded ports, and -pthread
# would need shared memory in the page: name the cache's archives by path, without threads.
libs=()
for a in $(pkg-config --libs-only-l --static $mods); do
  f=$PELORA_WEB_PREFIX/lib/lib${a#-l}.a
  [[ -f $f ]] && libs+=("$f") || libs+=("$a")
done
emcc -O2 "$here/smoke.c" -o "$out/smoke.js" $(pkg-config --cflags --static $mods) "${libs[@]}"
node --no-experimental-fetch "$out/smoke.js"
