/*
 * Converts the lower bound of a value block's first entry into an Automation VARIANT, with the
 * declared type choosing which member is read. The caller must pass an initialised VARIANT, since
 * its old content is released before anything is written.
 */
#include "automation/report/FormulaValueToVariant.h"

#include "formula/state/FLVarValueBlock.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"

namespace {

// A day number or seconds value of -1, the block's "none".
int32_t blockWord(uint32_t word)
{
    // The word 0xFFFFFFFF becomes -1 here, the form in which the date and time helpers receive
    // "none".
    return static_cast<int32_t>(word);
}

} // namespace

HRESULT FormulaValueToVariant(VARIANT* out, FLValueType type, const FLVarValueBlock* block)
{
    if (!out)
        return E_POINTER;
    VariantClear(out);
    if (!block || block->getEntryCount() == 0)
        return S_OK;
    const FLVarValueBound& value = block->entry(0).lower;
    switch (type) {
    case FLType::Number:
    case FLType::Currency:
        out->vt = VT_R8;
        out->dblVal = value.amount;
        return S_OK;
    case FLType::Boolean:
        out->vt = VT_BOOL;
        out->boolVal = static_cast<VARIANT_BOOL>(value.boolean);
        return S_OK;
    case FLType::Date:
        *out = DateToVariant(blockWord(value.date));
        return S_OK;
    case FLType::Time:
        *out = TimeToVariant(blockWord(value.time));
        return S_OK;
    case FLType::DateTime:
        *out = DateTimeToVariant(blockWord(value.date), blockWord(value.time));
        return S_OK;
    case FLType::String: {
        BSTR text = nullptr;
        // The type tag is set after the copy succeeds, so a failure leaves VT_EMPTY and no stray
        // pointer; on success the caller owns the string.
        if (const HRESULT made = ReturnBstr(&text, value.text); FAILED(made))
            return made;
        out->vt = VT_BSTR;
        out->bstrVal = text;
        return S_OK;
    }
    default:
        return S_OK;
    }
}
