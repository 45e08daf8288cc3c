# The functions a command's start runs, laid out together at the head of the
# program's and the module's code. Scattered over the 11 MB of code, the
# 1,200 functions `lumora info` of a blank report runs touched 120 of its
# 64 kB stretches, and the kernel maps each stretch that a first call faults
# in whole (its fault-around): some 2,000 pages a start, against 250 when
# they lie side by side. The functions' names are listed in
# tools/lumora/start-functions.txt (made by scripts/start-order); every
# source is compiled with a section of its own per function, and the
# linker's default script gets one more output section, before .text, that
# takes the listed functions' sections first (INSERT BEFORE .text). A name
# the code no longer has is passed over: its function, gone or renamed, lies
# with the others, and the list is made again when the start has grown
# slower.
#
# On where the compiler's own linker takes such a script and sanitizers are
# off; the sanitizer builds, and those linking with mold (the test builds
# where it is installed), keep their layout.
set(LUMORA_START_FUNCTIONS ${PROJECT_SOURCE_DIR}/tools/lumora/start-functions.txt)
set(LUMORA_START_ORDER_SCRIPT ${PROJECT_BINARY_DIR}/start-order.ld)

if(LUMORA_SANITIZE OR LUMORA_SANITIZE_THREAD OR LUMORA_FUZZ OR NOT LUMORA_LINKER STREQUAL "default")
  set(lumora_start_order_default OFF)
else()
  set(lumora_start_order_default ON)
endif()
option(LUMORA_START_ORDER "Lay out the functions a command's start runs together (tools/lumora/start-functions.txt)"
  ${lumora_start_order_default})

# Writes the linker script of the listed functions' sections: their plain
# sections, then the compiler's own start-up and exit-only ones, which run
# at every start and end too.
function(lumora_write_start_order_script)
  file(STRINGS ${LUMORA_START_FUNCTIONS} lines ENCODING UTF-8)
  set(script "/* Made by cmake/LumoraStartOrder.cmake from tools/lumora/start-functions.txt. */\n")
  string(APPEND script "SECTIONS\n{\n  .text.lumora.start :\n  {\n")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" name)
    if(name STREQUAL "" OR name MATCHES "^#")
      continue()
    endif()
    # A mangled name is letters, digits, '_', '.' and '$': nothing the
    # linker would take for a wildcard or the end of a pattern.
    if(NOT name MATCHES "^[A-Za-z0-9_.$]+$")
      message(FATAL_ERROR "${LUMORA_START_FUNCTIONS}: '${name}' is no function's mangled name")
    endif()
    string(APPEND script "    *(.text.${name})\n")
  endforeach()
  string(APPEND script "    *(.text.startup .text.startup.*)\n    *(.text.exit .text.exit.*)\n")
  string(APPEND script "  }\n}\nINSERT BEFORE .text;\n")
  file(CONFIGURE OUTPUT ${LUMORA_START_ORDER_SCRIPT} CONTENT "${script}" @ONLY)
endfunction()

if(LUMORA_START_ORDER)
  # The linker must take a script that only adds to its default one, and the
  # program it links must run.
  include(CheckCXXSourceRuns)
  set(probe_script ${PROJECT_BINARY_DIR}/CMakeFiles/start-order-probe.ld)
  file(WRITE ${probe_script}
    "SECTIONS\n{\n  .text.lumora.start :\n  {\n    *(.text.main)\n  }\n}\nINSERT BEFORE .text;\n")
  set(CMAKE_REQUIRED_FLAGS -ffunction-sections)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${lumora_linker_options} "LINKER:-T,${probe_script}")
  check_cxx_source_runs("int main() { return 0; }" LUMORA_START_ORDER_LINKS)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(LUMORA_START_ORDER_LINKS)
    add_compile_options(-ffunction-sections)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LUMORA_START_FUNCTIONS})
    lumora_write_start_order_script()
  else()
    message(STATUS "The linker takes no script added to its default one: the start's functions are not laid out together")
  endif()
endif()

# Links `target` (the program or the module) with the start's functions
# first; nothing where the build does not lay them out.
function(lumora_start_order target)
  if(LUMORA_START_ORDER AND LUMORA_START_ORDER_LINKS)
    target_link_options(${target} PRIVATE "LINKER:-T,${LUMORA_START_ORDER_SCRIPT}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LUMORA_START_ORDER_SCRIPT})
  endif()
endfunction()
