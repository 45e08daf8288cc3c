/*
 * Binary searches over the sorted indexes of a type library table, which copy and allocate
 * nothing. Each search trusts the generator's sort order, so the comparisons here must match the
 * ones the tables were sorted with. Spans returned point into the tables and live only as long as
 * they do.
 */
#include "platform/com/TypeLibraryLookup.h"

#include "platform/com/TypeLibraryIndex.h"

#include <algorithm>

namespace {

// Member numbers run through the functions, then the constants: with 3 functions, member 4 is
// constant 1.
const char16_t* memberName(const TypeLibraryTable& library, const TypeLibraryType& type, uint16_t member)
{
    return TextOf(library, member < type.functionCount ? FunctionsOf(library, type)[member].name
                                                       : ConstantsOf(library, type)[member - type.functionCount].name);
}

} // namespace

std::span<const uint16_t> FunctionsWithId(const TypeLibraryTable& library, const TypeLibraryType& type, MEMBERID member)
{
    const std::span<const uint16_t> byId = FunctionsByIdOf(library, type);
    const std::span<const TypeLibraryFunction> functions = FunctionsOf(library, type);
    // Functions may share an id. With memids 5, 2, 5 the index holds 1, 0, 2, and searching for 5
    // yields 0, 2.
    const auto lower = std::lower_bound(
        byId.begin(), byId.end(), member, [&](uint16_t index, MEMBERID id) { return functions[index].memid < id; });
    const auto upper = std::upper_bound(
        lower, byId.end(), member, [&](MEMBERID id, uint16_t index) { return id < functions[index].memid; });
    return {lower, upper};
}

int32_t FindMemberNamed(const TypeLibraryTable& library, const TypeLibraryType& type, const char16_t* name)
{
    const std::span<const uint16_t> byName = MembersByNameOf(library, type);
    auto before = [&](uint16_t member, const char16_t* wanted) {
        return CompareTypeLibraryNames(memberName(library, type, member), wanted) < 0;
    };
    const auto found = std::lower_bound(byName.begin(), byName.end(), name, before);
    // The lower bound may be a greater name, so equality is checked separately. Equal names lie in
    // member order, which puts functions before constants.
    if (found == byName.end() || CompareTypeLibraryNames(memberName(library, type, *found), name) != 0)
        return -1;
    // Widening from uint16_t keeps every index distinct from -1.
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
    // Both texts are read up to their zero, so neither may be null.
    auto before = [&](const TypeLibraryName& entry, const char16_t* wanted) {
        return CompareTypeLibraryNames(TextOf(library, entry.name), wanted) < 0;
    };
    auto after = [&](const char16_t* wanted, const TypeLibraryName& entry) {
        return CompareTypeLibraryNames(wanted, TextOf(library, entry.name)) < 0;
    };
    // Without a match both bounds meet, giving an empty span.
    const TypeLibraryName* lower = std::lower_bound(first, last, name, before);
    const TypeLibraryName* upper = std::upper_bound(lower, last, name, after);
    return {lower, upper};
}
