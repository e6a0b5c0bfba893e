#!/bin/bash
# ./run --web: builds the page (scripts/web/build.sh) and serves it with the content pack of
# the desktop build (build/content, which ./run makes first) on 127.0.0.1, until Ctrl-C.
#   PELORA_WEB_PORT=N     the port (default 8000; 0 takes a free one)
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
content=${PELORA_BUILD:-$root/build}/content
page=$(bash "$here/build.sh" | tail -n 1)
exec /usr/bin/python3 "$here/serve.py" "$page" "$content" --port "${PELORA_WEB_PORT:-8000}"
