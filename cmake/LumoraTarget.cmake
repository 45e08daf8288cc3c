# One static library per source folder (with RECURSE, its theme folders
# too). Sources are found by glob so that adding a file never means editing
# a shared list; CONFIGURE_DEPENDS keeps incremental builds correct when
# files come and go. Where the build makes the shared engine, each is part
# of it (cmake/LumoraSharedEngine.cmake).
function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers)
  if(LUMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # g++ 12 reports overlapping copies, over-reads and out-of-bounds offsets
  # inside std::string, and overflows in loops it has vectorised, at -O3 that
  # cannot happen (known false positives of that release, which the tests'
  # precompiled header brings out in more sources); the sanitizer build
  # checks the real accesses.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow -Wno-stringop-overread
      -Wno-array-bounds)
  endif()
endfunction()

# A clean build spends most of its time compiling the same headers and the
# same inline code once per source; batches of a target's sources compiled
# as one halve that. Names at file scope (anonymous namespaces, static
# functions, using-directives) are shared within a batch, so two sources of
# one target never define one such name (for the test programs,
# scripts/check-test-file-locals checks it): a batch that shifts when a
# source is added must not break, or change, an unrelated one.
function(lumora_compile_in_batches target batched batch_size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${batched} UNITY_BUILD_BATCH_SIZE ${batch_size})
  # g++ takes a batched source for a header and warns that a test's fixture
  # in an anonymous namespace could differ between the sources including it;
  # a batched source is included once.
  if(batched AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# A library's batches stay small so that an edit recompiles few sources.
function(lumora_unity_build target)
  lumora_compile_in_batches(${target} ${LUMORA_UNITY_BUILD} 8)
endfunction()

function(lumora_add_library target)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPENDS;EXTRA_SOURCES" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${target} STATIC ${sources} ${ARG_EXTRA_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  lumora_warnings(${target})
  lumora_unity_build(${target})
  set_property(GLOBAL APPEND PROPERTY LUMORA_FOLDER_LIBRARIES ${target})
  # The shared engine, made in the top folder, links what the library links
  # from outside the project, found in this folder.
  if(LUMORA_SHARED_ENGINE)
    get_property(found DIRECTORY PROPERTY IMPORTED_TARGETS)
    foreach(library IN LISTS ARG_DEPENDS)
      if(library IN_LIST found)
        set_property(TARGET ${library} PROPERTY IMPORTED_GLOBAL TRUE)
      endif()
    endforeach()
  endif()
endfunction()

# The environment every CTest test runs in: where the build's programs and
# modules are, and, in a sanitizer build, detection of stack use after return
# (off by default in the runtime, and the only way a test sees a pointer to a
# local of a function that has returned). More VAR=VALUE entries may follow
# the test's name. The runtime does not follow __tls_get_addr: it guesses a
# dynamically loaded library's thread-local block (libjpeg's) from a header
# that this C library no longer writes, and its leak check at exit then reads
# a made-up range and crashes after every test passed, depending on where the
# block happened to lie.
function(lumora_set_test_environment test)
  set(environment "LUMORA_TEST_BIN=${CMAKE_BINARY_DIR}/bin" ${ARGN})
  if(LUMORA_SANITIZE)
    list(APPEND environment "ASAN_OPTIONS=detect_stack_use_after_return=1:intercept_tls_get_addr=0")
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# What nearly every source of a test program includes, compiled once per
# program instead of once per source: GoogleTest and GoogleMock (most of
# what a test source preprocesses to), the standard headers the tests use
# most, and the tests' helpers that include nothing of the engine.
set(LUMORA_TEST_PRECOMPILED_HEADERS
  <gtest/gtest.h> <gmock/gmock.h>
  <algorithm> <array> <chrono> <cstddef> <cstdint> <cstdlib> <cstring> <filesystem> <fstream> <functional>
  <map> <memory> <optional> <set> <sstream> <string> <string_view> <thread> <utility> <vector>
  ${PROJECT_SOURCE_DIR}/tests/support/MissingTool.h
  ${PROJECT_SOURCE_DIR}/tests/support/TemporaryFolder.h
  ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.h)

# A test program's tests run as SHARDS CTest tests, each a share of them
# (GoogleTest's own sharding), so that `ctest -j` spreads a large folder
# over the cores. A CTest test per GoogleTest test would start a sanitizer
# program some thousands of times, about 0.4 s each.
function(lumora_add_sharded_test target shards)
  if(shards LESS_EQUAL 1)
    add_test(NAME ${target} COMMAND ${target})
    lumora_set_test_environment(${target})
    return()
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    math(EXPR number "${index} + 1")
    set(test ${target}_${number}_of_${shards})
    add_test(NAME ${test} COMMAND ${target})
    lumora_set_test_environment(${test} GTEST_TOTAL_SHARDS=${shards} GTEST_SHARD_INDEX=${index})
  endforeach()
endfunction()

# A test binary per folder of tests/, its tests in a CTest test per 16
# sources, at most 8. SOURCES names the tests of a folder that holds other
# sources too (a support library with its tests beside it); by default
# every source below the folder is a test.
function(lumora_add_test target)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp)
  lumora_link_engine(${target} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main GTest::gmock)
  lumora_warnings(${target})
  # A Release build is made for the engine as the optimiser compiles it, which
  # the tests call; their own code compiles without optimisation, as in the
  # sanitizer builds, where optimising it took three quarters of the build.
  if(CMAKE_BUILD_TYPE STREQUAL "Release")
    target_compile_options(${target} PRIVATE -O0)
  endif()
  target_precompile_headers(${target} PRIVATE ${LUMORA_TEST_PRECOMPILED_HEADERS})
  lumora_compile_in_batches(${target} ${LUMORA_UNITY_TESTS} ${LUMORA_TEST_BATCH_SIZE})
  # clang refuses a precompiled header whose headers' times differ from the
  # ones it recorded, as they do in a fresh clone that ccache hands one
  # built elsewhere; it records none with this.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
  endif()
  list(LENGTH sources count)
  math(EXPR shards "(${count} + 15) / 16")
  if(shards GREATER 8)
    set(shards 8)
  endif()
  lumora_add_sharded_test(${target} ${shards})
endfunction()
