/*
 * Sorts a data value list by first collecting each element with a pointer to its bytes, then
 * sorting those pairs and writing the elements back in the new order. The list is changed only in
 * that last step, after the fetches and the sort have succeeded.
 */
#include "data/values/SortDataValues.h"

#include "data/values/DSDataValue.h"
#include "data/values/DSDataValueList.h"
#include "data/values/DataValueTypes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// Keeps the fetched pointer beside its element so that repeated comparisons don't fetch again; the
// bytes have to stay valid until the sort ends.
struct SortEntry {
    const void* bytes;
    DSDataValue* value;
};

} // namespace

uint32_t SortDataValues(DSDataValueList& values, int32_t type, int32_t condition, int32_t descending,
    DSStringCompareRoutine stringCompare, uintptr_t stringContext)
{
    const int32_t count = values.getSize();
    if (count < 2)
        return Status::Ok;
    if (type == DSValueType::Boolean)
        condition = 0;
    try {
        std::vector<SortEntry> entries;
        entries.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            DSDataValue* value = values.getAt(i);
            const void* bytes = nullptr;
            // A missing element keeps null bytes, so it is compared as a null value and moves like
            // the others.
            if (value) {
                if (const uint32_t status = value->getValuePointer(bytes))
                    return status;
            }
            entries.push_back({bytes, value});
        }
        std::stable_sort(entries.begin(), entries.end(), [&](const SortEntry& a, const SortEntry& b) {
            return CompareDataValues(a.bytes, b.bytes, type, condition, descending, stringCompare, stringContext) < 0;
        });
        for (int32_t i = 0; i < count; ++i)
            values.setAt(i, entries[static_cast<size_t>(i)].value);
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
