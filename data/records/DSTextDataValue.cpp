#include "data/records/DSTextDataValue.h"

#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>
#include <string>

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
        const size_t units = std::char_traits<char16_t>::length(static_cast<const char16_t*>(bytes)) + 1;
        if (units > 0x7FFFFFFF / 2 || !AllocateValueBuffer(copy, static_cast<uint32_t>(units * 2), bytes)) {
            FreeValueBuffer(m_ownValue);
            m_ownValue = nullptr;
            m_ownSize = 0;
            return ReportError(DSDataValueStatus::CachedCopyFailed, Status::MemoryFull);
        }
        size = static_cast<uint32_t>(units * 2);
    }
    FreeValueBuffer(m_ownValue);
    m_ownValue = copy;
    m_ownSize = size;
    return Status::Ok;
}
