// The area's own options as RDAreaProxy hands them out: the flags and the
// condition formulas of the area options.
#include "automation/areas/RDAreaProxy.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSectionOptions.h"

#include <array>

// One flag of the area options as a BOOL property: the flag, its condition
// formula and, for Suppress and HideForDrillDown, that the property reads
// the flag's negation.
struct AreaFlagOption {
    int16_t RDSectionOptionsInstance::* flag;
    int32_t formulaId;
    bool negated;
    int32_t hint;
};

namespace {

constexpr AreaFlagOption kSuppressOption{
    &RDSectionOptionsInstance::visible, RDSectionOptions::PrintedFormula, true,
    RDAreaProxy::HintSectionShownOrHidden};
constexpr AreaFlagOption kHideForDrillDownOption{
    &RDSectionOptionsInstance::showArea, RDSectionOptions::DrillDownVisibleFormula, true,
    RDAreaProxy::HintAreaShownOrHidden};
constexpr AreaFlagOption kKeepTogetherOption{
    &RDSectionOptionsInstance::keepTogether, RDSectionOptions::KeepTogetherFormula, false,
    RDAreaProxy::HintAreaOptions};
constexpr AreaFlagOption kNewPageAfterOption{
    &RDSectionOptionsInstance::newPageAfter, RDSectionOptions::NewPageAfterFormula, false,
    RDAreaProxy::HintAreaOptions};
constexpr AreaFlagOption kNewPageBeforeOption{
    &RDSectionOptionsInstance::newPageBefore, RDSectionOptions::NewPageBeforeFormula, false,
    RDAreaProxy::HintAreaOptions};
constexpr AreaFlagOption kPrintAtBottomOption{
    &RDSectionOptionsInstance::printAtBottomOfPage, RDSectionOptions::PrintAtBottomFormula, false,
    RDAreaProxy::HintAreaOptions};
constexpr AreaFlagOption kResetPageNumberOption{
    &RDSectionOptionsInstance::resetPageNumberAfter, RDSectionOptions::ResetPageNumberFormula, false,
    RDAreaProxy::HintAreaOptions};

// The condition formulas by the automation index ("Suppress" 0 to
// "ShowArea" 9): the formula id, the value kind a new formula of it gets and
// whether area options may have it.
struct AreaConditionFormula {
    int32_t formulaId;
    uint32_t valueKind;
    bool (RDSectionOptionsInstance::*applies)() const;
};

// Flags are boolean formulas; the background colour is a colour.
constexpr uint32_t BooleanFormulaKind = 22;
constexpr uint32_t ColourFormulaKind = 2;

constexpr std::array<AreaConditionFormula, 10> kConditionFormulas = {{
    {RDSectionOptions::PrintedFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetVisible},
    {RDSectionOptions::PrintAtBottomFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetPrintAtBottomOfPage},
    {RDSectionOptions::NewPageAfterFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetNewPageAfter},
    {RDSectionOptions::NewPageBeforeFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetNewPageBefore},
    {RDSectionOptions::KeepTogetherFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetKeepTogether},
    {RDSectionOptions::SuppressBlankFormula, BooleanFormulaKind,
        &RDSectionOptionsInstance::canSetSuppressBlankSection},
    {RDSectionOptions::ResetPageNumberFormula, BooleanFormulaKind,
        &RDSectionOptionsInstance::canSetResetPageNumberAfter},
    {RDSectionOptions::UnderlayFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetUnderlaySection},
    {RDSectionOptions::BackColourFormula, ColourFormulaKind, &RDSectionOptionsInstance::canSetBackColour},
    {RDSectionOptions::DrillDownVisibleFormula, BooleanFormulaKind, &RDSectionOptionsInstance::canSetShowArea},
}};

VARIANT_BOOL automationBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The entry `name` selects: an index (16 or 32 bits, by value or by
// reference) or an option's name. DISP_E_TYPEMISMATCH for another type,
// E_INVALIDARG for a name not in the table, the status 30412 (as error
// information) for an index outside it.
HRESULT conditionFormulaOf(const VARIANT& name, const AreaConditionFormula*& entry)
{
    entry = nullptr;
    int32_t index = -1;
    if (IsVariantIntegerLike(name)) {
        index = VariantToLong(name);
    } else if (IsVariantStringLike(name)) {
        if (HRESULT result = SectionConditionFormulaKindFromName(VariantToCString(name), index); FAILED(result))
            return result;
    } else {
        return DISP_E_TYPEMISMATCH;
    }
    if (index < 0 || index >= static_cast<int32_t>(kConditionFormulas.size()))
        return SetAutomationErrorFromStatus(IID_IArea, ReportError(RDAreaProxy::InvalidFormulaNameStatus));
    entry = &kConditionFormulas[static_cast<size_t>(index)];
    return S_OK;
}

} // namespace

// ---- flags ----

HRESULT RDAreaProxy::getFlag(const AreaFlagOption& option, VARIANT_BOOL* value) const
{
    if (!value)
        return E_POINTER;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(area, document); FAILED(result))
        return result;
    const bool set = area->getAreaOptions().*option.flag != 0;
    *value = automationBool(option.negated ? !set : set);
    return S_OK;
}

HRESULT RDAreaProxy::putFlag(const AreaFlagOption& option, VARIANT_BOOL value)
{
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(area, document); FAILED(result))
        return result;
    const bool requested = value != 0;
    const int16_t stored = (option.negated ? !requested : requested) ? 1 : 0;
    RDSectionOptions& options = area->getAreaOptions();
    if (options.*option.flag == stored && !options.getConditionFormula(option.formulaId))
        return S_OK;
    // The history goes first: when it cannot, the area keeps its options.
    if (HRESULT cleaned = document->cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    options.*option.flag = stored;
    // A set value stands alone: the condition that overrode it goes.
    options.setConditionFormula(nullptr, option.formulaId);
    notifyFlagChange(option, *area, *document);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

void RDAreaProxy::notifyFlagChange(const AreaFlagOption& option, RDArea& area, RDReportDocument& document)
{
    if (option.hint == HintSectionShownOrHidden) {
        // As the designer's own show or hide of one section tells it.
        for (int32_t i = 0; i < area.getSectionCount(); ++i) {
            RDRemoveSectionData record(area.getSection(i), 1);
            document.fireChange(nullptr, HintSectionShownOrHidden, &record);
        }
    } else if (option.hint == HintAreaShownOrHidden) {
        RDHideAreaData record(&area);
        document.fireChange(nullptr, HintAreaShownOrHidden, &record);
    } else {
        document.fireChange(nullptr, option.hint, nullptr);
    }
}

HRESULT RDAreaProxy::XArea::get_Suppress(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kSuppressOption, value);
}

HRESULT RDAreaProxy::XArea::put_Suppress(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kSuppressOption, value);
}

HRESULT RDAreaProxy::XArea::get_HideForDrillDown(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kHideForDrillDownOption, value);
}

HRESULT RDAreaProxy::XArea::put_HideForDrillDown(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kHideForDrillDownOption, value);
}

HRESULT RDAreaProxy::XArea::get_KeepTogether(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kKeepTogetherOption, value);
}

HRESULT RDAreaProxy::XArea::put_KeepTogether(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kKeepTogetherOption, value);
}

HRESULT RDAreaProxy::XArea::get_NewPageAfter(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kNewPageAfterOption, value);
}

HRESULT RDAreaProxy::XArea::put_NewPageAfter(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kNewPageAfterOption, value);
}

HRESULT RDAreaProxy::XArea::get_NewPageBefore(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kNewPageBeforeOption, value);
}

HRESULT RDAreaProxy::XArea::put_NewPageBefore(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kNewPageBeforeOption, value);
}

HRESULT RDAreaProxy::XArea::get_PrintAtBottomOfPage(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kPrintAtBottomOption, value);
}

HRESULT RDAreaProxy::XArea::put_PrintAtBottomOfPage(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kPrintAtBottomOption, value);
}

HRESULT RDAreaProxy::XArea::get_ResetPageNumberAfter(VARIANT_BOOL* value)
{
    const AutomationLock lock;
    return outer()->getFlag(kResetPageNumberOption, value);
}

HRESULT RDAreaProxy::XArea::put_ResetPageNumberAfter(VARIANT_BOOL value)
{
    const AutomationLock lock;
    return outer()->putFlag(kResetPageNumberOption, value);
}

// ---- condition formulas ----

HRESULT RDAreaProxy::XArea::get_ConditionFormula(VARIANT name, BSTR* text)
{
    const AutomationLock lock;
    return outer()->getConditionFormula(name, text);
}

HRESULT RDAreaProxy::XArea::put_ConditionFormula(VARIANT name, BSTR text)
{
    const AutomationLock lock;
    return outer()->putConditionFormula(name, text);
}

HRESULT RDAreaProxy::getConditionFormula(const VARIANT& name, BSTR* text) const
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(area, document); FAILED(result))
        return result;
    const AreaConditionFormula* entry = nullptr;
    if (HRESULT result = conditionFormulaOf(name, entry); FAILED(result))
        return result;
    const RDFieldDefinitionInterface* formula = area->getAreaOptions().getConditionFormula(entry->formulaId);
    return ReturnBstr(text, formula ? formula->getFormulaText() : CString());
}

HRESULT RDAreaProxy::putConditionFormula(const VARIANT& name, BSTR text)
{
    RDArea* area = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(area, document); FAILED(result))
        return result;
    const AreaConditionFormula* entry = nullptr;
    if (HRESULT result = conditionFormulaOf(name, entry); FAILED(result))
        return result;
    RDSectionOptions& options = area->getAreaOptions();
    if (!(options.*entry->applies)())
        return SetAutomationErrorFromStatus(IID_IArea, ReportError(InvalidFormulaNameStatus));
    RDReportDefinition* definition = area->getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    const CString formulaText = text ? CString(text) : CString();
    const uint32_t syntax = document->getFormulaSyntax();
    RDFieldDefinitionInterface* formula = options.getConditionFormula(entry->formulaId);
    if (formula && formula->getFormulaText() == formulaText && formula->getSyntax() == syntax)
        return S_OK;
    // A formula outlives the undo steps that knew the area without it: the
    // history goes first, and when it cannot, nothing changes.
    if (HRESULT cleaned = document->cleanUndoStack(IID_IArea); FAILED(cleaned))
        return cleaned;
    if (!formula) {
        RDFormulaFieldDefinition* made = nullptr;
        if (uint32_t status = CreateConditionFormulaField(fields, formulaText, entry->valueKind, entry->formulaId,
                nullptr, made))
            return SetAutomationErrorFromStatus(IID_IArea, status);
        options.setConditionFormula(made, entry->formulaId);
        // The options hold their own use now.
        made->releaseUse();
        formula = made;
    }
    formula->setFormulaText(formulaText, syntax);
    document->fireChange(nullptr, HintAreaOptions, nullptr);
    document->setModified(TRUE, FALSE);
    return S_OK;
}
