#!/bin/bash
# Builds the game's dependencies for the browser (wasm, static) from Debian's source packages
# into the per-machine cache (scripts/web/env.sh), so a machine pays for it once.
#   scripts/web/deps.sh            build what is missing
#   PELORA_JOBS=N                  parallel jobs (default 4)
# Each library leaves a stamp in $PELORA_WEB_CACHE/stamps and its log in $PELORA_WEB_CACHE/logs;
# a failing step says which one and where its log is.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/env.sh"
jobs=${PELORA_JOBS:-4}
C=$PELORA_WEB_CACHE P=$PELORA_WEB_PREFIX
mkdir -p "$C"/{src,build,logs,stamps,apt/lists/partial,apt/cache/archives/partial} "$P"/{lib/pkgconfig,include}
times=$C/logs/times.txt
# One build of the cache at a time: two would share build folders.
exec 9>"$C/lock"
flock -n 9 || { echo "web deps: waiting for another build of $C ..." >&2; flock 9; }

die() { echo "web deps: $1 failed, see $2" >&2; tail -n 15 "$2" >&2 || true; exit 1; }

# step NAME FUNCTION: runs FUNCTION once (stamp), logged, timed.
step() {
  local name=$1 fn=$2 log=$C/logs/$1.log
  [[ -f $C/stamps/$name ]] && return 0
  echo "web deps: $name ..." >&2
  local t0=$SECONDS
  local rc=0
  # Not under || : a function called there would run with errexit off.
  set +e; ( set -euxo pipefail; "$fn" ) >"$log" 2>&1; rc=$?; set -e
  [[ $rc -eq 0 ]] || die "$name" "$log"
  echo "$name $((SECONDS - t0)) s" >>"$times"
  touch "$C/stamps/$name"
}

tools() {
  local missing=()
  command -v emcc >/dev/null || missing+=(emscripten)
  command -v dpkg-source >/dev/null || missing+=(dpkg-dev)
  command -v cmake >/dev/null || missing+=(cmake)
  command -v ninja >/dev/null || missing+=(ninja-build)
  command -v pkg-config >/dev/null || missing+=(pkg-config)
  command -v tclsh >/dev/null || missing+=(tcl)
  command -v make >/dev/null || missing+=(make)
  [[ ${#missing[@]} -eq 0 ]] && return 0
  if [[ $(id -u) -eq 0 ]]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  else
    echo "web deps: missing ${missing[*]}; run: sudo apt-get install -y ${missing[*]}" >&2; exit 1
  fi
}

emconfig() {
  # Debian's config with a writable cache of our own, seeded from Debian's prebuilt system libraries.
  sed -e '/^FROZEN_CACHE/d' -e '/^CACHE/d' /usr/share/emscripten/.emscripten >"$EM_CONFIG.tmp"
  printf "\nFROZEN_CACHE = False\nCACHE = '%s'\n" "$EM_CACHE" >>"$EM_CONFIG.tmp"
  rm -rf "$EM_CACHE"; mkdir -p "$EM_CACHE"
  cp -a /usr/share/emscripten/cache/sysroot /usr/share/emscripten/cache/sysroot_install.stamp "$EM_CACHE/"
  mv "$EM_CONFIG.tmp" "$EM_CONFIG"
  echo 'int main(void){return 0;}' >"$C/build/hello.c"
  emcc "$C/build/hello.c" -o "$C/build/hello.js"
  node --no-experimental-fetch "$C/build/hello.js"
}

# A private apt configuration with deb-src lines for the machine's own mirror; /etc is not touched.
aptconf() {
  local codename uri key
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
    key=$(awk '/^Signed-By:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  else
    uri=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /:\/\//) {print $i; exit}}' /etc/apt/sources.list)
  fi
  [[ -n $uri ]] || { echo "no Debian mirror found in the sources list"; return 1; }
  key=${key:-/usr/share/keyrings/debian-archive-keyring.gpg}
  # Only the release itself: security-update source archives are not always served.
  echo "deb-src [signed-by=$key] $uri $codename main" >"$C/apt/sources.list"
  cat >"$C/apt/apt.conf" <<CONF
Dir::Etc::SourceList "$C/apt/sources.list";
Dir::Etc::SourceParts "$C/apt/sources.list.d";
Dir::State::Lists "$C/apt/lists";
Dir::Cache "$C/apt/cache";
CONF
  mkdir -p "$C/apt/sources.list.d"
  APT_CONFIG=$C/apt/apt.conf apt-get update
}

# fetch SRCPKG: unpacks Debian's source of SRCPKG into $C/src/SRCPKG (one version, once).
fetch() {
  local pkg=$1 d=$C/src/$1
  [[ -d $d/tree ]] && return 0
  rm -rf "$d"; mkdir -p "$d"
  (cd "$d" && APT_CONFIG=$C/apt/apt.conf apt-get source --only-source "$pkg")
  local tree
  tree=$(find "$d" -mindepth 1 -maxdepth 1 -type d | head -1)
  mv "$tree" "$d/tree"
}

# cm SRCPKG [cmake args]: configure, build and install a CMake project of the cache.
cm() {
  local pkg=$1; shift
  fetch "$pkg"
  rm -rf "$C/build/$pkg"
  emcmake cmake -S "$C/src/$pkg/tree" -B "$C/build/$pkg" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/toolchain.cmake" -DPELORA_WEB_PREFIX="$P" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$P" -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$C/build/$pkg" -j "$jobs"
  cmake --install "$C/build/$pkg"
}

b_zlib() {
  fetch zlib
  rm -rf "$C/build/zlib"; cp -a "$C/src/zlib/tree" "$C/build/zlib"
  cd "$C/build/zlib"
  emconfigure ./configure --static --prefix="$P"
  emmake make -j "$jobs" libz.a
  emmake make install-libLTLIBRARIES install-data 2>/dev/null || emmake make install
}
b_libpng() { cm libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF -DZLIB_ROOT="$P"; }
b_freetype() {
  cm freetype -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$P"
}
b_harfbuzz() {
  cm harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_GOBJECT=OFF -DHB_HAVE_ICU=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
}
b_sdl2() { cm libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON; }
b_sdl2_image() {
  cm libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}
b_sdl2_ttf() {
  cm libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=ON
}
b_sdl2_mixer() {
  cm libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MINIMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
}
b_sqlite() {
  fetch sqlite3
  local b=$C/build/sqlite3
  rm -rf "$b"; mkdir -p "$b/native"
  # The amalgamation is generated by a native build of the tree's tools (tclsh).
  (cd "$b/native" && "$C/src/sqlite3/tree/configure" --disable-tcl && make -j "$jobs" sqlite3.c)
  local v
  v=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$b/native/sqlite3.h")
  emcc -O2 -c "$b/native/sqlite3.c" -o "$b/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$P/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/native/sqlite3.h" "$b/native/sqlite3ext.h" "$P/include/"
  cat >"$P/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$P
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: SQLite
Description: SQL database engine (wasm, single-threaded)
Version: $v
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
}
b_libzip() {
  cm libzip -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DENABLE_GNUTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_COMMONCRYPTO=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF \
    -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF -DZLIB_ROOT="$P"
}

# The SDL satellite libraries install no pkg-config files when built with CMake: write them.
satellite_pc() { # NAME HEADER PREFIX REQUIRES
  local h=$P/include/SDL2/$2 v
  [[ -f $h && -f $P/lib/lib$1.a ]] || return 0
  v=$(awk -v p="$3" '$1=="#define" && $2==p"_MAJOR_VERSION"{a=$3} $2==p"_MINOR_VERSION"{b=$3} $2==p"_PATCHLEVEL"{c=$3} END{print a"."b"."c}' "$h")
  cat >"$P/lib/pkgconfig/$1.pc" <<PC
prefix=$P
libdir=\${prefix}/lib
includedir=\${prefix}/include
Name: $1
Description: $1 (wasm, static)
Version: $v
Requires: sdl2 >= 2.0.9
Requires.private: $4
Libs: -L\${libdir} -l$1
Cflags: -I\${includedir}/SDL2
PC
}

tools
step emscripten emconfig
step apt aptconf
only=${1:-}
for lib in zlib libpng freetype harfbuzz sdl2 sdl2_image sdl2_ttf sdl2_mixer sqlite libzip; do
  [[ -z $only || $only == "$lib" ]] || continue
  step "$lib" "b_$lib"
done
satellite_pc SDL2_image SDL_image.h SDL_IMAGE "libpng zlib"
satellite_pc SDL2_ttf SDL_ttf.h SDL_TTF "freetype2 harfbuzz"
satellite_pc SDL2_mixer SDL_mixer.h SDL_MIXER ""
echo "web deps: ready in $P ($(du -sh "$C" | cut -f1) in all)" >&2
