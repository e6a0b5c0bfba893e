# The game's targets, the same in both builds: the desktop's (CMakeLists.txt) and the page's
# (web/web.cmake, emscripten). Here are their sources and precompiled headers; each build then
# links its own libraries and sets its own definitions (PELORA_SOURCE_DIR among them).

# Nearly every source reads the behaviour and scene headers, and with them the JSON library:
# compiled once per target instead of once per file.
set(PELORA_COMMON_HEADERS <nlohmann/json.hpp> <string> <vector> <memory> <functional> <map> <unordered_map>)

# The engine layer: the only code that sees SDL, SQLite and the operating system, with the
# simulated ad networks. What cannot work in a page has a browser form under src/platform/web/
# that takes its place there: the transfer of a download (fetch instead of libcurl) and the ad
# network's worker (timers of the main loop instead of a thread).
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS src/platform/*.cpp src/platform/sdl/*.cpp src/platform/headless/*.cpp
  src/platform/ads/*.cpp)
if(EMSCRIPTEN)
  list(REMOVE_ITEM PLATFORM_SOURCES ${CMAKE_SOURCE_DIR}/src/platform/Download.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/ads/AdWorker.cpp)
  file(GLOB PLATFORM_WEB_SOURCES CONFIGURE_DEPENDS src/platform/web/*.cpp)
  list(APPEND PLATFORM_SOURCES ${PLATFORM_WEB_SOURCES})
endif()
add_library(pelora_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(pelora_platform PUBLIC src)
target_link_libraries(pelora_platform PUBLIC nlohmann_json::nlohmann_json)
# The version reaches the one file that prints it, so a new version rebuilds only that file.
set_source_files_properties(src/platform/Program.cpp PROPERTIES COMPILE_DEFINITIONS PELORA_VERSION="${PROJECT_VERSION}")
target_precompile_headers(pelora_platform PRIVATE ${PELORA_COMMON_HEADERS})

# The name tables (src/names/): every name the game looks up in the content store, in tables of
# their own that the game, the content builder, the content check and the scene generator share.
# The folder is the list: scripts/content.sh rebuilds the pack when anything in it changes.
file(GLOB NAMES_SOURCES CONFIGURE_DEPENDS src/names/*.cpp)
add_library(pelora_names STATIC ${NAMES_SOURCES})
target_include_directories(pelora_names PUBLIC src)

# The game: behaviour classes register themselves, so they are linked whole (an object library).
file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS
  src/game/*.cpp src/puzzles/*.cpp src/hints/*.cpp src/ads/*.cpp src/scenes/*.cpp
  src/content/*.cpp src/audio/*.cpp src/device/*.cpp src/demo/*.cpp)
add_library(pelora_game OBJECT ${GAME_SOURCES})
target_precompile_headers(pelora_game PRIVATE ${PELORA_COMMON_HEADERS} "${CMAKE_SOURCE_DIR}/src/platform/Behaviour.h")
target_link_libraries(pelora_game PUBLIC pelora_platform pelora_names)

add_executable(pelora src/main.cpp $<TARGET_OBJECTS:pelora_game>)
target_link_libraries(pelora PRIVATE pelora_names pelora_platform)
