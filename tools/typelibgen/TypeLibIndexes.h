#pragma once
// The sorted indexes of a checked library's tables, in the orders that the
// runtime searches them by binary search (platform/com/TypeLibraryIndex.h).
#include "tools/typelibgen/TypeLibModel.h"

#include <string>
#include <vector>

namespace typelibgen {

enum class NameKind { Type, Function, Parameter, Constant };

// A name of the library and where it stands.
struct IndexedName {
    std::string name;
    size_t type = 0;
    NameKind kind = NameKind::Type;
    size_t member = 0;              // the function or constant; 0 for a type's name
};

struct TypeIndexes {
    // Function indexes (into allMethods) sorted by id, then index.
    std::vector<size_t> functionsById;
    // Functions (their index) and constants (the function count + their
    // index) sorted by name ignoring case, then index.
    std::vector<size_t> membersByName;
};

struct LibraryIndexes {
    // Type indexes sorted by GUID, then index.
    std::vector<size_t> typesByGuid;
    std::vector<TypeIndexes> types;
    // Every name, sorted by name ignoring case, then in walking order: the
    // types in order, and in each its name, each function followed by its
    // parameters, its constants.
    std::vector<IndexedName> names;
};

LibraryIndexes BuildIndexes(const Library& library);

} // namespace typelibgen
