/*
 * Gives both item classes their run-time class information and makes a group the owner of its
 * values.
 */
#include "database/interface/DBPromptingVarInfo.h"

IMPLEMENT_DYNAMIC(DBPromptingVarInfo, CSAssociationItem)
IMPLEMENT_DYNAMIC(DBPromptingVarValueItem, CSAssociationItem)

DBPromptingVarInfo::DBPromptingVarInfo(const CString& name, DSPromptingVarInfo* values)
    : m_values(values), m_name(name)
{
}
