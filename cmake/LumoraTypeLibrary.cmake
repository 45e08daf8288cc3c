# lumora_type_library(target source): generates the type library `source`
# (tools/typelibgen syntax) into C++ at build time and compiles its tables
# into `target`. The library's header is included as "typelib/<source
# name>.h" by the target and by whatever links it; it includes one header
# per type, "typelib/<source name>/<type name>.h", which code may include
# alone. An edit of the source or of the generator regenerates the files;
# those whose content is unchanged keep their time, so only what includes a
# changed header is compiled again.
#
# Ninja must know every generated header as an output, or an object that
# includes one would not be rebuilt in the run that changes it. The type
# names are therefore listed when CMake runs, and an edit of the source runs
# CMake again (the source is a configure dependency). The generator is given
# the list and fails when the source declares other types, so a list that
# is out of date stops the build instead of leaving it stale.
function(lumora_type_library target source)
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(name ${source} NAME_WE)
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_typelib)
  set(header ${include_dir}/typelib/${name}.h)
  set(tables ${include_dir}/${name}TypeLibrary.cpp)
  _lumora_type_library_types(${source} types)
  set(type_headers "")
  foreach(type IN LISTS types)
    list(APPEND type_headers ${include_dir}/typelib/${name}/${type}.h)
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  add_custom_command(
    OUTPUT ${header} ${tables} ${type_headers}
    COMMAND lumora_typelibgen ${source} ${header} ${tables} ${types}
    DEPENDS lumora_typelibgen ${source}
    COMMENT "Generating type library ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${tables} ${header} ${type_headers})
  # The generated tables name their file-local objects alike in every library.
  set_source_files_properties(${tables} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${target} PUBLIC ${include_dir})
  lumora_link_engine(${target} PUBLIC platform_com)
endfunction()

# Sets `out` to the names of the types `source` declares, in order. Only
# what stands outside comments, texts and braces is read: there every type
# begins with its keyword and name ("dual interface" with "interface").
function(_lumora_type_library_types source out)
  file(READ ${source} text)
  # One pass, so that whichever of a comment or a text begins first wins.
  string(REGEX REPLACE "//[^\n]*|/\\*([^*]|\\*+[^*/])*\\*+/|\"([^\"\\\\\n]|\\\\.)*\"" " " text "${text}")
  # The bodies of the library and of the types, innermost first.
  set(previous "")
  while(NOT text STREQUAL previous)
    set(previous "${text}")
    string(REGEX REPLACE "{[^{}]*}" " " text "${text}")
  endwhile()
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(enum|interface|dispinterface|coclass)[ \t\r\n]+[A-Za-z_][A-Za-z0-9_]*"
    declarations "${text}")
  set(names "")
  foreach(declaration IN LISTS declarations)
    string(REGEX REPLACE ".*[ \t\r\n]([A-Za-z_][A-Za-z0-9_]*)$" "\\1" type "${declaration}")
    list(APPEND names ${type})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
