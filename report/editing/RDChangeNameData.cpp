/*
 * Gives a rename record its dual interface ID and finds its document by testing the subject's
 * run-time type, since only a CSObject pointer is held; a null subject fails each cast and yields
 * null.
 */
#include "report/editing/RDChangeNameData.h"

#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "typelib/Lumora.h"

IMPLEMENT_DYNAMIC(RDChangeNameData, RDChangeData)

GUID RDChangeNameData::getDualIID() const
{
    return IID_IDRChangeNameData;
}

CSDoc* RDChangeNameData::getDocument() const
{
    if (auto* object = dynamic_cast<RDReportObject*>(m_subject))
        return object->getDocument();
    if (auto* section = dynamic_cast<RDSection*>(m_subject))
        return section->getDocument();
    if (auto* area = dynamic_cast<RDArea*>(m_subject))
        return area->getDocument();
    return nullptr;
}
