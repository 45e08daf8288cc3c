#include "foundation/automation/CSChangeData.h"

IMPLEMENT_DYNAMIC(CSChangeData, CSDualObject)
IMPLEMENT_DYNAMIC(CSChildDocumentChangedData, CSChangeData)

HRESULT CSChangeData::queryInterface(REFIID, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return E_NOINTERFACE;
}

CSChildDocumentChangedData::CSChildDocumentChangedData(int32_t hint, CSChangeData* record, uint16_t flag)
    : m_hint(hint), m_record(record)
{
    setFlag(flag);
}
