#include "foundation/CSDualWrapperObject.h"

IMPLEMENT_DYNAMIC(CSDualWrapperObject, CSDualObject)

BOOL CSDualWrapperObject::isDeletable() const
{
    return TRUE;
}

CSDoc* CSDualWrapperObject::getDocument() const
{
    return m_document;
}
