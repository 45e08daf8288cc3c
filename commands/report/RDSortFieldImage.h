#pragma once
// A list of sort fields kept inside a command as bytes. The command's own
// perform and undo replace the lists it images, so it cannot keep pointers
// to their sort fields. Each sort field is written as its direction (word),
// a no-field word (1 = none), the definition's index of the first footer
// section of a group summary's group (-1 otherwise, long) and the field's
// self-describing reference, which names the field by what it is rather
// than by its place in the field manager (a database field that nothing
// uses has none). Reading makes new sort fields whose fields are found, or
// made again, in the report, and leaves the bytes for the next read.
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

class RDReportDefinition;
class RDSortField;
class RDSortFieldList;

class RDSortFieldImage {
public:
    // Stores every sort field of `list`, replacing what the image held; the
    // image is left empty on a failure (14594 when memory runs out).
    [[nodiscard]] uint32_t store(const RDSortFieldList& list);
    // The same for the definition's group sort fields (`groupSortFields`) or
    // its record sort fields.
    [[nodiscard]] uint32_t storeFrom(const RDReportDefinition& definition, bool groupSortFields);
    // Appends new sort fields read from the image to the empty `list`, their
    // fields found through `definition`'s field manager; on a failure `list`
    // is left empty.
    [[nodiscard]] uint32_t load(RDReportDefinition& definition, RDSortFieldList& list) const;

private:
    uint32_t storeEach(int32_t count, const std::function<const RDSortField*(int32_t)>& fieldAt);

    struct FreeBytes {
        void operator()(BYTE* bytes) const { std::free(bytes); }
    };

    uint16_t m_count = 0;
    UINT m_length = 0;
    std::unique_ptr<BYTE, FreeBytes> m_bytes;
};
