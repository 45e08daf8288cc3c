#include "foundation/object/CSObject.h"

#include "foundation/object/CSArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(CSObject, CObject)
IMPLEMENT_DYNAMIC(CSSortableObject, CSObject)

void CSObject::Serialize(CArchive& archive)
{
    auto* legacy = dynamic_cast<CSArchive*>(&archive);
    if (!legacy) {
        ThrowErrorCode(Status::NotSupported);
        return;
    }
    // ThrowErrorCode keeps a chain whose head already has the status, and
    // still throws when the serializer failed without recording why.
    if (const uint32_t status = serialize(*legacy))
        ThrowErrorCode(status);
}

void CSObject::update(CSObject*, int32_t, void*) {}

BOOL CSObject::isSortable() const
{
    return FALSE;
}

BOOL CSObject::isEqual(const CSObject* other) const
{
    return other == this;
}

uint32_t CSObject::serialize(CSArchive&)
{
    return 0;
}

uint32_t CSObject::store(CSRecordArchive&)
{
    return 0;
}

BOOL CSSortableObject::isSortable() const
{
    return TRUE;
}

int32_t CSSortableObject::getSortKey() const
{
    return 0;
}
