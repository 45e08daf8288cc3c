# cmake -DLIBRARY_SOURCE=<source> -DLISTED=<file> -P ListTypes.cmake: writes
# the types the build lists for a type library source, as a CMake list.
include(${CMAKE_CURRENT_LIST_DIR}/../../../cmake/LumoraTypeLibrary.cmake)
_lumora_type_library_types(${LIBRARY_SOURCE} types)
file(WRITE ${LISTED} "${types}")
