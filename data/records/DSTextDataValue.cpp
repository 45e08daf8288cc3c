#include "data/records/DSTextDataValue.h"

#include "data/records/RecordSlots.h"
#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

IMPLEMENT_DYNAMIC(DSTextDataValue, DSCachedDataValue)

DSTextDataValue::DSTextDataValue(RDFieldDefinition* field)
{
    m_fieldDefinition = field;
    m_isStringForm = 1;
}

uint32_t DSTextDataValue::make(RDFieldDefinition* field, const void* text, DSTextDataValue*& made)
{
    made = new (std::nothrow) DSTextDataValue(field);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (const uint32_t status = made->setValue(text)) {
        delete made;
        made = nullptr;
        return status;
    }
    return Status::Ok;
}

uint32_t DSTextDataValue::setValue(const void* bytes)
{
    // The copy is made before the old one goes: `bytes` may be the old one.
    void* copy = nullptr;
    uint32_t size = 0;
    if (bytes) {
        // Read byte by byte: a text in a record slot need not be aligned.
        const uint32_t textSize = BoundedTextSize(bytes, 0x7FFFFFFE);
        if (!AllocateValueBuffer(copy, textSize, bytes)) {
            FreeValueBuffer(m_ownValue);
            m_ownValue = nullptr;
            m_ownSize = 0;
            return ReportError(DSDataValueStatus::CachedCopyFailed, Status::MemoryFull);
        }
        size = textSize;
        (void)TerminateTextWithin(copy, size);
    }
    FreeValueBuffer(m_ownValue);
    m_ownValue = copy;
    m_ownSize = size;
    return Status::Ok;
}
