// Takes arbitrary bytes as a label file: decoded by its byte-order mark and
// read record by record. Every item read must have a display name that
// begins with its name, and reading must never crash or run past the bytes.
#include "designer/experts/VMailingLabelList.h"
#include "foundation/errors/ErrorReporting.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VMailingLabelList labels;
    (void)labels.readBytes(data, size);
    for (int32_t i = 0; i < labels.getSize(); ++i) {
        const VMailingLabelListItem& item = *labels.getItem(i);
        if (item.getMultiColumnInfo().name.IsEmpty() != item.getDisplayName().IsEmpty())
            std::abort();
        if (item.getDisplayName().Find(item.getMultiColumnInfo().name) != 0)
            std::abort();
    }
    ClearCurrentError();
    return 0;
}
