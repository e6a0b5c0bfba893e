#!/usr/bin/env bash
# Peak resident memory of the game window after opening every view that opens without items
# (the all-rooms walk of the whole-program tests, in a real window), beside the minimal SDL2
# program that presents one full-window texture every frame. Runs under its own Xvfb.
#   bench/window_memory.sh [BUILD_DIR]     (default: build; the content pack: BUILD_DIR/content)
set -euo pipefail
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/window_lib.sh"

# The walk starts in the game scene behind the loading scene; the three doors are open.
mkdir -p "$work/data"
python3 - "$work/data/store.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
for k in ("PL00_Set_Item_Handle00_00", "PL00_CheckRoom04Door00Button", "PL00_CheckRoom05Door00"):
    db.execute("INSERT INTO store VALUES (?, 'int', 1)", (k,))
db.commit()
PY
# The walk twice: the second loop shows only pictures the first one showed, so what it decodes
# is what the texture cache did not keep. The screenshot line in the log marks the turn.
{
    echo "wait 5.5"
    sed -n '/^# room 0/,$p' "$root/tests/e2e/scripts/walk_all_rooms.txt"
    echo "screenshot $work/turn.png"
    sed -n '/^# room 0/,$p' "$root/tests/e2e/scripts/walk_all_rooms.txt"
} > "$work/walk.txt"

# Peak resident size in kB of one command; a failing command stops the measurement.
peak() {
    if ! /usr/bin/time -o "$work/peak" -f %M "$@" >"$work/out" 2>&1; then
        echo "window_memory: $1 failed:" >&2
        tail -5 "$work/out" >&2
        exit 1
    fi
    cat "$work/peak"
}

minimal=$(peak "${MINIMAL_SDL:-$build/minimal_sdl}" --seconds 5 --window 450x800)
game=$(peak "$build/pelora" --window 450x800 --platform editor --data-dir "$work/data" --cache-dir "$work/cache" \
    --content-url "file://$build/content/" --scene "$root/data/scenes/LoadPeloraScene.json" --script "$work/walk.txt")
[ -n "${WINDOW_MEMORY_LOG:-}" ] && cp "$work/out" "$WINDOW_MEMORY_LOG"
# Pictures decoded in each loop (the renderer logs every decode).
first=$(sed -n "1,/screenshot .*turn.png/p" "$work/out" | grep -c "' decoded (" || true)
second=$(sed -n "/screenshot .*turn.png/,\$p" "$work/out" | grep -c "' decoded (" || true)
awk -v m="$minimal" -v g="$game" -v a="$first" -v b="$second" 'BEGIN {
    printf "minimal SDL2 program:             %6.1f MB peak resident\n", m/1024
    printf "pelora, every view twice:         %6.1f MB peak resident, %.2f x the minimal program (goal <= 1.3)\n", g/1024, g/m
    printf "pictures decoded: first loop %d, second loop %d (goal: 0)\n", a, b
}'
