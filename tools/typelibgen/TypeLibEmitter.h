#pragma once
// Writes a checked library as C++: a header with the library's GUIDs,
// enumerations and interface declarations, and a source with its constant
// tables, the invoke functions of its interfaces and their registration.
#include "tools/typelibgen/TypeLibModel.h"

#include <string>

namespace typelibgen {

struct EmittedLibrary {
    std::string header;
    std::string source;
};

// `sourceName` is named in the files' first comment; the source includes
// the header as `headerInclude`.
EmittedLibrary EmitLibrary(const Library& library, const std::string& sourceName, const std::string& headerInclude);

} // namespace typelibgen
