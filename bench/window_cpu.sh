#!/usr/bin/env bash
# The whole-process CPU cost of the game window: 10 s of a still scene and of a scene with a
# running tween, each beside a bare SDL2 program that presents one full-window texture every
# frame at the same 24 frames per second. Runs under its own Xvfb.
#   bench/window_cpu.sh [BUILD_DIR]     (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
seconds="${SECONDS_PER_RUN:-10}"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
echo "wait $seconds" > "$work/script.txt"

# CPU seconds (user + system) of one command, read from bash's accounting of its children.
cpu() {
    bash -c '"$@" >/dev/null 2>&1; times' _ "$@" | tail -1 |
        awk '{ split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%.3f", u[1]*60 + u[2] + s[1]*60 + s[2] }'
}

minimal=$(cpu "$build/minimal_sdl" --seconds "$seconds" --window 450x800)
still=$(cpu "$build/pelora" --window 450x800 --data-dir "$work/data" --scene "$root/tests/data/demo/still.json" --script "$work/script.txt")
moving=$(cpu "$build/pelora" --window 450x800 --data-dir "$work/data" --scene "$root/tests/data/demo/tween.json" --script "$work/script.txt")

awk -v m="$minimal" -v s="$still" -v t="$moving" -v secs="$seconds" 'BEGIN {
    printf "minimal SDL2 program: %.3f s CPU in %d s (%.1f%% of a core)\n", m, secs, 100*m/secs
    printf "pelora, still scene:  %.3f s CPU (%.1f%% of a core), %.2f x the minimal program (goal <= 0.25)\n", s, 100*s/secs, s/m
    printf "pelora, a tween runs: %.3f s CPU (%.1f%% of a core), %.2f x the minimal program (goal <= 1.2)\n", t, 100*t/secs, t/m
}'
