#pragma once
// Searches of generated type library tables, by binary search in their
// sorted indexes. Internal to platform/com.
#include "platform/com/TypeLibraryTable.h"

#include <span>

// The indexes of the functions of `type`, one of the types of `library`,
// with id `member`, in table order.
std::span<const uint16_t> FunctionsWithId(const TypeLibraryTable& library, const TypeLibraryType& type, MEMBERID member);

// The member of `type` named `name` ignoring case: the first function of
// that name (its index), else the first constant (functionCount + its
// index); -1 when there is none.
int32_t FindMemberNamed(const TypeLibraryTable& library, const TypeLibraryType& type, const char16_t* name);

// The index of the first type of `library` with `guid`, or -1.
int32_t FindTypeOfGuid(const TypeLibraryTable& library, const GUID& guid);

// The names of `library` equal to `name` ignoring case, in table order.
std::span<const TypeLibraryName> NamesEqualTo(const TypeLibraryTable& library, const char16_t* name);
