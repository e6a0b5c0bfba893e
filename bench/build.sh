#!/usr/bin/env bash
# Builds what the benchmarks run: the game, build/pelora_bench, build/minimal_sdl and the content
# pack, in the one build directory that ./run and ./test share.
#   bench/build.sh
set -euo pipefail
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../scripts/common.sh"
pelora_prepare pelora pelora_bench minimal_sdl
