#include "foundation/automation/CSChangeData.h"

IMPLEMENT_DYNAMIC(CSChangeData, CSDualObject)
IMPLEMENT_DYNAMIC(CSChildDocumentChangedData, CSChangeData)

CSChildDocumentChangedData::CSChildDocumentChangedData(int32_t hint, CSChangeData* record, uint16_t flag)
    : m_hint(hint), m_record(record)
{
    setFlag(flag);
}
