/*
 * Shows and edits the label measurements through m_model, which holds the values while the
 * controls only display them. Choosing a type loads its values into the edits; changing an edit
 * writes it to the model and switches the type to the user-defined entry. Both ways end by showing
 * the across and down counts again. Edits are taken when they lose the focus, and store also takes
 * the one still focused.
 */
#include "designer/experts/VRptWizLabelPage.h"

#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/VReportWizardDlg.h"
#include "designer/experts/VReportWizardFlow.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/document/RDReportDocument.h"

#include <string>

IMPLEMENT_DYNAMIC(VRptWizLabelPage, VReportWizardPage)

namespace {

// Lengths show three decimals in the user's unit.
constexpr int labelPagePrecision = 3;

} // namespace

VRptWizLabelPage::VRptWizLabelPage(VReportWizardDlg& sheet)
    : VReportWizardPage(sheet, LabelPageId), m_model(getInfo(), m_labels)
{
}

VRptWizLabelPage::~VRptWizLabelPage() = default;

// Null when the wizard has no document, or the document no definition; the result is handed to the
// model as it is.
RDReportDefinition* VRptWizLabelPage::definition() const
{
    RDReportDocument* document = getInfo().document;
    return document ? document->getReportDefinition() : nullptr;
}

BOOL VRptWizLabelPage::OnInitDialog()
{
    VReportWizardPage::OnInitDialog();
    // Every control keeps to the middle as the sheet grows.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        addControl(static_cast<UINT>(::GetDlgCtrlID(child)), 0.0, 0.0, 0.5, 0.5);
    // Without label definitions the type list offers "User-Defined Label" alone.
    (void)m_labels.loadLabels();
    // The model is initialised after the labels are loaded and before the list is filled, since
    // the loop below takes its rows and selection from it.
    m_model.initialise(definition());
    HWND types = GetDlgItem(TypeList);
    for (int32_t entry = 0; entry < m_model.getTypeCount(); ++entry) {
        const CString text = m_model.getTypeText(entry);
        ::SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(m_model.getTypeSelection()), 0);
    CString unit;
    unit.LoadString(VRptWizLabelPageModel::unitTextId());
    const int shownUnit = VRptWizLabelPageModel::usesInches() ? CSTwipEdit::InchUnit : 0;
    // One index serves m_edits, ValueEdits, UnitTexts and the model's Value enumeration, so their
    // orders must match; showValues and takeValue cast the same index.
    for (size_t value = 0; value < m_edits.size(); ++value) {
        m_edits[value].SubclassDlgItem(static_cast<UINT>(ValueEdits[value]), this);
        m_edits[value].m_unit = shownUnit;
        ::SetWindowTextW(GetDlgItem(UnitTexts[value]), unit.GetString());
    }
    showCounts();
    return TRUE;
}

BOOL VRptWizLabelPage::OnSetActive()
{
    // The edits get their values here, not in OnInitDialog, so each return to the page shows the
    // model's current ones.
    showValues();
    const bool downFirst = m_model.getDirection() != 0;
    ::SendMessageW(GetDlgItem(AcrossThenDown), BM_SETCHECK, downFirst ? BST_UNCHECKED : BST_CHECKED, 0);
    ::SendMessageW(GetDlgItem(DownThenAcross), BM_SETCHECK, downFirst ? BST_CHECKED : BST_UNCHECKED, 0);
    return VReportWizardPage::OnSetActive();
}

void VRptWizLabelPage::store()
{
    // A value still being typed counts.
    for (size_t value = 0; value < m_edits.size(); ++value)
        if (::GetFocus() == m_edits[value].m_hWnd)
            takeValue(value);
    // The direction is read from the buttons only at this point; until then a click on them
    // changes nothing in the model.
    const bool downFirst = ::SendMessageW(GetDlgItem(DownThenAcross), BM_GETCHECK, 0, 0) == BST_CHECKED;
    m_model.exchange(downFirst ? 1 : 0);
}

UINT VRptWizLabelPage::wizardBack()
{
    const int32_t tables = getWizard().countTables();
    // Going back keeps the page's edits only when the wizard has tables; the same count then helps
    // choose the page to return to.
    if (tables > 0)
        store();
    return VReportWizardFlow::backPage(getPageId(), getInfo(), tables, getWizard().hasDatabase());
}

void VRptWizLabelPage::showValues()
{
    for (size_t value = 0; value < m_edits.size(); ++value)
        m_edits[value].setTwips(m_model.getValue(static_cast<VRptWizLabelPageModel::Value>(value)),
            labelPagePrecision);
    showCounts();
}

void VRptWizLabelPage::showCounts()
{
    const CString across = CString::FromUtf8(std::to_string(m_model.getAcross()));
    const CString down = CString::FromUtf8(std::to_string(m_model.getDown()));
    ::SetWindowTextW(GetDlgItem(AcrossCount), across.GetString());
    ::SetWindowTextW(GetDlgItem(DownCount), down.GetString());
}

void VRptWizLabelPage::takeValue(size_t value)
{
    int twips = 0;
    // Text that gives no length leaves the model's value as it was.
    if (!m_edits[value].getTwips(twips))
        return;
    const auto which = static_cast<VRptWizLabelPageModel::Value>(value);
    // Merely tabbing through an edit must not turn a chosen label type into the user-defined one,
    // so an equal value stops here.
    if (twips == m_model.getValue(which))
        return;
    m_model.setValue(which, twips, definition());
    ::SendMessageW(GetDlgItem(TypeList), CB_SETCURSEL, 0, 0);
    // A new measurement can change how many labels fit. Setting the combo selection above sends no
    // CBN_SELCHANGE, so OnCmdMsg does not run for it.
    showCounts();
}

BOOL VRptWizLabelPage::OnCmdMsg(UINT id, int code)
{
    if (id == TypeList && code == CBN_SELCHANGE) {
        const auto entry = static_cast<int32_t>(::SendMessageW(GetDlgItem(TypeList), CB_GETCURSEL, 0, 0));
        // Entry 0, the user-defined label, keeps the current values, and CB_ERR (-1) for no
        // selection is passed over as well.
        if (entry > 0) {
            m_model.chooseType(entry, definition());
            showValues();
        }
        return TRUE;
    }
    if (code == EN_KILLFOCUS) {
        // Finds which value the edit that lost the focus stands for; other controls' notifications
        // fall through to the base page.
        for (size_t value = 0; value < ValueEdits.size(); ++value)
            if (static_cast<UINT>(ValueEdits[value]) == id) {
                takeValue(value);
                return TRUE;
            }
    }
    return VReportWizardPage::OnCmdMsg(id, code);
}
