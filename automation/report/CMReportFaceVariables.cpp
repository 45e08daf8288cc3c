// The IReport members of report variables: global formula variables a host
// declares, and whose values it reads and sets while the report is being
// formatted, from inside the formatting events.
#include "automation/report/CMReportFace.h"

#include "automation/report/FormulaValueToVariant.h"
#include "automation/report/ReportVariableTypeToFormulaType.h"
#include "formula/state/FLFormulaVarValue.h"
#include "formula/state/FLFormulaVariableState.h"
#include "formula/state/FLVarValueBlock.h"
#include "formula/variables/FLFormulaVariable.h"
#include "formula/variables/FLFormulaVariableManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "platform/base/Utf.h"
#include "report/document/FormattingContext.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"

#include <memory>
#include <utility>

namespace {

constexpr uint32_t VariableExistsStatus = 31425;
constexpr uint32_t VariableNotFoundStatus = 31426;
// The edit-mode bits of the formatting of pages: a variable's value is
// reachable only then.
constexpr uint16_t FormattingEditModeBits = 0x6;
// The longest text a string variable holds, in UTF-16 code units.
constexpr int32_t MaxVariableTextUnits = 65534;

// The variable manager of the report's formula interface; none when the
// interface cannot be made.
FLFormulaVariableManager* variableManagerOf(RDReportDocument& document)
{
    if (!document.getFormulaInterface() && document.createDefaultFormulaInterface() != 0)
        return nullptr;
    RDReportFormulaInterface* formulas = document.getFormulaInterface();
    // A report whose formulas were never compiled has no engines yet; the
    // variables live in theirs.
    if (formulas && !formulas->getEngines() && formulas->init(0) != 0)
        return nullptr;
    return formulas ? formulas->getVariableManager() : nullptr;
}

CString nameText(BSTR name)
{
    return CString(std::u16string_view(name, SysStringLen(name)));
}

// Whether the VARIANT (by value or by reference) fits the declared type; a
// type outside 1 to 7 takes anything.
bool fitsVariableType(FLValueType type, const VARIANT& value)
{
    switch (type) {
    case FLType::Number:
    case FLType::Currency:
        return IsVariantNumberLike(value);
    case FLType::Boolean:
        return IsVariantBoolLike(value);
    case FLType::Date:
    case FLType::Time:
    case FLType::DateTime:
        return IsVariantDateLike(value);
    case FLType::String:
        return IsVariantStringLike(value);
    default:
        return true;
    }
}

// The text cut to what a string variable holds, never inside a surrogate
// pair.
CString variableText(const CString& text)
{
    if (text.GetLength() <= MaxVariableTextUnits)
        return text;
    int32_t length = MaxVariableTextUnits;
    if (IsHighSurrogate(text[length - 1]))
        --length;
    return text.Left(length);
}

// The block of the value in the declared type; none for a type outside 1
// to 7. False when memory runs out.
bool variableBlock(FLValueType type, const VARIANT& value, std::unique_ptr<FLVarValueBlock>& block)
{
    if (type < FLType::Number || type > FLType::String)
        return true;
    block = FLVarValueBlock::make(type, 0);
    if (!block)
        return false;
    FLVarValueBound& bound = block->entry(0).lower;
    int32_t day = -1;
    int32_t seconds = -1;
    switch (type) {
    case FLType::Number:
    case FLType::Currency:
        bound.amount = VariantToDouble(value);
        break;
    case FLType::Boolean:
        bound.boolean = static_cast<uint16_t>(VariantToShort(value));
        break;
    case FLType::String:
        bound.text = variableText(VariantToCString(value));
        break;
    default:
        VariantToDateTime(value, day, seconds);
        bound.date = static_cast<uint32_t>(day);
        bound.time = static_cast<uint32_t>(seconds);
        break;
    }
    return true;
}

} // namespace

HRESULT CMReportFace::XReport::AddReportVariable(LMReportVariableValueType type, BSTR pName, VARIANT, VARIANT)
{
    const AutomationLock lock;
    RDReportDocument& document = outer()->m_document;
    if (!outer()->definition())
        return E_POINTER;
    if (!outer()->isEditAllowed())
        return E_ACCESSDENIED;
    FLFormulaVariableManager* manager = variableManagerOf(document);
    if (!manager)
        return E_OUTOFMEMORY;
    if (!pName)
        return E_POINTER;
    const int32_t formulaType = ReportVariableTypeToFormulaType(type);
    if (formulaType == 0)
        return E_INVALIDARG;
    const CString name = nameText(pName);
    if (manager->findVariable(name, FLVariableScope::Global, nullptr))
        return SetAutomationErrorFromStringId(IID_IReport, VariableExistsStatus);
    FLFormulaVariable* variable
        = manager->createVariable(name, static_cast<FLValueType>(formulaType), FLVariableScope::Global, nullptr);
    if (!variable)
        return E_OUTOFMEMORY;
    variable->adjustUseCountWhilePrinting(true);
    return S_OK;
}

HRESULT CMReportFace::findEventVariable(BSTR name, FLFormulaVariable*& variable, FLFormulaState*& state)
{
    variable = nullptr;
    state = nullptr;
    if (!definition())
        return E_POINTER;
    FormattingContext* context = m_document.getFormattingContext();
    if ((m_document.getEditModeWord() & FormattingEditModeBits) == 0 || !context)
        return E_ACCESSDENIED;
    if (!name)
        return E_POINTER;
    FLFormulaVariableManager* manager = variableManagerOf(m_document);
    variable = manager ? manager->findVariable(nameText(name), FLVariableScope::Global, nullptr) : nullptr;
    if (!variable)
        return SetAutomationErrorFromStringId(IID_IReport, VariableNotFoundStatus);
    state = context->getFormulaState();
    // A context without a formula state has no slot to make.
    return state ? S_OK : E_OUTOFMEMORY;
}

HRESULT CMReportFace::XReport::GetReportVariableValue(BSTR pName, VARIANT* value)
{
    const AutomationLock lock;
    FLFormulaVariable* variable = nullptr;
    FLFormulaState* state = nullptr;
    if (const HRESULT found = outer()->findEventVariable(pName, variable, state); FAILED(found))
        return found;
    FLFormulaVariableState* values = FLFormulaVariableState::from(state);
    FLFormulaVarValue* slot = values ? values->getVarValue(variable) : nullptr;
    if (!slot)
        return E_OUTOFMEMORY;
    std::unique_ptr<FLVarValueBlock> made;
    const FLVarValueBlock* block = nullptr;
    if (const uint32_t status = slot->storedBlock(made, block))
        return SetAutomationErrorFromStatus(IID_IReport, status);
    return FormulaValueToVariant(value, variable->getValueType(), block);
}

HRESULT CMReportFace::XReport::SetReportVariableValue(BSTR pName, VARIANT var)
{
    const AutomationLock lock;
    FLFormulaVariable* variable = nullptr;
    FLFormulaState* state = nullptr;
    if (const HRESULT found = outer()->findEventVariable(pName, variable, state); FAILED(found))
        return found;
    FLFormulaVariableState* values = FLFormulaVariableState::from(state);
    FLFormulaVarValue* slot = values ? values->getVarValueForWrite(variable) : nullptr;
    if (!slot)
        return E_OUTOFMEMORY;
    const FLValueType type = variable->getValueType();
    if (!fitsVariableType(type, var))
        return E_INVALIDARG;
    std::unique_ptr<FLVarValueBlock> block;
    if (!variableBlock(type, var, block))
        return E_OUTOFMEMORY;
    slot->takeValue(std::move(block), 0);
    return S_OK;
}
