#pragma once
// Checks what a parsed library means and completes it: every type name
// resolved to its automation form, interfaces joined to their bases, the
// rules of members, parameters and coclasses enforced.
#include "tools/typelibgen/TypeLibModel.h"

namespace typelibgen {

// Throws SourceError at the first fault.
void CheckLibrary(Library& library);

// The C++ spelling of a source name: names that are C++ keywords get a
// trailing underscore.
std::string CppName(const std::string& name);

} // namespace typelibgen
