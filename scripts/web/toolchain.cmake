# Builds for the browser against the wasm dependency cache that scripts/web/deps.sh fills:
#   source scripts/web/env.sh
#   emcmake cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=scripts/web/toolchain.cmake
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(NOT DEFINED PELORA_WEB_PREFIX)
  if(DEFINED ENV{PELORA_WEB_PREFIX})
    set(PELORA_WEB_PREFIX "$ENV{PELORA_WEB_PREFIX}")
  elseif(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(PELORA_WEB_PREFIX "$ENV{XDG_CACHE_HOME}/pelora-web/prefix")
  else()
    set(PELORA_WEB_PREFIX "$ENV{HOME}/.cache/pelora-web/prefix")
  endif()
endif()
set(PELORA_WEB_PREFIX "${PELORA_WEB_PREFIX}" CACHE PATH "wasm dependency cache (scripts/web/deps.sh)")
if(NOT EXISTS "${PELORA_WEB_PREFIX}/lib")
  message(FATAL_ERROR "no wasm dependency cache at ${PELORA_WEB_PREFIX}: run scripts/web/deps.sh")
endif()

# The emscripten toolchain searches only its sysroot; the cache is a second root.
list(APPEND CMAKE_FIND_ROOT_PATH "${PELORA_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${PELORA_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${PELORA_WEB_PREFIX}/lib/pkgconfig:${PELORA_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Try-run checks would run node with flags this node refuses; give the wasm32 answers.
set(SIZEOF_OFF_T 8 CACHE STRING "")
set(HAVE_SIZEOF_OFF_T TRUE CACHE BOOL "")
set(SIZEOF_SIZE_T 4 CACHE STRING "")
set(HAVE_SIZEOF_SIZE_T TRUE CACHE BOOL "")
