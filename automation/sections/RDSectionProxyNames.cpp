// The naming and describing members of a section's automation object: its
// name, its condition formulas by kind, its CSS class.
#include "automation/sections/RDSectionProxy.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/AutomationResults.h"
#include "foundation/automation/VariantHelpers.h"
#include "foundation/errors/ErrorReporting.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeNameData.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "report/sections/RDSectionOptions.h"

#include <array>

namespace {

// Where the condition formula of one kind lives: its formula id, the value
// class a new formula of it gets, whether the area's options hold it, and
// the availability query of those options.
struct SectionConditionFormula {
    int32_t formulaId;
    uint32_t valueKind;
    bool heldByArea;
    bool (RDSectionOptionsInstance::*applies)() const;
};

// Flags are boolean formulas; the background colour is a number.
constexpr uint32_t SectionBooleanFormula = 22;
constexpr uint32_t SectionNumberFormula = 2;

// By kind, 0 "Suppress" to 8 "BackColor"; ShowArea (9) and above name no
// option of a section.
constexpr std::array<SectionConditionFormula, 9> kSectionConditionFormulas = {{
    {RDSectionOptions::PrintedFormula, SectionBooleanFormula, false, &RDSectionOptionsInstance::canSetVisible},
    {RDSectionOptions::PrintAtBottomFormula, SectionBooleanFormula, true,
        &RDSectionOptionsInstance::canSetPrintAtBottomOfPage},
    {RDSectionOptions::NewPageAfterFormula, SectionBooleanFormula, true, &RDSectionOptionsInstance::canSetNewPageAfter},
    {RDSectionOptions::NewPageBeforeFormula, SectionBooleanFormula, true,
        &RDSectionOptionsInstance::canSetNewPageBefore},
    {RDSectionOptions::KeepTogetherFormula, SectionBooleanFormula, false,
        &RDSectionOptionsInstance::canSetKeepTogether},
    {RDSectionOptions::SuppressBlankFormula, SectionBooleanFormula, false,
        &RDSectionOptionsInstance::canSetSuppressBlankSection},
    {RDSectionOptions::ResetPageNumberFormula, SectionBooleanFormula, true,
        &RDSectionOptionsInstance::canSetResetPageNumberAfter},
    {RDSectionOptions::UnderlayFormula, SectionBooleanFormula, false,
        &RDSectionOptionsInstance::canSetUnderlaySection},
    {RDSectionOptions::BackColourFormula, SectionNumberFormula, false, &RDSectionOptionsInstance::canSetBackColour},
}};

// The change a rename tells the views.
constexpr int32_t HintSectionRenamed = 2000;

HRESULT invalidSectionFormulaName()
{
    return SetAutomationErrorFromStatus(IID_ISection, ReportError(RDSectionProxy::InvalidFormulaNameStatus));
}

// The kind `name` selects: a number (16 or 32 bits, by value or by
// reference) or a kind's name. DISP_E_TYPEMISMATCH for another type,
// E_INVALIDARG for a name of no kind.
HRESULT sectionFormulaKindOf(const VARIANT& name, int32_t& kind)
{
    if (IsVariantIntegerLike(name)) {
        kind = VariantToLong(name);
        return S_OK;
    }
    if (IsVariantStringLike(name))
        return SectionConditionFormulaKindFromName(VariantToCString(name), kind);
    return DISP_E_TYPEMISMATCH;
}

const SectionConditionFormula* sectionFormulaEntry(int32_t kind)
{
    if (kind < 0 || kind >= static_cast<int32_t>(kSectionConditionFormulas.size()))
        return nullptr;
    return &kSectionConditionFormulas[static_cast<size_t>(kind)];
}

// The text `formula` stands at after the put: a new formula of the kind
// when the options have none yet, whose only use the options then hold.
uint32_t writeSectionFormula(RDSectionOptions& options, const SectionConditionFormula& entry, RDFieldManager& fields,
    const CString& text, uint32_t syntax)
{
    RDFieldDefinitionInterface* formula = options.getConditionFormula(entry.formulaId);
    if (!formula) {
        RDFormulaFieldDefinition* made = nullptr;
        if (uint32_t status = CreateConditionFormulaField(&fields, text, entry.valueKind, entry.formulaId, nullptr,
                made))
            return status;
        options.setConditionFormula(made, entry.formulaId);
        made->releaseUse();
        formula = made;
    }
    formula->setFormulaText(text, syntax);
    return 0;
}

} // namespace

// ---- name ----

HRESULT RDSectionProxy::XSection::get_Name(BSTR* name)
{
    const AutomationLock lock;
    if (!name)
        return E_POINTER;
    *name = nullptr;
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = outer()->reach(section, document); FAILED(result))
        return result;
    return ReturnBstr(name, section->getName());
}

HRESULT RDSectionProxy::XSection::put_Name(BSTR name)
{
    const AutomationLock lock;
    return outer()->setName(name);
}

HRESULT RDSectionProxy::setName(BSTR name)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    if ((section->getState() & RDSection::DesignState) == 0)
        return E_ACCESSDENIED;
    if (!requestEdit(NameMember))
        return S_OK;
    const CString newName = name ? CString(name) : CString();
    // Checked before the history goes, so that a refused name loses nothing.
    if (newName.IsEmpty() || (!section->hasName(newName) && !section->isValidName(newName))
        || !section->isNameFree(newName))
        return SetAutomationErrorFromStringId(IID_ISection, InvalidNameStatus);
    const CString oldName = section->getName();
    if (HRESULT cleaned = document->cleanUndoStack(IID_ISection); FAILED(cleaned))
        return cleaned;
    if (!section->rename(newName))
        return SetAutomationErrorFromStringId(IID_ISection, InvalidNameStatus);
    RDChangeNameData record(section, oldName);
    document->fireChange(nullptr, HintSectionRenamed, &record);
    document->setModified(TRUE, FALSE);
    return S_OK;
}

// ---- condition formulas ----

HRESULT RDSectionProxy::XSection::get_ConditionFormula(VARIANT name, BSTR* text)
{
    const AutomationLock lock;
    if (!text)
        return E_POINTER;
    *text = nullptr;
    int32_t kind = -1;
    if (HRESULT result = sectionFormulaKindOf(name, kind); FAILED(result)) {
        RDSection* section = nullptr;
        RDReportDocument* document = nullptr;
        HRESULT reached = outer()->reach(section, document);
        return FAILED(reached) ? reached : result;
    }
    return outer()->getConditionFormula(kind, text);
}

HRESULT RDSectionProxy::XSection::put_ConditionFormula(VARIANT name, BSTR text)
{
    const AutomationLock lock;
    int32_t kind = -1;
    if (HRESULT result = sectionFormulaKindOf(name, kind); FAILED(result)) {
        RDSection* section = nullptr;
        RDReportDocument* document = nullptr;
        HRESULT reached = outer()->reach(section, document);
        return FAILED(reached) ? reached : result;
    }
    return outer()->setConditionFormula(kind, text ? CString(text) : CString());
}

HRESULT RDSectionProxy::getConditionFormula(int32_t kind, BSTR* text) const
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    const SectionConditionFormula* entry = sectionFormulaEntry(kind);
    if (!entry)
        return invalidSectionFormulaName();
    RDArea* area = section->getArea();
    if (entry->heldByArea && !area)
        return invalidSectionFormulaName();
    const RDSectionOptions& options = entry->heldByArea ? area->getAreaOptions() : section->getSectionOptions();
    const RDFieldDefinitionInterface* formula = options.getConditionFormula(entry->formulaId);
    return ReturnBstr(text, formula ? formula->getFormulaText() : CString());
}

HRESULT RDSectionProxy::setConditionFormula(int32_t kind, const CString& text)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reach(section, document); FAILED(result))
        return result;
    const SectionConditionFormula* entry = sectionFormulaEntry(kind);
    RDArea* area = section->getArea();
    if (!entry || (entry->heldByArea && !area))
        return invalidSectionFormulaName();
    // The area keeps no copy per instance: from inside a Format event its
    // formula would change the design of every instance still to come.
    if (entry->heldByArea && section->isInInstanceMode())
        return E_ACCESSDENIED;
    RDReportDefinition* definition = section->getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    if (!fields)
        return E_POINTER;
    const uint32_t syntax = document->getFormulaSyntax();
    if (entry->heldByArea) {
        RDSectionOptions options(area->getAreaOptions());
        if (!(options.*entry->applies)())
            return invalidSectionFormulaName();
        // Checked on the copy, so that a refusal leaves the area as it was.
        if (uint32_t status = writeSectionFormula(options, *entry, *fields, text, syntax))
            return SetAutomationErrorFromStatus(IID_ISection, status);
        if (HRESULT cleaned = document->cleanUndoStack(IID_ISection); FAILED(cleaned))
            return cleaned;
        area->setAreaOptions(options);
        RDRemoveSectionData record(section, 0);
        document->fireChange(nullptr, HintSectionOptions, &record);
        document->setModified(TRUE, FALSE);
        return S_OK;
    }
    // After the Format event, while the report prints, the design options
    // change: the instance values being shown are not copied into them.
    RDSectionOptions options(section->isInInstanceMode() ? section->getSectionOptions() : section->getDesignOptions());
    if (!(options.*entry->applies)())
        return invalidSectionFormulaName();
    if (uint32_t status = writeSectionFormula(options, *entry, *fields, text, syntax))
        return SetAutomationErrorFromStatus(IID_ISection, status);
    return applySectionOptions(options, entry->formulaId == RDSectionOptions::PrintedFormula ? 1 : 0);
}

// ---- CSS class ----

HRESULT RDSectionProxy::XSection::put_CssClass(BSTR name)
{
    const AutomationLock lock;
    return outer()->putCssClass(name ? CString(name) : CString());
}

HRESULT RDSectionProxy::putCssClass(const CString& name)
{
    RDSection* section = nullptr;
    RDReportDocument* document = nullptr;
    if (HRESULT result = reachForChange(section, document); FAILED(result))
        return result;
    if (!requestEdit(CssClassMember))
        return S_OK;
    RDSectionOptions options(section->getSectionOptions());
    options.setCssClass(name);
    // A fixed class replaces the condition that computed it.
    options.setFormulaAt(RDSectionOptions::CssClassSlot, nullptr);
    return applySectionOptions(options, 0);
}
