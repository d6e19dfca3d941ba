# The layers, described once: the desktop build (CMakeLists.txt) and the
# browser build (cmake/web.cmake) both include this file, then add their
# backends. Each layer is one library whose include roots hold only what it
# may include:
#   settings  src/platform/settings: plain data and the standard library
#   seam      src/platform/seam: the seam headers (header only), over settings
#   driver    src/platform/driver: the driver headers every backend
#             implements (header only), over the seam
#   portable  src/platform/portable: the seam written once over the drivers,
#             and backend logic that needs no system library; the parts that
#             need FluidSynth or libpng are the media library of the desktop build
#   services  src/services, over the seam
#   game      src/game, over the services
#   root      src/root, over the game
# The platform's folders get their include roots in the build tree
# (include_roots/<name>/<name> links to src/platform/<name>), so a layer that
# sees "seam/" and "settings/" does not see "sdl/" or "portable/" beside them.
# The services, the game and the root have cmake/outside_headers first on their
# path: <SDL.h>, <fluidsynth.h> and <png.h> stop their build.

set(KROLAN_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include_roots)
# krolan_include_root(NAME): the include root that holds src/platform/NAME.
function(krolan_include_root name)
  file(MAKE_DIRECTORY ${KROLAN_INCLUDE_ROOTS}/${name})
  if(NOT EXISTS ${KROLAN_INCLUDE_ROOTS}/${name}/${name})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/platform/${name} ${KROLAN_INCLUDE_ROOTS}/${name}/${name} SYMBOLIC)
  endif()
endfunction()
foreach(name settings seam driver portable sdl headless web)
  krolan_include_root(${name})
endforeach()
set(KROLAN_OUTSIDE_HEADERS ${CMAKE_SOURCE_DIR}/cmake/outside_headers)

file(GLOB SETTINGS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/settings/*.cpp)
add_library(krolan_settings STATIC ${SETTINGS_SOURCES})
target_include_directories(krolan_settings PUBLIC ${KROLAN_INCLUDE_ROOTS}/settings)
target_compile_definitions(krolan_settings PRIVATE KROLAN_VERSION="${PROJECT_VERSION}")

add_library(krolan_seam INTERFACE)
target_include_directories(krolan_seam INTERFACE ${KROLAN_INCLUDE_ROOTS}/seam)
target_link_libraries(krolan_seam INTERFACE krolan_settings)

# The portable files that need a system library, for the media library.
set(KROLAN_PORTABLE_MEDIA_SOURCES
  ${CMAKE_SOURCE_DIR}/src/platform/portable/audio_mix.cpp      # FluidSynth
  ${CMAKE_SOURCE_DIR}/src/platform/portable/audio_songs.cpp    # FluidSynth
  ${CMAKE_SOURCE_DIR}/src/platform/portable/audio_soundfont.cpp # FluidSynth
  ${CMAKE_SOURCE_DIR}/src/platform/portable/png_file.cpp       # libpng
  ${CMAKE_SOURCE_DIR}/src/platform/portable/screenshot.cpp)    # through png_file
# The seam written once over the drivers (driver/*.h): they call the
# backend's driver entries, so each backend's library takes their objects
# whole (krolan_backend_library), and the order of archives never matters.
set(KROLAN_SEAM_ONCE_SOURCES
  ${CMAKE_SOURCE_DIR}/src/platform/portable/clock.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/portable/display.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/portable/keyboard.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/portable/messages.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/portable/window_options.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/portable/sound.cpp)
file(GLOB PORTABLE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/portable/*.cpp)
list(REMOVE_ITEM PORTABLE_SOURCES ${KROLAN_PORTABLE_MEDIA_SOURCES} ${KROLAN_SEAM_ONCE_SOURCES})
add_library(krolan_platform_portable STATIC ${PORTABLE_SOURCES})
target_include_directories(krolan_platform_portable PUBLIC ${KROLAN_INCLUDE_ROOTS}/portable
  ${KROLAN_INCLUDE_ROOTS}/driver)
target_link_libraries(krolan_platform_portable PUBLIC krolan_seam)
add_library(krolan_seam_once OBJECT ${KROLAN_SEAM_ONCE_SOURCES})
target_link_libraries(krolan_seam_once PUBLIC krolan_platform_portable)
# krolan_backend_library(NAME SOURCES...): a backend, its own files and the
# seam written once, over the portable library.
function(krolan_backend_library name)
  add_library(${name} STATIC ${ARGN} $<TARGET_OBJECTS:krolan_seam_once>)
  target_link_libraries(${name} PUBLIC krolan_platform_portable)
endfunction()

file(GLOB_RECURSE SERVICES_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/services/*.cpp)
add_library(krolan_services STATIC ${SERVICES_SOURCES})
target_include_directories(krolan_services PUBLIC ${CMAKE_SOURCE_DIR}/src/services)
target_include_directories(krolan_services BEFORE PRIVATE ${KROLAN_OUTSIDE_HEADERS})
target_link_libraries(krolan_services PUBLIC krolan_seam)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/game/*.cpp)
add_library(krolan_game STATIC ${GAME_SOURCES})
target_include_directories(krolan_game PUBLIC ${CMAKE_SOURCE_DIR}/src/game)
target_include_directories(krolan_game BEFORE PRIVATE ${KROLAN_OUTSIDE_HEADERS})
target_link_libraries(krolan_game PUBLIC krolan_services)

file(GLOB_RECURSE ROOT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/root/*.cpp)
list(FILTER ROOT_SOURCES EXCLUDE REGEX "/src/root/shell/main\\.cpp$")
add_library(krolan_root STATIC ${ROOT_SOURCES})
target_include_directories(krolan_root PUBLIC ${CMAKE_SOURCE_DIR}/src/root)
target_include_directories(krolan_root BEFORE PRIVATE ${KROLAN_OUTSIDE_HEADERS})
target_link_libraries(krolan_root PUBLIC krolan_game)
