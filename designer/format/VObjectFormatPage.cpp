/*
 * Keeps what the option pages of the format editor share and hands condition formulas to the
 * formula workshop. The setters store plain pointers to the sample, field manager, field and
 * target object; formulaRequest copies them into a request, so they must be in place before an
 * edit starts. editConditionFormula runs that request and passes the outcome back through the
 * caller's pointer, where editButtonFormula compares it with the old one.
 */
#include "designer/format/VObjectFormatPage.h"

#include "designer/format/FormatFormulaRequest.h"
#include "designer/format/ReportObjectSample.h"
#include "designer/format/VObjectPropertySheet.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Windows.h"

IMPLEMENT_DYNAMIC(VObjectFormatPage, CSPropertyPage)

namespace {

// A check box that cycles through checked, indeterminate and unchecked.
constexpr DWORD AutoThreeStateCheckBox = 0x00000006;

// The sheet a page belongs to: its parent, or above a custom style sheet
// (which shows its pages one level below the format editor) the parent's
// parent; none when that is no format editor sheet.
const VObjectPropertySheet* owningSheet(const CWnd* page)
{
    CWnd* parent = page->GetParent();
    if (auto* sheet = dynamic_cast<VObjectPropertySheet*>(parent))
        return sheet;
    // Without a parent this stays null, and the cast of a null pointer gives null, so the caller
    // gets no sheet.
    CWnd* above = parent ? parent->GetParent() : nullptr;
    return dynamic_cast<VObjectPropertySheet*>(above);
}

} // namespace

VObjectFormatPage::VObjectFormatPage(UINT templateId) : CSPropertyPage(templateId) {}

VObjectFormatPage::VObjectFormatPage(UINT templateId, UINT captionId) : CSPropertyPage(templateId, captionId) {}

VObjectFormatPage::~VObjectFormatPage() = default;

bool VObjectFormatPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    // Only the pointers are kept and nothing here deletes them, so both must outlive their use by
    // the page.
    m_sample = sample;
    m_fieldManager = fieldManager;
    return true;
}

bool VObjectFormatPage::setCheckTriState(int controlId, bool threeState)
{
    HWND control = GetDlgItem(controlId);
    if (!control)
        return false;
    ::SendMessageW(control, BM_SETSTYLE, threeState ? AutoThreeStateCheckBox : BS_AUTOCHECKBOX, TRUE);
    return true;
}

FormatFormulaRequest VObjectFormatPage::formulaRequest(RDFormulaFieldDefinition* formula, int32_t valueKind,
    int32_t attributeId)
{
    FormatFormulaRequest request;
    request.formula = formula;
    request.fieldManager = m_fieldManager;
    request.owner = this;
    request.valueKind = valueKind;
    request.attributeId = attributeId;
    request.field = m_fieldDefinition;
    request.object = m_targetObject;
    // GetParent needs a window, so a page not yet created reports a single object.
    const VObjectPropertySheet* sheet = m_hWnd ? owningSheet(this) : nullptr;
    request.multiple = sheet && sheet->isMultiple();
    return request;
}

bool VObjectFormatPage::editConditionFormula(RDFormulaFieldDefinition*& formula, int32_t valueKind,
    int32_t attributeId)
{
    FormatFormulaRequest request = formulaRequest(formula, valueKind, attributeId);
    // When the workshop answers false the caller's pointer stays as it was, which
    // editButtonFormula reads as no change.
    if (RunFormulaWorkshop(request)) {
        formula = request.formula;
        if (formula && formula->getFormulaText().IsEmpty()) {
            formula->releaseUse();
            formula = nullptr;
        }
    }
    m_editingFormula = 0;
    return true;
}

int32_t VObjectFormatPage::getReadOnlyState() const
{
    const RDReportObjectFormat* format = m_sample ? m_sample->getObjectFormat() : nullptr;
    if (!format)
        return 0;
    // The bit is tested before the value, because over a mixed selection the lock value does not
    // speak for all objects.
    if (!format->carries(VObjectPropertySheet::ReadOnlyUniformBit))
        return 2;
    return format->getRepositoryLocked() ? 1 : 0;
}
