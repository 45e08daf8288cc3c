/*
 * Runs the style page inside a modal dialog and turns its outcome into one result. The constructor
 * gives the page its definition and description, OnInitDialog creates it, and OnOK commits it and
 * keeps the status for the registered function.
 */
#include "designer/format/VCrossTabStyleExpert.h"

#include "designer/format/VDesignerEditorFactory.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VCrossTabStyleExpert, CSDialog)

namespace {

// Where the page sits in the expert, in pixels from its client corner.
constexpr int crossTabExpertPageMargin = 8;

} // namespace

VCrossTabStyleExpert::VCrossTabStyleExpert(CWnd* parent, RDReportDefinition& definition,
    CrossTabDescription& description)
    : CSDialog(TemplateId, parent), m_page(this)
{
    m_page.setDetached(0);
    m_page.setReportDefinition(&definition);
    m_page.setDescription(&description);
}

BOOL VCrossTabStyleExpert::OnInitDialog()
{
    const BOOL result = CSDialog::OnInitDialog();
    if (m_page.create()) {
        ::SetWindowPos(m_page.m_hWnd, nullptr, crossTabExpertPageMargin, crossTabExpertPageMargin, 0, 0,
            SWP_NOSIZE | SWP_NOZORDER);
        m_page.ShowWindow(SW_SHOW);
    }
    return result;
}

void VCrossTabStyleExpert::OnOK()
{
    // Committed before the base closes the dialog. A status other than 0 does not keep the dialog
    // open.
    m_commitStatus = m_page.commitStyle();
    CSDialog::OnOK();
}

void RegisterCrossTabStyleEditors()
{
    VDesignerEditorFactory::instance().registerCrossTabExpert(
        [](HWND, RDReportDefinition& definition, CrossTabDescription& description) {
            VCrossTabStyleExpert expert(nullptr, definition, description);
            const INT_PTR result = expert.DoModal();
            // IDOK needs both: OK pressed with a commit status of 14594 gives the caller IDCANCEL.
            return result == IDOK && expert.getCommitStatus() == 0 ? IDOK : IDCANCEL;
        });
}
