#include "foundation/CSObject.h"

IMPLEMENT_DYNAMIC(CSObject, CObject)
IMPLEMENT_DYNAMIC(CSSortableObject, CSObject)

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
