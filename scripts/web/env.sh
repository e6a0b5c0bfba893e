# Sourced by the web build scripts: where the wasm dependency cache lives and how emscripten
# is run on this machine. The cache is per machine, outside the checkout, so it is built once.
PELORA_WEB_CACHE=${PELORA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/pelora-web}
PELORA_WEB_PREFIX=$PELORA_WEB_CACHE/prefix
export PELORA_WEB_CACHE PELORA_WEB_PREFIX

# Debian's emscripten looks for acorn where this node does not.
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten cache is frozen and read-only: use a config and a cache of our own.
export EM_CONFIG=$PELORA_WEB_CACHE/emscripten.config
export EM_CACHE=$PELORA_WEB_CACHE/em-cache
# pkg-config sees only the cache's libraries, never the host's.
export PKG_CONFIG_LIBDIR=$PELORA_WEB_PREFIX/lib/pkgconfig:$PELORA_WEB_PREFIX/share/pkgconfig
unset PKG_CONFIG_PATH
