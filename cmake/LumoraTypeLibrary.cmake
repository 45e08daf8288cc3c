# lumora_type_library(target source): generates the type library `source`
# (tools/typelibgen syntax) into C++ at build time and compiles its tables
# into `target`. The header is included as "typelib/<source name>.h" by the
# target and by whatever links it; an edit of the source or of the generator
# regenerates both files.
function(lumora_type_library target source)
  get_filename_component(source ${source} ABSOLUTE)
  get_filename_component(name ${source} NAME_WE)
  set(include_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_typelib)
  set(header ${include_dir}/typelib/${name}.h)
  set(tables ${CMAKE_CURRENT_BINARY_DIR}/${target}_typelib/${name}TypeLibrary.cpp)
  add_custom_command(
    OUTPUT ${header} ${tables}
    COMMAND lumora_typelibgen ${source} ${header} ${tables}
    DEPENDS lumora_typelibgen ${source}
    COMMENT "Generating type library ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${tables} ${header})
  # The generated tables name their file-local objects alike in every library.
  set_source_files_properties(${tables} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${target} PUBLIC ${include_dir})
  target_link_libraries(${target} PUBLIC platform_com)
endfunction()
