#!/usr/bin/env bash
# The whole-process CPU cost of the real game in a window, phase by phase, each as a ratio to a
# bare SDL2 program that presents one full-window texture every frame at the same 24 frames per
# second (build/minimal_sdl), measured in the same run under the same Xvfb:
#   - the title's blur intro (from its first blurred frame to the buttons),
#   - the title standing still after it,
#   - a wall view of room 0 standing still,
#   - views sliding (the turn buttons tapped one after the other),
#   - the loading scene's bar moving while nginx on loopback sends the pack at 1 MB a second.
# Start-up is never counted: each figure is the CPU time between two moments inside a phase,
# read from /proc, over the wall time between them. RUNS (default 3) runs give min/median/max.
#   bench/window_cpu.sh [BUILD_DIR]     (default: build; the content pack: BUILD_DIR/content)
set -euo pipefail
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/window_lib.sh"
runs="${RUNS:-3}"

# CPU seconds of a process so far, all its threads (clock ticks of /proc/PID/stat).
ticks=$(getconf CLK_TCK)
cpu_of() { awk -v t="$ticks" '{ sub(/^.*\) /, ""); printf "%.3f", ($12 + $13) / t }' "/proc/$1/stat"; }
now() { date +%s.%N; }
# Waits until the log holds a line matching the pattern (or 60 s pass).
wait_for() {
    for _ in $(seq 3000); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.02; done
    echo "window_cpu: '$2' never appeared in the log" >&2
    return 1
}
# CPU per second of PID over SECONDS from now.
rate() {
    local c0 t0 c1 t1
    c0=$(cpu_of "$1"); t0=$(now)
    sleep "$2"
    c1=$(cpu_of "$1"); t1=$(now)
    awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" 'BEGIN { printf "%.5f", (b - a) / (e - s) }'
}

minimal_rate() {
    "$build/minimal_sdl" --seconds 14 --window 450x800 >/dev/null 2>&1 &
    local pid=$!
    sleep 2
    rate $pid 10
    wait $pid || true
}

# The title: the intro from its first blurred picture to the buttons, then 8 s of standing still.
title_rates() {
    local data="$work/title-$1" log="$work/title-$1.log"
    mkdir -p "$data"
    echo "wait 16" >"$work/title.txt"
    "$build/pelora" --window 450x800 --data-dir "$data" --cache-dir "$data/cache" \
        --content-url "file://$build/content/" --script "$work/title.txt" >"$log" 2>&1 &
    local pid=$! c0 t0 c1 t1
    wait_for "$log" "' blurred (" || return 1
    c0=$(cpu_of $pid); t0=$(now)
    wait_for "$log" "movie_title" || return 1
    c1=$(cpu_of $pid); t1=$(now)
    sleep 2
    local still
    still=$(rate $pid 8)
    wait $pid || true
    awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v r="$still" 'BEGIN { printf "%.5f %.5f\n", (b - a) / (e - s), r }'
}

# The game: a wall view standing still, then views sliding. The store holds the first door open;
# the script's first line logs a screenshot, which marks its start.
game_rates() {
    local data="$work/game-$1" log="$work/game-$1.log"
    mkdir -p "$data"
    python3 - "$data/store.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
db.execute("INSERT INTO store VALUES ('PL00_Set_Item_Handle00_00', 'int', 1)")
db.commit()
PY
    {
        echo "screenshot $work/start.png"
        echo "wait 6"
        echo "tap Btn_R00_R00Wall00_00"
        echo "wait 10"
        echo "tap zoomDBtn"
        echo "wait 1"
        for _ in $(seq 14); do echo "tap turnRBtn"; echo "wait 0.65"; done
        echo "wait 1"
    } >"$work/game.txt"
    "$build/pelora" --window 450x800 --platform editor --data-dir "$data" --cache-dir "$data/cache" \
        --content-url "file://$build/content/" --scene "$root/data/scenes/LoadPeloraScene.json" \
        --script "$work/game.txt" >"$log" 2>&1 &
    local pid=$! view slide
    wait_for "$log" "screenshot $work/start.png" || return 1
    sleep 7.5                   # the loading scene, the game's start-up, the view opening
    view=$(rate $pid 8)         # the wall view standing still
    sleep 1.8                   # back to the room
    slide=$(rate $pid 8)        # the turn buttons, one slide after the other
    wait $pid || true
    echo "$view $slide"
}

# nginx in the foreground on a free loopback port, every path in our folder, the pack's bytes
# held back to 1 MB a second: the pack's 8 MB keep the bar moving for several seconds.
start_nginx() {
    local port
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    mkdir -p "$work/nginx"
    cat >"$work/nginx/nginx.conf" <<CONF
$([ "$(id -u)" = 0 ] && echo "user root;")
daemon off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log warn;
events { worker_connections 64; }
http {
    access_log off;
    client_body_temp_path $work/nginx/body;
    proxy_temp_path $work/nginx/proxy;
    fastcgi_temp_path $work/nginx/fastcgi;
    uwsgi_temp_path $work/nginx/uwsgi;
    scgi_temp_path $work/nginx/scgi;
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:$port;
        root $build/content;
        limit_rate 1000k;
    }
}
CONF
    /usr/sbin/nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -e "$work/nginx/error.log" 2>"$work/nginx/stderr" &
    cleanup_pids+=($!)
    for _ in $(seq 100); do
        curl -s -o /dev/null "http://127.0.0.1:$port/" 2>/dev/null && break
        sleep 0.05
    done
    content_http="http://127.0.0.1:$port/"
}

# The loading scene over HTTP: from a second after it opens, 4 s of the bar moving.
loading_rate() {
    local data="$work/loading-$1" log="$work/loading-$1.log"
    mkdir -p "$data"
    echo "wait 14" >"$work/loading.txt"
    "$build/pelora" --window 450x800 --platform editor --data-dir "$data" --cache-dir "$data/cache" \
        --content-url "$content_http" --scene "$root/data/scenes/LoadPeloraScene.json" \
        --script "$work/loading.txt" >"$log" 2>&1 &
    local pid=$! r
    wait_for "$log" "scene LoadPeloraScene loaded" || return 1
    sleep 1
    r=$(rate $pid 4)
    grep -q "scene PL00_GameScene loaded" "$log" && echo "window_cpu: the pack arrived before the bar was measured" >&2
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    echo "$r"
}

start_nginx
results="$work/results"
for run in $(seq "$runs"); do
    m=$(minimal_rate)
    read -r intro title < <(title_rates "$run")
    read -r view slide < <(game_rates "$run")
    loading=$(loading_rate "$run")
    echo "$m $intro $title $view $slide $loading" >>"$results"
done

# min/median/max of each column, as ratios to the minimal program of the same run.
python3 - "$results" "$runs" <<'PY'
import statistics, sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1])]
names = [("the blur intro", 1, 1.2), ("the title standing still", 2, 0.25),
         ("a wall view standing still", 3, 0.25), ("views sliding", 4, 1.0), ("the loading bar moving", 5, 1.0)]
ms = [r[0] for r in rows]
print(f"minimal SDL2 program: {100*min(ms):.1f} / {100*statistics.median(ms):.1f} / {100*max(ms):.1f} % of a core "
      f"(min / median / max of {sys.argv[2]} runs)")
for name, col, goal in names:
    ratios = sorted(r[col] / r[0] for r in rows)
    cores = statistics.median(r[col] for r in rows)
    print(f"pelora, {name + ':':28s} {ratios[0]:.2f} / {statistics.median(ratios):.2f} / {ratios[-1]:.2f} x the minimal "
          f"program ({100*cores:.1f} % of a core; goal <= {goal})")
PY
