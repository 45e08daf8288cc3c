# Generates the C++ string table of `input` into `output`; the table is
# returned by a function with the given declaration.
function(lumora_string_table input output declaration)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} "-DFUNCTION_DECLARATION=${declaration}"
            -P ${PROJECT_SOURCE_DIR}/cmake/GenerateStringTable.cmake
    DEPENDS ${input} ${PROJECT_SOURCE_DIR}/cmake/GenerateStringTable.cmake
    COMMENT "Generating string table from ${input}"
    VERBATIM)
endfunction()

# A language resource library: lumdesign_res_<language>.so with the strings
# of `strings` and GetResDllVersion answering `version`.
function(lumora_resource_library target strings version)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${target}_strings.cpp)
  lumora_string_table(${strings} ${table} "extern \"C\" __attribute__((visibility(\"default\"))) const ResourceTable* LumoraResourceTable()")
  add_library(${target} MODULE ${table} ${PROJECT_SOURCE_DIR}/resources/ResourceLibraryVersion.cpp)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE LUMORA_RES_DLL_VERSION=${version})
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
