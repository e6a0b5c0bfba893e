#!/bin/bash
# The page's tests in headless Chromium (./test runs them after the CTest tests):
#   1. the page loads and a script (tests/web/new_game.txt, fed through ?script=) plays the
#      title into the game scene and its first steps;
#   2. the screenshot it takes is compared with the desktop game's of the same script
#      (headless, the same moment), tolerantly: the browser scales and blends in its own way;
#   3. the page opened again in the same browser profile continues the saved game
#      (tests/web/continue.txt).
# Needs the desktop build with its content pack (build/, as ./test makes it); builds the page
# (and the wasm dependency cache on a fresh machine) first. Prints the start time to the title.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
desktop=${PELORA_BUILD:-$root/build}
content=$desktop/content
[[ -f $content/pelora/Android/manifest.json ]] || { echo "web test: no content pack in $content (./test builds it)" >&2; exit 1; }
command -v chromium >/dev/null || { echo "web test: chromium is missing (scripts/deps.sh)" >&2; exit 1; }
page=$(bash "$here/build.sh" | tail -n 1)

work=$(mktemp -d "${TMPDIR:-/tmp}/pelora-web-test.XXXXXX")
server=
# The server ends by the signal, so its status is not the test's: under set -e a bare wait in
# this trap would make the script's own exit status 143.
cleanup() {
  if [[ -n $server ]]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work"/{profile,shots,desktop}
cp "$root"/tests/web/*.txt "$work/"
/usr/bin/python3 "$here/serve.py" "$work" "$content" --address-file "$work/address" >/dev/null &
server=$!
# The page's files beside the scripts: one folder served, the pack under /content/.
cp "$page"/* "$work/"
for _ in $(seq 100); do [[ -f $work/address ]] && break; sleep 0.1; done
[[ -f $work/address ]] || { echo "web test: the page's server did not start" >&2; exit 1; }
address=$(cat "$work/address")

status=0
/usr/bin/python3 "$root/tests/web/drive.py" chromium "$work/profile" "$work/shots" \
  "${address}index.html?window=450x800&lang=en&script=new_game.txt" \
  "${address}index.html?window=450x800&lang=en&script=continue.txt" || status=1
if ((status == 0)); then
  # The desktop game's picture of the same moment: the same script, headless, its own folders.
  sed 's|/shots/|'"$work"'/desktop/|' "$root/tests/web/new_game.txt" >"$work/desktop.txt"
  if ! "$desktop/pelora" --headless --lang en --data-dir "$work/desktop/data" --cache-dir "$work/desktop/cache" \
      --content-url "file://$content/" --script "$work/desktop.txt" >"$work/desktop/log" 2>&1; then
    tail -n 20 "$work/desktop/log" >&2
    echo "web test: the desktop game did not play the same script" >&2
    status=1
  elif ! /usr/bin/python3 "$root/tests/web/compare.py" "$work/shots/first_steps.png" "$work/desktop/first_steps.png"; then
    mkdir -p "$desktop/web-test"
    cp "$work/shots/first_steps.png" "$desktop/web-test/page.png"
    cp "$work/desktop/first_steps.png" "$desktop/web-test/desktop.png"
    echo "web test: the page's picture differs from the desktop's (kept in ${desktop#"$root"/}/web-test/)" >&2
    status=1
  fi
fi
((status == 0)) && echo "web test: the page plays, looks like the desktop game and continues after a reload"
exit "$status"
