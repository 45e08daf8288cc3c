#pragma once
// Writes a checked library as C++: a header per type (an enumeration, an
// interface declaration, a dispinterface's or coclass's GUID), a header for
// the library that includes them all, and a source with the constant
// tables, their sorted indexes, the invoke functions of the interfaces and
// the library's registration.
#include "tools/typelibgen/TypeLibModel.h"

#include <string>
#include <vector>

namespace typelibgen {

struct EmittedHeader {
    std::string fileName;           // <type name>.h
    std::string content;
};

struct EmittedLibrary {
    std::string header;
    // One per type, in source order, included as "<header without .h>/<fileName>".
    std::vector<EmittedHeader> typeHeaders;
    std::string source;
};

// `sourceName` is named in the files' first comment; the library's header
// is included as `headerInclude` ("typelib/Name.h"), the type headers from
// the folder beside it ("typelib/Name/IThing.h").
EmittedLibrary EmitLibrary(const Library& library, const std::string& sourceName, const std::string& headerInclude);

} // namespace typelibgen
