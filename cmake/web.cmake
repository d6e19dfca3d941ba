# The browser build, configured with emcmake (`make web`): the layers above the
# platform with the web backend, and a static site in ${CMAKE_BINARY_DIR}/site
# (index.html, the .js, the .wasm and the packed data). The data comes from the
# native krolan-data, whose path KROLAN_DATA_TOOL names, with the songs
# rendered to Ogg Vorbis since no synthesiser runs in the page.
set(KROLAN_DATA_TOOL "" CACHE FILEPATH "The native krolan-data that draws the game's data")
if(NOT EXISTS "${KROLAN_DATA_TOOL}")
  message(FATAL_ERROR "KROLAN_DATA_TOOL must name a built krolan-data (make web does this)")
endif()

# The same layers as the desktop build (cmake/layers.cmake), with the web
# backend over the portable logic.
include(${CMAKE_SOURCE_DIR}/cmake/layers.cmake)
file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/web/*.cpp)
krolan_backend_library(krolan_platform_web ${WEB_SOURCES})
target_include_directories(krolan_platform_web PRIVATE ${KROLAN_INCLUDE_ROOTS}/web)
target_link_libraries(krolan_platform_web PUBLIC krolan_platform_portable)

set(KROLAN_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(KROLAN_WEB_DATA ${CMAKE_BINARY_DIR}/data)
set(KROLAN_WEB_ICONS ${CMAKE_BINARY_DIR}/icons)
# Boss practice starts from the recorded stage clear's approach, as on the desktop.
add_custom_command(
  OUTPUT ${KROLAN_WEB_DATA}/.stamp
  COMMAND ${KROLAN_DATA_TOOL} --out ${KROLAN_WEB_DATA} --ogg ${KROLAN_WEB_DATA} --icons ${KROLAN_WEB_ICONS}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/tests/replays/clear.keys
          ${KROLAN_WEB_DATA}/boss_approach.keys
  COMMAND ${CMAKE_COMMAND} -E touch ${KROLAN_WEB_DATA}/.stamp
  DEPENDS ${KROLAN_DATA_TOOL} ${CMAKE_SOURCE_DIR}/tests/replays/clear.keys
  COMMENT "Drawing the game's data, songs as Ogg Vorbis, into ${KROLAN_WEB_DATA}")
add_custom_target(web_data DEPENDS ${KROLAN_WEB_DATA}/.stamp)

# The entry, with the replay tool's state dump and timeline reader so the page
# can replay a timeline and hand back the same dump as krolan-replay.
add_executable(krolan-vistre
  ${CMAKE_SOURCE_DIR}/tools/web/main.cpp
  ${CMAKE_SOURCE_DIR}/tools/common/pass_list.cpp
  ${CMAKE_SOURCE_DIR}/tools/replay/state_dump.cpp
  ${CMAKE_SOURCE_DIR}/tools/replay/hit_points.cpp)
target_include_directories(krolan-vistre PRIVATE ${CMAKE_SOURCE_DIR}/tools ${CMAKE_SOURCE_DIR}/src/platform)
# wasm-ld, like lld, finds symbols in archives whatever their order.
target_link_libraries(krolan-vistre PRIVATE krolan_root krolan_game krolan_services krolan_platform_web)
add_dependencies(krolan-vistre web_data)
# The page side of the backend, one --js-library per part (each adds to the
# same library; they may use each other's $ objects).
set(KROLAN_WEB_LIBRARIES page storage canvas audio audio_output)
list(TRANSFORM KROLAN_WEB_LIBRARIES PREPEND ${CMAKE_SOURCE_DIR}/src/platform/web/library_)
list(TRANSFORM KROLAN_WEB_LIBRARIES APPEND .js)
set(web_library_options "")
foreach(library IN LISTS KROLAN_WEB_LIBRARIES)
  list(APPEND web_library_options "SHELL:--js-library ${library}")
endforeach()
set_target_properties(krolan-vistre PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${KROLAN_SITE_DIR}
  LINK_DEPENDS "${KROLAN_WEB_LIBRARIES};${KROLAN_WEB_DATA}/.stamp")
# The page's own script, one page.js made from its parts in the order they run
# (cmake/web_page.cmake); its other files are copied whenever they change.
set(KROLAN_PAGE_PARTS layout status_bar touch full_screen module replays start)
list(TRANSFORM KROLAN_PAGE_PARTS PREPEND ${CMAKE_SOURCE_DIR}/src/platform/web/page_)
list(TRANSFORM KROLAN_PAGE_PARTS APPEND .js)
string(REPLACE ";" "," page_parts "${KROLAN_PAGE_PARTS}")
add_custom_command(
  OUTPUT ${KROLAN_SITE_DIR}/page.js
  COMMAND ${CMAKE_COMMAND} -DOUT=${KROLAN_SITE_DIR}/page.js "-DPARTS=${page_parts}"
    -P ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  DEPENDS ${KROLAN_PAGE_PARTS} ${CMAKE_SOURCE_DIR}/cmake/web_page.cmake
  COMMENT "Making the page's script")
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/platform/web/index.html ${KROLAN_SITE_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/src/platform/web/manifest.webmanifest ${KROLAN_SITE_DIR}/manifest.webmanifest
  DEPENDS web_data ${KROLAN_SITE_DIR}/page.js)

# The game's own loop runs as it is: its waits give the page its turn through
# ASYNCIFY (the clock, WaitMessage and the page's turns are the only imports
# that sleep). Only direct calls lead to a sleep: the clock gives the page its
# turn only in the frame clock's wait loop, which the scene runs call directly
# from the main loop, and WaitMessage is called by the loop itself. So calls
# through pointers (the actors, the window procedure, hooks) are left
# uninstrumented, which keeps the code 40% smaller and the actors fast.
target_link_options(krolan-vistre PRIVATE
  -sASYNCIFY=1
  -sASYNCIFY_IGNORE_INDIRECT=1
  "-sASYNCIFY_IMPORTS=['kvSleepTimer','kvSleepFor','kvSleepFrame','kvWaitForWake','kvYield']"
  -sASYNCIFY_STACK_SIZE=16384
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','FS']"
  ${web_library_options}
  -lidbfs.js
  --preload-file ${KROLAN_WEB_DATA}@/
  "--exclude-file=*.mid"
  "--exclude-file=*.stamp"
  "--exclude-file=icon.png")

# The page around the canvas, and the icon as its favicon.
add_custom_command(TARGET krolan-vistre POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${KROLAN_WEB_ICONS}/32x32/krolan-vistre.png ${KROLAN_SITE_DIR}/icon-32.png
  COMMAND ${CMAKE_COMMAND} -E copy ${KROLAN_WEB_ICONS}/32x32/krolan-vistre.png ${KROLAN_SITE_DIR}/favicon.ico
  COMMAND ${CMAKE_COMMAND} -E copy ${KROLAN_WEB_ICONS}/256x256/krolan-vistre.png ${KROLAN_SITE_DIR}/icon-256.png)

# The service worker that keeps the site for visits without the network, with
# the version of this build's files.
add_custom_target(web_offline ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${KROLAN_SITE_DIR}
    -DTEMPLATE=${CMAKE_SOURCE_DIR}/src/platform/web/service_worker.js.in
    -P ${CMAKE_SOURCE_DIR}/cmake/web_site_version.cmake
  DEPENDS krolan-vistre web_page)
