# The program `lumora` with the C++ runtime and ICU linked in. Linked to
# their shared objects, a command's start loaded libstdc++, libgcc_s,
# libicuuc, libicui18n and libicudata and bound some 9,000 symbols between
# them and the program before main: 5.6 million instructions for `lumora
# info` of a blank report, three fifths of them in the dynamic loader.
# Linked in, the same start takes 2.4 million. The module, the tests and
# the other programs keep the shared objects; so do the sanitizer and fuzz
# builds, whose runtimes expect them.
#
# ICU::uc and ICU::i18n are made here, before any folder asks for ICU, as
# imported interfaces that hand the static archives to a target whose
# LUMORA_STATIC_RUNTIME property is set and the shared objects to every
# other; the folders' own find_package(ICU) then finds them made. The
# archives go on the link line once, in their order (i18n needs uc, uc
# needs data), wherever the first of the two is named.

add_library(ICU::uc INTERFACE IMPORTED GLOBAL)
add_library(ICU::i18n INTERFACE IMPORTED GLOBAL)
find_package(ICU COMPONENTS uc i18n REQUIRED)
find_library(LUMORA_ICU_UC_ARCHIVE NAMES libicuuc.a)
find_library(LUMORA_ICU_I18N_ARCHIVE NAMES libicui18n.a)
find_library(LUMORA_ICU_DATA_ARCHIVE NAMES libicudata.a)

if(LUMORA_SANITIZE OR LUMORA_SANITIZE_THREAD OR LUMORA_FUZZ OR NOT LUMORA_ICU_UC_ARCHIVE OR NOT LUMORA_ICU_I18N_ARCHIVE
   OR NOT LUMORA_ICU_DATA_ARCHIVE)
  set(lumora_static_runtime_default OFF)
else()
  set(lumora_static_runtime_default ON)
endif()
option(LUMORA_STATIC_RUNTIME "Link the lumora program with the C++ runtime and ICU's static archives"
  ${lumora_static_runtime_default})
if(LUMORA_STATIC_RUNTIME AND NOT (LUMORA_ICU_UC_ARCHIVE AND LUMORA_ICU_I18N_ARCHIVE AND LUMORA_ICU_DATA_ARCHIVE))
  message(FATAL_ERROR "LUMORA_STATIC_RUNTIME needs ICU's static archives (libicu-dev): libicuuc.a, libicui18n.a and "
                      "libicudata.a were not all found")
endif()

set(lumora_static "$<BOOL:$<TARGET_PROPERTY:LUMORA_STATIC_RUNTIME>>")
set(lumora_shared "$<NOT:${lumora_static}>")
set_target_properties(ICU::uc PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ICU_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "$<${lumora_static}:${LUMORA_ICU_I18N_ARCHIVE}>;$<${lumora_static}:${LUMORA_ICU_UC_ARCHIVE}>;$<${lumora_static}:${LUMORA_ICU_DATA_ARCHIVE}>;$<${lumora_shared}:${ICU_UC_LIBRARY}>;${CMAKE_DL_LIBS}")
set_target_properties(ICU::i18n PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${ICU_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES "$<${lumora_shared}:${ICU_I18N_LIBRARY}>;ICU::uc")

# lumora_static_runtime(TARGET): the program links the runtime and ICU in.
function(lumora_static_runtime target)
  if(LUMORA_STATIC_RUNTIME)
    set_property(TARGET ${target} PROPERTY LUMORA_STATIC_RUNTIME ON)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()
