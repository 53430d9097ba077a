# The web build: the core in WebAssembly with Debian's Emscripten, configured through emcmake
# (scripts/lib/web.sh). Makes tobira_core.js/.wasm for the page, and for node the scene-script
# runner and the frame benchmark. Included from CMakeLists.txt, which stops after it.

# nlohmann/json through a folder that holds only it: all of /usr/include would shadow the wasm
# system headers.
find_path(TOBIRA_NLOHMANN_ROOT nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TOBIRA_NLOHMANN_ROOT)
  message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
endif()
set(TOBIRA_PRIVATE_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${TOBIRA_PRIVATE_INCLUDE})
file(CREATE_LINK ${TOBIRA_NLOHMANN_ROOT}/nlohmann ${TOBIRA_PRIVATE_INCLUDE}/nlohmann SYMBOLIC)

# WebAssembly's own exceptions (every browser since 2022, node 17): against exceptions through
# JavaScript, the core is a sixth smaller (a twelfth gzipped) and reads a scene in half the time.
add_compile_options(-Wall -Wextra -Wpedantic -fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_link_options(-sASSERTIONS=1)
else()
  # Whole-program optimisation: the game frame's small host calls inline across files, which
  # brings a wasm frame from over twice a native one's time to well under it.
  add_compile_options(-flto)
  add_link_options(-flto)
  # Compiled for size (the link stays at -O2): a third less to download on a phone's first start
  # and less code to compile before the first frame. The frame's share is a few microseconds
  # either way (-O2 to compare: -DTOBIRA_WEB_OPT=-O2).
  set(TOBIRA_WEB_OPT "-Os" CACHE STRING "optimisation the web core's code is compiled with")
  add_compile_options(${TOBIRA_WEB_OPT})
endif()

# The core: the host, the web front end's store backends, the game, the front ends' shared part.
file(GLOB_RECURSE WEB_HOST_SOURCES CONFIGURE_DEPENDS src/host/*.cpp)
file(GLOB WEB_SHELL_SOURCES CONFIGURE_DEPENDS src/shell/*.cpp)
add_library(tobira_web_host STATIC ${WEB_HOST_SOURCES} ${WEB_SHELL_SOURCES} src/web/snapshot_store.cpp
  src/web/web_store.cpp)
target_include_directories(tobira_web_host PUBLIC src SYSTEM PUBLIC ${TOBIRA_PRIVATE_INCLUDE})

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp src/guide/*.cpp)
add_library(tobira_web_game OBJECT ${WEB_GAME_SOURCES})
target_link_libraries(tobira_web_game PUBLIC tobira_web_host)
target_compile_definitions(tobira_web_game PRIVATE TOBIRA_GAME_CODE=1 TOBIRA_VERSION="${PROJECT_VERSION}")

# The version the site's service worker names its offline copy after (web/tools/build_site.py).
file(WRITE ${CMAKE_BINARY_DIR}/tobira_version.txt "${PROJECT_VERSION}\n")

# The page's module: an ES module whose default export makes the core; the page fills its
# in-memory file system with the scenes and the content index before starting it.
add_executable(tobira_core src/web/api.cpp)
target_link_libraries(tobira_core PRIVATE tobira_web_game tobira_web_host)
target_link_options(tobira_core PRIVATE
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createTobiraCore -sENVIRONMENT=web,worker
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_FUNCTIONS=_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8,lengthBytesUTF8,HEAPU8,HEAP32,HEAPU32,HEAPF32")
set_target_properties(tobira_core PROPERTIES SUFFIX ".js")

# Scene scripts under node, on the real file system: `tobira script` built for wasm, with the
# test fixtures (this build is only for tests).
file(GLOB WEB_APP_SOURCES CONFIGURE_DEPENDS src/app/*.cpp)
file(GLOB WEB_FIXTURE_SOURCES CONFIGURE_DEPENDS tests/fixtures/*.cpp)
add_executable(tobira_script src/web/script_main.cpp ${WEB_APP_SOURCES} ${WEB_FIXTURE_SOURCES})
target_link_libraries(tobira_script PRIVATE tobira_web_game tobira_web_host)
target_compile_definitions(tobira_script PRIVATE TOBIRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                 TOBIRA_VERSION="${PROJECT_VERSION}")
target_link_options(tobira_script PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(tobira_script PROPERTIES SUFFIX ".js")

# The game frame timed under node, beside the native game_frame_timing.
add_executable(game_frame_timing bench/portable/game_frame_timing.cpp)
target_link_libraries(game_frame_timing PRIVATE tobira_web_game tobira_web_host)
target_compile_definitions(game_frame_timing PRIVATE TOBIRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_options(game_frame_timing PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
  -sWASM_ASYNC_COMPILATION=0)
set_target_properties(game_frame_timing PROPERTIES SUFFIX ".js")

# The browser store under node with a stand-in localStorage: outages, damage, many keys; and its
# commit timed with 100,000 keys.
add_executable(web_store_check tests/web/store_check.cpp)
add_executable(store_timing bench/web/store_timing.cpp)
foreach(target web_store_check store_timing)
  target_link_libraries(${target} PRIVATE tobira_web_host)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endforeach()
