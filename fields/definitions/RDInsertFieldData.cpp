#include "fields/definitions/RDInsertFieldData.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "typelib/Lumora.h"

IMPLEMENT_DYNAMIC(RDInsertFieldData, RDChangeData)
IMPLEMENT_DYNAMIC(RDClearFieldData, RDChangeData)

GUID RDInsertFieldData::getDualIID() const
{
    return IID_IDRUpdateUsingFieldData;
}

CSDoc* RDInsertFieldData::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}

GUID RDClearFieldData::getDualIID() const
{
    return IID_IDRUpdateNotUsingFieldData;
}

CSDoc* RDClearFieldData::getDocument() const
{
    return m_field ? m_field->getDocument() : nullptr;
}
