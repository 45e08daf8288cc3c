#pragma once
// The values a database field holds, offered as a parameter's pick list.
#include <cstddef>
#include <cstdint>

class DBDataInterface;
class RDFieldDefinition;
class RDParameterPicklist;

// The most values a pick list is filled with from the database.
constexpr size_t DefaultMaxPicklistValues = 1000;

// Adds each distinct value of `field` (a database field of `owner`'s
// tables) to `picklist`, in the order the database gives them and without
// asking the user to log on; nulls are left out, and reading stops after
// `maxValues` values. The browser's failure is returned (what was added
// stays).
[[nodiscard]] uint32_t FillPicklistFromDatabase(DBDataInterface& owner, const RDFieldDefinition& field,
    RDParameterPicklist& picklist, size_t maxValues = DefaultMaxPicklistValues);
