# What the window benchmarks share, sourced by them after `set -euo pipefail`:
#   root     the checkout
#   build    the build folder, the script's first argument (default: build; the content pack is
#            BUILD_DIR/content)
#   work     a folder of the run's own, removed at the end unless KEEP_WORK is set
#   an Xvfb server of its own on a random display, DISPLAY set to it, sound to the dummy driver.
# A script that starts more processes (a web server, busy loops) appends their ids to
# cleanup_pids; they are ended with the Xvfb server when the script exits.
root="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
cleanup_pids=($!)
work="$(mktemp -d)"
window_bench_cleanup() {
    kill "${cleanup_pids[@]}" 2>/dev/null || true
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap window_bench_cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY="$display" SDL_AUDIODRIVER=dummy
