/*
 * Computes lookup orders for the library's tables as lists of positions, leaving the tables
 * themselves unmoved. BuildIndexes walks the types once, collecting names and calling indexesOf
 * for each type's own orders, then sorts what it gathered. GUIDs and names are compared with
 * GuidSortsBefore and CompareTypeLibraryNames from the platform header rather than with rules of
 * its own, because a binary search works only on a table sorted by the comparison it searches
 * with.
 */
#include "tools/typelibgen/TypeLibIndexes.h"

#include "platform/base/Utf.h"
#include "platform/com/TypeLibraryIndex.h"

#include <algorithm>

namespace typelibgen {

namespace {

GUID platformGuid(const Guid& guid)
{
    GUID converted;
    converted.Data1 = guid.data1;
    converted.Data2 = guid.data2;
    converted.Data3 = guid.data3;
    std::copy(std::begin(guid.data4), std::end(guid.data4), std::begin(converted.Data4));
    return converted;
}

// Sorts `items` by `key` ignoring case, keeping the order of equal names.
template <typename Item, typename Key>
void sortByName(std::vector<Item>& items, Key key)
{
    std::vector<std::pair<std::u16string, Item>> keyed;
    keyed.reserve(items.size());
    // The key is converted once per item, not once per comparison. std::move is only a cast here:
    // the item is emptied inside emplace_back, after its key has been read.
    for (Item& item : items)
        keyed.emplace_back(FromUtf8(key(item)), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(),
        [](const auto& a, const auto& b) { return CompareTypeLibraryNames(a.first.c_str(), b.first.c_str()) < 0; });
    items.clear();
    for (auto& entry : keyed)
        items.push_back(std::move(entry.second));
}

// Members share one numbering: with 3 methods and 2 constants, 0 to 2 are methods and 4 is
// constants[1].
TypeIndexes indexesOf(const Type& type)
{
    TypeIndexes indexes;
    const size_t functions = type.allMethods.size();
    for (size_t f = 0; f < functions; ++f)
        indexes.functionsById.push_back(f);
    // Ids compare as signed numbers, so -4 comes before 0. Methods sharing an id, such as a
    // property's get and put, stay in allMethods order.
    std::stable_sort(indexes.functionsById.begin(), indexes.functionsById.end(),
        [&](size_t a, size_t b) { return type.allMethods[a]->id < type.allMethods[b]->id; });
    for (size_t m = 0; m < functions + type.constants.size(); ++m)
        indexes.membersByName.push_back(m);
    sortByName(indexes.membersByName, [&](size_t m) -> const std::string& {
        return m < functions ? type.allMethods[m]->name : type.constants[m - functions].name;
    });
    return indexes;
}

} // namespace

LibraryIndexes BuildIndexes(const Library& library)
{
    LibraryIndexes indexes;
    const std::vector<Type>& types = library.types;
    for (size_t t = 0; t < types.size(); ++t) {
        indexes.typesByGuid.push_back(t);
        indexes.types.push_back(indexesOf(types[t]));
        const Type& type = types[t];
        indexes.names.push_back({type.name, t, NameKind::Type, 0});
        for (size_t f = 0; f < type.allMethods.size(); ++f) {
            // allMethods includes base methods, so an inherited name is entered again under each
            // type that has it.
            const Method& method = *type.allMethods[f];
            indexes.names.push_back({method.name, t, NameKind::Function, f});
            for (const Parameter& parameter : method.parameters)
                indexes.names.push_back({parameter.name, t, NameKind::Parameter, f});
        }
        for (size_t c = 0; c < type.constants.size(); ++c)
            indexes.names.push_back({type.constants[c].name, t, NameKind::Constant, c});
    }
    std::stable_sort(indexes.typesByGuid.begin(), indexes.typesByGuid.end(),
        [&](size_t a, size_t b) { return GuidSortsBefore(platformGuid(types[a].guid), platformGuid(types[b].guid)); });
    sortByName(indexes.names, [](const IndexedName& entry) -> const std::string& { return entry.name; });
    return indexes;
}

} // namespace typelibgen
