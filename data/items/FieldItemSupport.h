#pragma once
// What the item classes share in their sources: failures reported under a
// level's code, copies made without throwing, and field references read
// and resolved. Include only in data/items sources.
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <cstdint>
#include <new>

class CSRecordArchive;
class RDFieldDefinition;
class RDFieldManagerInterface;

// The mode of AssignFieldDefinitionRef by which items hold their fields.
constexpr int32_t HoldFieldReference = 1;

// A failure of a level's load: `cause` reported under `levelCode` (none:
// passed on as it is). A newer version stays 14598, the status the caller
// tests for.
[[nodiscard]] uint32_t ReportItemFailure(uint32_t levelCode, uint32_t cause);

// A copy of `item` made by its copy constructor; none when memory runs out.
template <typename Item> Item* CloneFieldItem(const Item& item)
{
    try {
        return new Item(item);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Reads a field reference in the name form (formula name, kind, index) and
// resolves it by kind and index through `manager`; a reference of index
// 65535, one that names no field and one read without a manager give none.
[[nodiscard]] uint32_t ReadFieldReference(CSRecordArchive& archive, const RDFieldManagerInterface* manager,
    RDFieldDefinition*& field);
