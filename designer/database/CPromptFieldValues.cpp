/*
 * Copies parameter value sets and looks them up by name. assign copies a set's contents, while
 * copying a list shares its sets.
 */
#include "designer/database/CPromptFieldValues.h"

IMPLEMENT_DYNAMIC(CPromptFieldValues, CSObject)
IMPLEMENT_DYNAMIC(CPromptFieldValuesListBase, CSObjectArray)
IMPLEMENT_DYNAMIC(CPromptFieldValuesList, CPromptFieldValuesListBase)

CPromptFieldValues::~CPromptFieldValues()
{
    m_pickList.removeAll();
}

void CPromptFieldValues::assign(const CPromptFieldValues& source)
{
    // Keeps the pick list from being copied onto itself.
    if (&source == this)
        return;
    m_name = source.m_name;
    m_allowEditing = source.m_allowEditing;
    m_multipleValues = source.m_multipleValues;
    m_discrete = source.m_discrete;
    m_range = source.m_range;
    m_discreteAndRange = source.m_discreteAndRange;
    m_pickList.copyFrom(source.m_pickList);
}

CPromptFieldValuesListBase::CPromptFieldValuesListBase(const CPromptFieldValuesListBase& other)
    : CSObjectArray(0, other.getGrowBy())
{
    // A constructor has no status to return, so a failed copy shows only as an empty list.
    if (!copy(other))
        setSize(0);
}

bool CPromptFieldValuesList::findByName(const CString& name, CPromptFieldValues& found) const
{
    for (int32_t i = 0; i < getSize(); ++i) {
        const CPromptFieldValues* values = valuesAt(i);
        // Null slots are skipped. `found` gets the contents, not the list's pointer, and is
        // unchanged when nothing matches.
        if (values && values->getName() == name) {
            found.assign(*values);
            return true;
        }
    }
    return false;
}
