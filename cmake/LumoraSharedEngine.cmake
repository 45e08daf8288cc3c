# The shared engine of the test and fuzz builds (LUMORA_SHARED_ENGINE):
# bin/liblumora_engine.so holds the objects of every library of the engine
# and the host, and the test and fuzz programs and the tests' support
# libraries link it instead of each a static copy of the engine (a sanitizer
# build has some 140 such programs). The program, the module, the build's
# tools and the benchmarks keep linking the static libraries, as in a build
# without the tests.
#
# Its objects and the programs that link it are compiled with default
# visibility, so that the engine exports what the tests call and an inline
# function's static or a template's static member is one object in the
# process, as in a program linked whole. Inline functions themselves stay
# hidden (the compilers keep their statics visible): exported, they were
# four fifths of the engine's symbols, which each link of a program reads.

# lumora_add_shared_engine(ROOTS...): makes lumora_engine of the libraries
# lumora_add_library made, the ROOTS and every library of the project they
# link; the libraries they link from outside the project it links too.
function(lumora_add_shared_engine)
  if(NOT LUMORA_SHARED_ENGINE)
    return()
  endif()
  get_property(pending GLOBAL PROPERTY LUMORA_FOLDER_LIBRARIES)
  list(APPEND pending ${ARGN})
  set(parts "")
  set(outside "")
  while(pending)
    list(POP_FRONT pending library)
    if(library IN_LIST parts)
      continue()
    endif()
    list(APPEND parts ${library})
    # Consumers get the include folders of a part, nothing else of it.
    foreach(property INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_SOURCES)
      get_property(value TARGET ${library} PROPERTY ${property})
      if(value)
        message(FATAL_ERROR "${library} has ${property}, which lumora_engine does not pass on")
      endif()
    endforeach()
    get_property(links TARGET ${library} PROPERTY INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(NOT TARGET ${link})
        if(link MATCHES "::")
          message(FATAL_ERROR "${library} links ${link}, which is not found in the top folder")
        endif()
        list(APPEND outside ${link})
        continue()
      endif()
      get_target_property(imported ${link} IMPORTED)
      if(imported)
        list(APPEND outside ${link})
      else()
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES outside)

  set(objects "")
  set(includes "")
  foreach(part IN LISTS parts)
    get_target_property(type ${part} TYPE)
    if(NOT type MATCHES "^(STATIC|OBJECT)_LIBRARY$")
      message(FATAL_ERROR "${part} (${type}) cannot be part of lumora_engine")
    endif()
    set_target_properties(${part} PROPERTIES CXX_VISIBILITY_PRESET default)
    list(APPEND objects $<TARGET_OBJECTS:${part}>)
    list(APPEND includes $<TARGET_PROPERTY:${part},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  add_library(lumora_engine SHARED ${objects})
  target_include_directories(lumora_engine PUBLIC ${includes})
  target_link_libraries(lumora_engine PUBLIC ${outside})
  # As in the module, nothing stays undefined but what the build leaves to
  # the program: the coverage hooks of a fuzzing build, and clang's sanitizer
  # runtimes (the thread sanitizer's too), which it links into programs only.
  set(sanitized OFF)
  if(LUMORA_SANITIZE OR LUMORA_SANITIZE_THREAD)
    set(sanitized ON)
  endif()
  if(NOT LUMORA_FUZZ AND NOT (sanitized AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(lumora_engine PRIVATE "LINKER:--no-undefined")
  endif()
  # The leak checker's settings, for each program linking the engine.
  add_library(lumora_leak_checker_settings OBJECT ${PROJECT_SOURCE_DIR}/tests/support/LeakCheckerSettings.cpp)
  target_include_directories(lumora_leak_checker_settings PRIVATE ${PROJECT_SOURCE_DIR})
  lumora_warnings(lumora_leak_checker_settings)
  set_property(GLOBAL PROPERTY LUMORA_ENGINE_PARTS ${parts})
  # The programs that asked before the engine was made (the build's tools).
  get_property(waiting GLOBAL PROPERTY LUMORA_ENGINE_WAITING)
  foreach(request IN LISTS waiting)
    string(REPLACE "|" ";" request "${request}")
    lumora_link_engine(${request})
  endforeach()
endfunction()

# lumora_link_engine(target scope libraries...): target_link_libraries, but
# where the shared engine is made, a target linking any of its libraries
# links lumora_engine in their place, and is compiled to share its objects.
# A program named before the engine is made is linked once it is.
function(lumora_link_engine target scope)
  get_property(parts GLOBAL PROPERTY LUMORA_ENGINE_PARTS)
  get_target_property(type ${target} TYPE)
  if(LUMORA_SHARED_ENGINE AND NOT parts AND type STREQUAL "EXECUTABLE")
    string(JOIN "|" request ${target} ${scope} ${ARGN})
    set_property(GLOBAL APPEND PROPERTY LUMORA_ENGINE_WAITING "${request}")
    return()
  endif()
  if(NOT parts)
    target_link_libraries(${target} ${scope} ${ARGN})
    return()
  endif()
  set(libraries "")
  set(engine OFF)
  foreach(library IN LISTS ARGN)
    if(library IN_LIST parts)
      set(engine ON)
      continue()
    endif()
    list(APPEND libraries ${library})
    # A support library of the tests that links the engine itself.
    if(TARGET ${library})
      get_property(links TARGET ${library} PROPERTY INTERFACE_LINK_LIBRARIES)
      if("lumora_engine" IN_LIST links)
        set(engine ON)
      endif()
    endif()
  endforeach()
  if(engine)
    list(PREPEND libraries lumora_engine)
    get_target_property(settled ${target} LUMORA_LEAK_CHECKER_SETTINGS)
    if(type STREQUAL "EXECUTABLE" AND NOT settled)
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:lumora_leak_checker_settings>)
      set_target_properties(${target} PROPERTIES LUMORA_LEAK_CHECKER_SETTINGS ON)
    endif()
  endif()
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET default)
  target_link_libraries(${target} ${scope} ${libraries})
endfunction()
