#!/usr/bin/env bash
# The game's page beside the desktop game:
#   - the page's size: pelora.wasm, pelora.js, pelora.data (and the fonts in it), raw and gzip;
#   - the start to the title's first frame in headless Chromium (a fresh profile each time: the
#     wasm is fetched and compiled), beside the desktop binary's start to its first title frame
#     in a window under Xvfb;
#   - the CPU of the whole browser process tree while the game stands still in room 0 (20 s
#     inside a 40 s wait of bench/web_idle.txt), beside the desktop game's in the same moment.
# RUNS (default 3) runs give min / median / max.
#   bench/web.sh [BUILD_DIR]     (default: build, with its content pack; the page: build-web/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
runs="${RUNS:-3}"
page=$(bash "$root/scripts/web/build.sh" | tail -n 1)
work=$(mktemp -d)
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
server=
trap 'kill $xvfb ${server:-} 2>/dev/null || true; rm -rf "$work"' EXIT
cp "$page"/* "$root"/bench/web_idle.txt "$root"/bench/title.txt "$work/"
/usr/bin/python3 "$root/scripts/web/serve.py" "$work" "$build/content" --address-file "$work/address" >/dev/null &
server=$!
for _ in $(seq 100); do [[ -f $work/address && -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.1; done
address=$(cat "$work/address")

ticks=$(getconf CLK_TCK)
# CPU seconds so far of PID and all its descendants.
tree_cpu() {
  local pids
  pids=$(ps -e -o pid=,ppid= | awk -v root="$1" '{ kids[$2] = kids[$2] " " $1 }
    END { n = split(root, q, " "); while (n) { p = q[n--]; print p; m = split(kids[p], k, " "); for (i = 1; i <= m; i++) q[++n] = k[i] } }')
  for p in $pids; do cat "/proc/$p/stat" 2>/dev/null; done |
    awk -v t="$ticks" '{ sub(/^.*\) /, ""); s += $12 + $13 } END { printf "%.3f", s / t }'
}
# CPU per second of PID's tree from 26 s to 46 s after it started (the still room).
idle_rate() {
  sleep 26
  local c0 c1
  c0=$(tree_cpu "$1"); sleep 20; c1=$(tree_cpu "$1")
  awk -v a="$c0" -v b="$c1" 'BEGIN { printf "%.3f", (b - a) / 20 }'
}
stats() { sort -n | awk '{ v[NR] = $1 } END { printf "min %s / median %s / max %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

echo "page size:"
for f in pelora.wasm pelora.js pelora.data; do
  printf '  %-12s %9d bytes, %9d gzip\n' "$f" "$(stat -c %s "$work/$f")" "$(gzip -9c "$work/$f" | wc -c)"
done
fonts=$(cat "$root"/build-web/data/fonts/* | wc -c)
printf '  %-12s %9d bytes of pelora.data (%s)\n' "fonts" "$fonts" "$(cd "$root/build-web/data/fonts" && echo *)"

page_title=() desktop_title=() page_idle=() desktop_idle=()
for r in $(seq "$runs"); do
  rm -rf "$work/profile" "$work/out"; mkdir -p "$work/profile" "$work/out"
  /usr/bin/python3 "$root/tests/web/drive.py" chromium "$work/profile" "$work/out" \
    "${address}index.html?window=450x800&lang=en&script=title.txt" >"$work/title.log" 2>&1 || true
  page_title+=("$(grep -o 'title after [0-9]*' "$work/title.log" | grep -o '[0-9]*$' || echo -)")
  rm -rf "$work/d"
  t0=$(date +%s%N)
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$build/pelora" --window 450x800 --lang en --data-dir "$work/d/data" \
    --cache-dir "$work/d/cache" --content-url "file://$build/content/" --script "$work/title.txt" >/dev/null 2>&1 || true
  desktop_title+=("$((($(date +%s%N) - t0) / 1000000))")

  rm -rf "$work/profile" "$work/out"; mkdir -p "$work/profile" "$work/out"
  /usr/bin/python3 "$root/tests/web/drive.py" chromium "$work/profile" "$work/out" \
    "${address}index.html?window=450x800&lang=en&script=web_idle.txt" >/dev/null 2>&1 &
  pid=$!; page_idle+=("$(idle_rate $pid)"); wait $pid || true
  rm -rf "$work/d"
  DISPLAY=$display SDL_AUDIODRIVER=dummy "$build/pelora" --window 450x800 --lang en --data-dir "$work/d/data" \
    --cache-dir "$work/d/cache" --content-url "file://$build/content/" --script "$work/web_idle.txt" >/dev/null 2>&1 &
  pid=$!; desktop_idle+=("$(idle_rate $pid)"); wait $pid || true
done
echo "start to the title's first frame (ms), $runs runs:"
echo "  page in headless Chromium: $(printf '%s\n' "${page_title[@]}" | stats)"
echo "  desktop game in a window:  $(printf '%s\n' "${desktop_title[@]}" | stats)"
echo "CPU standing still in room 0 (CPU seconds per second, whole process tree):"
echo "  page in headless Chromium: $(printf '%s\n' "${page_idle[@]}" | stats)"
echo "  desktop game in a window:  $(printf '%s\n' "${desktop_idle[@]}" | stats)"
