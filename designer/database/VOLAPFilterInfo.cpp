/*
 * Keeps the filter's value sets as raw pointers that the destructor deletes, so addValueSet lets
 * go of its unique_ptr only after the list has taken the pointer.
 */
#include "designer/database/VOLAPFilterInfo.h"

VOLAPFilterInfo::VOLAPFilterInfo(int32_t kind, const CString& reference) : m_kind(kind), m_reference(reference) { }

VOLAPFilterInfo::~VOLAPFilterInfo()
{
    m_valueSets.deleteAll();
}

bool VOLAPFilterInfo::addValueSet(std::unique_ptr<CPromptFieldValues> values)
{
    if (!values || !m_valueSets.add(values.get()))
        return false;
    (void)values.release();
    return true;
}

uint32_t VOLAPFilterInfo::acceptPickList(const CPickList& values)
{
    m_accepted.copyFrom(values);
    return 0;
}
