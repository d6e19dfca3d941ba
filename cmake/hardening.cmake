# Fuzz targets: one libFuzzer binary per fuzz/*_fuzzer.cpp, named fuzz_<name>.
# The services and the game are compiled with coverage so the fuzzer sees the loaders' branches;
# everything in this build carries ASan and UBSan (KROLAN_SANITIZE), which also
# supplies the coverage hooks to the binaries that are not fuzzers.
if(KROLAN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KROLAN_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  if(NOT KROLAN_SANITIZE)
    message(FATAL_ERROR "KROLAN_FUZZ needs -DKROLAN_SANITIZE=ON as well")
  endif()
  target_compile_options(krolan_services PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(krolan_game PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(krolan_settings PRIVATE -fsanitize=fuzzer-no-link)

  file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzzer.cpp)
  set(KROLAN_FUZZ_TARGETS "")
  foreach(source ${FUZZ_SOURCES})
    get_filename_component(name ${source} NAME_WE)
    string(REGEX REPLACE "_fuzzer$" "" name ${name})
    set(target fuzz_${name})
    add_executable(${target} ${source})
    target_include_directories(${target} PRIVATE fuzz)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${target} PRIVATE ${KROLAN_HEADLESS_LIBS})
    list(APPEND KROLAN_FUZZ_TARGETS ${target})
  endforeach()
  add_custom_target(fuzzers DEPENDS ${KROLAN_FUZZ_TARGETS} data)
endif()

# The memcheck script skips itself in sanitizer builds, which valgrind cannot run.
if(TEST script_memcheck)
  set_tests_properties(script_memcheck PROPERTIES SKIP_RETURN_CODE 77)
endif()

# The leak check's test loads a library with thread-local data at run time.
if(TARGET test_sanitizer)
  add_library(krolan_dynamic_tls_module MODULE tests/sanitizer/dynamic_tls_module.cpp)
  add_dependencies(test_sanitizer krolan_dynamic_tls_module)
  target_compile_definitions(test_sanitizer PRIVATE
    KROLAN_DYNAMIC_TLS_MODULE="$<TARGET_FILE:krolan_dynamic_tls_module>")
  target_link_libraries(test_sanitizer PRIVATE ${CMAKE_DL_LIBS} Threads::Threads)
endif()
