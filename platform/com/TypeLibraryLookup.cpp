#include "platform/com/TypeLibraryLookup.h"

#include "platform/com/TypeLibraryIndex.h"

#include <algorithm>

namespace {

const char16_t* memberName(const TypeLibraryType& type, uint16_t member)
{
    return member < type.functionCount ? type.functions[member].name : type.constants[member - type.functionCount].name;
}

} // namespace

std::span<const uint16_t> FunctionsWithId(const TypeLibraryType& type, MEMBERID member)
{
    const uint16_t* first = type.functionsById;
    const uint16_t* last = first + type.functionCount;
    const uint16_t* lower = std::lower_bound(
        first, last, member, [&](uint16_t index, MEMBERID id) { return type.functions[index].memid < id; });
    const uint16_t* upper = std::upper_bound(
        lower, last, member, [&](MEMBERID id, uint16_t index) { return id < type.functions[index].memid; });
    return {lower, upper};
}

int32_t FindMemberNamed(const TypeLibraryType& type, const char16_t* name)
{
    const uint16_t* first = type.membersByName;
    const uint16_t* last = first + type.functionCount + type.constantCount;
    const uint16_t* found = std::lower_bound(first, last, name, [&](uint16_t member, const char16_t* wanted) {
        return CompareTypeLibraryNames(memberName(type, member), wanted) < 0;
    });
    if (found == last || CompareTypeLibraryNames(memberName(type, *found), name) != 0)
        return -1;
    return *found;
}

int32_t FindTypeOfGuid(const TypeLibraryTable& library, const GUID& guid)
{
    const uint16_t* first = library.typesByGuid;
    const uint16_t* last = first + library.typeCount;
    const uint16_t* found = std::lower_bound(
        first, last, guid, [&](uint16_t type, const GUID& wanted) { return GuidSortsBefore(library.types[type].guid, wanted); });
    if (found == last || library.types[*found].guid != guid)
        return -1;
    return *found;
}

std::span<const TypeLibraryName> NamesEqualTo(const TypeLibraryTable& library, const char16_t* name)
{
    const TypeLibraryName* first = library.names;
    const TypeLibraryName* last = first + library.nameCount;
    const TypeLibraryName* lower = std::lower_bound(first, last, name,
        [](const TypeLibraryName& entry, const char16_t* wanted) { return CompareTypeLibraryNames(entry.name, wanted) < 0; });
    const TypeLibraryName* upper = std::upper_bound(lower, last, name,
        [](const char16_t* wanted, const TypeLibraryName& entry) { return CompareTypeLibraryNames(wanted, entry.name) < 0; });
    return {lower, upper};
}
