/*
 * Links a layout dialog to the sheet around it by way of the page given to setDataPage. Changes in
 * the dialog travel up as an enabled or disabled OK button, and Enter and Escape become presses of
 * the sheet's own buttons. Without a page these handlers do nothing.
 */
#include "designer/experts/VAnalysisExpertDataOptionsBase.h"

#include "designer/experts/VAnalysisExpertDataPage.h"
#include "designer/experts/VAnalysisExpertSheet.h"
#include "platform/controls/PropertySheet.h"

IMPLEMENT_DYNAMIC(VAnalysisExpertDataOptionsBase, CSDialog)

VAnalysisExpertDataOptionsBase::VAnalysisExpertDataOptionsBase(UINT templateId)
    : CSDialog(templateId, nullptr), m_templateId(templateId)
{
}

void VAnalysisExpertDataOptionsBase::setContext(RDReportDefinition* reportDefinition,
    RDValueGridDefinitionBase* definition)
{
    m_reportDefinition = reportDefinition;
    m_definition = definition;
}

BOOL VAnalysisExpertDataOptionsBase::createWindow(CWnd* parent)
{
    return Create(m_templateId, parent);
}

void VAnalysisExpertDataOptionsBase::notifySelectionChanged()
{
    // A layout that is not the active one must not touch OK, since isComplete here judges this
    // dialog alone.
    if (!m_dataPage || m_dataPage->getLayout() != getLayoutIndex())
        return;
    if (VAnalysisExpertSheet* sheet = m_dataPage->getSheet())
        sheet->enableFinish(isComplete() && !m_dataPage->isChosenAreaReadOnly());
}

void VAnalysisExpertDataOptionsBase::OnOK()
{
    // The base handler is not called; closing is left to the sheet.
    VAnalysisExpertSheet* sheet = m_dataPage ? m_dataPage->getSheet() : nullptr;
    if (sheet && sheet->isFinishEnabled())
        sheet->PressButton(PSBTN_OK);
}

void VAnalysisExpertDataOptionsBase::OnCancel()
{
    if (VAnalysisExpertSheet* sheet = m_dataPage ? m_dataPage->getSheet() : nullptr)
        sheet->PressButton(PSBTN_CANCEL);
}
