/*
 * Fills a paper list and the orientation controls from two members, follows radio clicks while the
 * dialog is open, and writes the choice back on OK. setPaper has to run before the dialog opens,
 * because OnInitDialog reads its values. Clicks change only m_landscape and the picture, so
 * leaving without OK keeps m_paperSize and m_orientation as they were.
 */
#include "widgets/print/CSNoPrinterSetupDialog.h"

#include "platform/controls/ControlMessages.h"
#include "platform/spooler/DevMode.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"
#include "widgets/print/PrintSetupModel.h"

IMPLEMENT_DYNAMIC(CSNoPrinterSetupDialog, CSDialog)

CSNoPrinterSetupDialog::CSNoPrinterSetupDialog(UINT templateId, CWnd* parent) : CSDialog(templateId, parent) {}

void CSNoPrinterSetupDialog::setPaper(SHORT paperSize, SHORT orientation)
{
    m_paperSize = paperSize;
    m_orientation = orientation;
}

BOOL CSNoPrinterSetupDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    m_noPrinterCheck.SubclassDlgItem(NoPrinterId, this);
    m_noPrinterCheck.SetCheck(BST_CHECKED);
    m_noPrinterCheck.EnableWindow(FALSE);
    m_resetButton.SubclassDlgItem(ResetId, this);
    m_resetButton.EnableWindow(FALSE);
    for (int id : PrinterGroupIds)
        if (HWND control = GetDlgItem(id))
            ::EnableWindow(control, FALSE);
    m_paperCombo.SubclassDlgItem(PaperId, this);
    PrintSetupModel papers;
    papers.noPrinter = true;
    // The rows have to stand in the order of NoPrinterPapers, since OnOK uses the selected row as
    // an index into it.
    for (const PaperChoice& choice : papers.paperChoices())
        m_paperCombo.AddString(choice.name.GetString());
    m_paperCombo.SetCurSel(NoPrinterPaperIndex(m_paperSize));
    m_orientationIcon.SubclassDlgItem(OrientationPicture::PictureId, this);
    // Any value but landscape counts as portrait here.
    m_landscape = m_orientation == DMORIENT_LANDSCAPE ? 1 : 0;
    OrientationPicture::checkRadio(m_hWnd, m_orientation);
    m_pictures.show(m_hWnd, m_orientation);
    return TRUE;
}

BOOL CSNoPrinterSetupDialog::OnCmdMsg(UINT id, int code)
{
    if ((id == static_cast<UINT>(PortraitId) || id == static_cast<UINT>(LandscapeId)) && code == BN_CLICKED) {
        m_landscape = id == static_cast<UINT>(LandscapeId) ? 1 : 0;
        m_pictures.show(m_hWnd, m_landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
    }
    return CSDialog::OnCmdMsg(id, code);
}

void CSNoPrinterSetupDialog::OnOK()
{
    const int selected = m_paperCombo.GetCurSel();
    // With no row selected GetCurSel gives -1, and the paper size from setPaper stays.
    if (selected >= 0 && static_cast<size_t>(selected) < NoPrinterPapers.size())
        m_paperSize = NoPrinterPapers[static_cast<size_t>(selected)];
    m_orientation = m_landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    CSDialog::OnOK();
}
