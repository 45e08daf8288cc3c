/*
 * Implements where an argument comes from: a field, on which the binding keeps a hold, or a
 * constant value, which it owns. Value bindings pass requests for text on to their value, and only
 * the optional kind adds a prefix for display. Cloning copies the value deeply but shares the
 * field.
 */
#include "formula/expert/FormulaExpertBinding.h"

#include "foundation/strings/CSString.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

IMPLEMENT_DYNAMIC(FormulaExpertBinding, CSObject)
IMPLEMENT_DYNAMIC(FormulaExpertFieldBinding, FormulaExpertBinding)
IMPLEMENT_DYNAMIC(FormulaExpertValueBinding, FormulaExpertBinding)
IMPLEMENT_DYNAMIC(FormulaExpertEnteredValueBinding, FormulaExpertValueBinding)
IMPLEMENT_DYNAMIC(FormulaExpertDefaultValueBinding, FormulaExpertValueBinding)
IMPLEMENT_DYNAMIC(FormulaExpertOptionalValueBinding, FormulaExpertValueBinding)
IMPLEMENT_DYNAMIC(FormulaExpertBindingsArray, CSObjectArray)

namespace {

// "Use Optional Value:"
constexpr UINT UseOptionalValueText = 25852;

// A null value means that copying it failed. No binding is made then, because value bindings use
// their value without a null test.
template <typename Binding> FormulaExpertBinding* cloneWith(std::unique_ptr<FormulaExpertValue> value)
{
    return value ? new (std::nothrow) Binding(std::move(value)) : nullptr;
}

} // namespace

FormulaExpertFieldBinding::FormulaExpertFieldBinding(RDFieldDefinitionInterface* field) : m_field(field)
{
    m_field->addHold();
}

FormulaExpertFieldBinding::~FormulaExpertFieldBinding()
{
    m_field->releaseHold();
}

void FormulaExpertFieldBinding::getDisplayText(CString& text) const
{
    text = m_field->getLongName();
}

// The syntax is ignored: a field is written the same way in both.
void FormulaExpertFieldBinding::getFormulaText(CString& text, uint32_t) const
{
    text = m_field->getFormulaForm();
}

FormulaExpertBinding* FormulaExpertFieldBinding::clone() const
{
    // The constructor takes another hold on the same field, so the original and the copy can be
    // destroyed in either order.
    return new (std::nothrow) FormulaExpertFieldBinding(m_field);
}

void FormulaExpertValueBinding::getDisplayText(CString& text) const
{
    m_value->getDisplayText(text);
}

void FormulaExpertValueBinding::getFormulaText(CString& text, uint32_t syntax) const
{
    m_value->getFormulaText(text, syntax);
}

// Wraps the raw copy at once, so it has an owner before the new binding is allocated.
std::unique_ptr<FormulaExpertValue> FormulaExpertValueBinding::cloneValue() const
{
    return std::unique_ptr<FormulaExpertValue>(m_value->clone());
}

FormulaExpertBinding* FormulaExpertEnteredValueBinding::clone() const
{
    return cloneWith<FormulaExpertEnteredValueBinding>(cloneValue());
}

FormulaExpertBinding* FormulaExpertDefaultValueBinding::clone() const
{
    return cloneWith<FormulaExpertDefaultValueBinding>(cloneValue());
}

void FormulaExpertOptionalValueBinding::getDisplayText(CString& text) const
{
    CSString prefix;
    // If the text cannot be loaded, the value is shown without a prefix.
    if (!prefix.loadStringSafe(UseOptionalValueText))
        prefix.Empty();
    CString value;
    m_value->getDisplayText(value);
    text = CString(prefix) + value;
}

FormulaExpertBinding* FormulaExpertOptionalValueBinding::clone() const
{
    return cloneWith<FormulaExpertOptionalValueBinding>(cloneValue());
}
