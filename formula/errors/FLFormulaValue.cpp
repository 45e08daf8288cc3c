/*
 * Keeps a recorded value's texts and kind, and collects such values in an owning list whose append
 * reports exhausted memory as false.
 */
#include "formula/errors/FLFormulaValue.h"

#include <new>

IMPLEMENT_DYNAMIC(FLFormulaValue, CSObject)

FLFormulaValue::FLFormulaValue(const CString& name, const CString& valueText, uint32_t kind)
    : m_name(name), m_valueText(valueText), m_kind(kind)
{
}

bool FLFormulaValueList::append(std::unique_ptr<FLFormulaValue> value)
{
    try {
        m_values.push_back(std::move(value));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
