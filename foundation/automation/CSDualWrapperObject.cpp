/*
 * Makes the object deletable and reports its construction-time document, possibly null.
 */
#include "foundation/automation/CSDualWrapperObject.h"

IMPLEMENT_DYNAMIC(CSDualWrapperObject, CSDualObject)

BOOL CSDualWrapperObject::isDeletable() const
{
    return TRUE;
}

CSDoc* CSDualWrapperObject::getDocument() const
{
    return m_document;
}
