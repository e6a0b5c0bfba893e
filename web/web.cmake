# The game for the browser: the same sources as the desktop game, linked by emcc into
# pelora.js + pelora.wasm + pelora.data (the scene designs, resources, deployment settings and
# the subset fonts, preloaded into the page's file system). Included from CMakeLists.txt when
# the toolchain is emscripten's (scripts/web/toolchain.cmake); nothing else of the desktop build
# (tests, tools, the package) is made here.
#
# What cannot work in a page has a browser form under src/platform/web/: downloads through
# emscripten_fetch, the ad network's worker as timers of the main loop, SHA-256 without OpenSSL.
# The store's SQLite lives on IDBFS (web/glue.js mounts and syncs it).

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_mixer SDL2_image)
pkg_check_modules(SQLITE REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# harfbuzz asks for -pthread, which would need shared memory (and so special headers) in the page.
foreach(t PkgConfig::SDL2 PkgConfig::SQLITE PkgConfig::LIBZIP PkgConfig::PNG)
  foreach(prop INTERFACE_LINK_OPTIONS INTERFACE_COMPILE_OPTIONS INTERFACE_LINK_LIBRARIES)
    get_target_property(v ${t} ${prop})
    if(v)
      list(REMOVE_ITEM v -pthread)
      set_target_properties(${t} PROPERTIES ${prop} "${v}")
    endif()
  endforeach()
endforeach()

# A static link needs the libraries' own dependencies (FreeType, HarfBuzz, libpng, zlib), by
# path: emcc takes -lSDL2_mixer and the like as requests for its own downloaded ports.
set(PELORA_WEB_LIBS)
foreach(name ${SDL2_STATIC_LIBRARIES} ${SQLITE_STATIC_LIBRARIES} ${LIBZIP_STATIC_LIBRARIES} ${PNG_STATIC_LIBRARIES})
  if(EXISTS ${PELORA_WEB_PREFIX}/lib/lib${name}.a)
    list(APPEND PELORA_WEB_LIBS ${PELORA_WEB_PREFIX}/lib/lib${name}.a)
  endif()
endforeach()
list(REMOVE_DUPLICATES PELORA_WEB_LIBS)

# nlohmann/json is header-only: the host's copy, alone in a folder of its own (the host's
# /usr/include must not be seen by emcc).
set(PELORA_WEB_HOST_INCLUDE ${CMAKE_BINARY_DIR}/host-include)
if(NOT EXISTS /usr/include/nlohmann/json.hpp)
  message(FATAL_ERROR "nlohmann/json.hpp is missing: install nlohmann-json3-dev (scripts/deps.sh)")
endif()
file(COPY /usr/include/nlohmann DESTINATION ${PELORA_WEB_HOST_INCLUDE})
add_library(pelora_web_json INTERFACE)
target_include_directories(pelora_web_json SYSTEM INTERFACE ${PELORA_WEB_HOST_INCLUDE})
add_library(nlohmann_json::nlohmann_json ALIAS pelora_web_json)

# The page's C++ library keeps coroutines in std::experimental: web/compat/coroutine.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/web/compat)

# The game throws and catches (scene design errors): emscripten's exception support, both ways.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

include(cmake/targets.cmake)
target_link_libraries(pelora_platform PRIVATE PkgConfig::SDL2 PkgConfig::SQLITE PkgConfig::LIBZIP PkgConfig::PNG ${PELORA_WEB_LIBS})
# The page's file system holds the game's data at /pelora (see PELORA_WEB_DATA below).
target_compile_definitions(pelora_platform PUBLIC PELORA_SOURCE_DIR="/pelora")

# The files the page preloads: the game's data as the checkout has it, plus the subset fonts
# scripts/web/fonts.sh made (PELORA_WEB_FONTS, a folder; empty: no fonts, text is not drawn).
set(PELORA_WEB_FONTS "" CACHE PATH "folder of the subset fonts the page preloads (scripts/web/fonts.sh)")
set(PELORA_WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(PELORA_WEB_FONT_FILES)
file(GLOB_RECURSE PELORA_WEB_DATA_FILES CONFIGURE_DEPENDS data/scenes/*.json data/scenes/*.png data/resources/*)
if(PELORA_WEB_FONTS)
  file(GLOB PELORA_WEB_FONT_FILES CONFIGURE_DEPENDS ${PELORA_WEB_FONTS}/*.ttf ${PELORA_WEB_FONTS}/*.otf)
  list(APPEND PELORA_WEB_DATA_FILES ${PELORA_WEB_FONT_FILES})
endif()
set(PELORA_WEB_COPY_FONTS)
if(PELORA_WEB_FONT_FILES)
  set(PELORA_WEB_COPY_FONTS COMMAND ${CMAKE_COMMAND} -E copy ${PELORA_WEB_FONT_FILES} ${PELORA_WEB_DATA}/fonts)
endif()
add_custom_command(OUTPUT ${PELORA_WEB_DATA}/.staged
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PELORA_WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PELORA_WEB_DATA}/data ${PELORA_WEB_DATA}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/scenes ${PELORA_WEB_DATA}/data/scenes
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${PELORA_WEB_DATA}/data/scenes/parts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/resources ${PELORA_WEB_DATA}/data/resources
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/deployment.json ${PELORA_WEB_DATA}/data/deployment.json
  ${PELORA_WEB_COPY_FONTS}
  COMMAND ${CMAKE_COMMAND} -E touch ${PELORA_WEB_DATA}/.staged
  DEPENDS ${PELORA_WEB_DATA_FILES} ${CMAKE_SOURCE_DIR}/data/deployment.json
  COMMENT "Staging the page's data")
add_custom_target(pelora_web_data DEPENDS ${PELORA_WEB_DATA}/.staged)

add_dependencies(pelora pelora_web_data)
set_target_properties(pelora PROPERTIES SUFFIX .js)
target_link_options(pelora PRIVATE
  -sFETCH=1 -sFETCH_SUPPORT_INDEXEDDB=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain -sEXIT_RUNTIME=0
  # SDL's audio waits for the first click or tap (browsers start audio contexts suspended).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_funcs.json"
  --preload-file ${PELORA_WEB_DATA}@/pelora
  --exclude-file ${PELORA_WEB_DATA}/.staged)
set_property(TARGET pelora APPEND PROPERTY LINK_DEPENDS ${PELORA_WEB_DATA}/.staged ${CMAKE_SOURCE_DIR}/web/library_funcs.json)
