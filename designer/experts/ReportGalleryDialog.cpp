/*
 * Runs the gallery's window on top of a ReportGalleryModel. Opening it builds the model from the
 * derived class's expert table, then loads previews and descriptions and fills the list; one index
 * means the same expert in each of them. Clicks arrive in OnCmdMsg, which passes the choice to the
 * model and lets its answer decide whether the list, preview and hint must follow. OnOK hands the
 * focused expert to the model, which settles the result that getResult reports.
 */
#include "designer/experts/ReportGalleryDialog.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/Messages.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(ReportGalleryDialog, CSDialog)

namespace {

constexpr COLORREF GalleryMaskColour = RGB(255, 255, 255);
constexpr int GalleryImageGrowth = 15;

} // namespace

ReportGalleryDialog::ReportGalleryDialog(CWnd* parent) : CSDialog(TemplateId, parent) {}

ReportGalleryDialog::~ReportGalleryDialog()
{
    for (HBITMAP bitmap : m_previews) {
        if (bitmap)
            DeleteObject(bitmap);
    }
    if (m_images)
        ImageList_Destroy(m_images);
}

int16_t ReportGalleryDialog::getOfferedCount() const
{
    const int16_t count = getExpertCount();
    // The expert left out is the last of the table, so hiding it shifts no other index: 7 experts
    // offer 0 to 5. The test for 0 keeps an empty table from giving -1.
    return showsOptionalEntry() || count == 0 ? count : static_cast<int16_t>(count - 1);
}

std::vector<CString> ReportGalleryDialog::getOfferedExpertNames() const
{
    std::vector<CString> names;
    for (int16_t expert = 0; expert < getOfferedCount(); ++expert) {
        CString name;
        (void)name.LoadString(FirstNameString + static_cast<UINT>(getExpertStringOffset(expert)));
        // Added even when the string did not load, so that a name's position stays the expert's
        // index.
        names.push_back(name);
    }
    return names;
}

BOOL ReportGalleryDialog::OnInitDialog()
{
    CSDialog::OnInitDialog();
    std::vector<int16_t> results;
    for (int16_t expert = 0; expert < getOfferedCount(); ++expert)
        results.push_back(getExpertResult(expert));
    // Made before the list is filled, because listSelectionChanged and showExpert ask the model.
    m_model = std::make_unique<ReportGalleryModel>(std::move(results));
    ::SendMessageW(GetDlgItem(WizardRadio), BM_SETCHECK, BST_CHECKED, 0);

    loadPreviewBitmaps(m_previews);
    for (int16_t expert = 0; expert < getExpertCount(); ++expert) {
        CString description;
        (void)description.LoadString(FirstDescriptionString + static_cast<UINT>(getExpertStringOffset(expert)));
        m_descriptions.push_back(description);
    }

    m_images = ImageList_Create(ExpertImageWidth, ExpertImageWidth, ILC_MASK | ILC_COLOR, 0, GalleryImageGrowth);
    if (HBITMAP strip = LoadBitmapResource(AfxGetResourceHandle(),
            MAKEINTRESOURCEW(static_cast<WORD>(ExpertImagesBitmap)))) {
        // The image list copies the strip, which can therefore be deleted at once; its white
        // pixels become transparent.
        ImageList_AddMasked(m_images, strip, GalleryMaskColour);
        DeleteObject(strip);
    }
    m_list.SubclassDlgItem(ExpertList, this);
    m_list.setImageList(m_images);
    const std::vector<CString> names = getOfferedExpertNames();
    for (int16_t expert = 0; expert < static_cast<int16_t>(names.size()); ++expert)
        m_list.addItem(names[static_cast<size_t>(expert)], static_cast<uint32_t>(expert),
            getExpertStringOffset(expert));
    m_preview.SubclassDlgItem(PreviewButton, this);
    m_list.SetCurSel(0);
    // SetCurSel sends no LBN_SELCHANGE, so the first expert's preview and hint are brought up by a
    // direct call.
    listSelectionChanged();
    m_list.SetFocus();
    // FALSE tells the dialog manager that the focus has been set here; TRUE would let it move the
    // focus off the list.
    return FALSE;
}

void ReportGalleryDialog::showExpert(int16_t expert)
{
    const size_t at = static_cast<size_t>(expert);
    // The bounds tests cover a gallery that loaded fewer previews than it has experts. The flag
    // depends on the radios, which is why enableList calls this again although the expert is the
    // same.
    m_preview.setBitmap(at < m_previews.size() ? m_previews[at] : nullptr, !m_model->isWizardChosen());
    ::SetDlgItemTextW(m_hWnd, HintText, at < m_descriptions.size() ? m_descriptions[at].GetString() : u"");
}

void ReportGalleryDialog::listSelectionChanged()
{
    const int selected = m_list.GetCurSel();
    if (selected < 0) {
        // A click beside the items leaves the expert chosen before.
        if (m_model->isWizardChosen())
            m_list.SetCurSel(m_model->getSelectedExpert());
        return;
    }
    if (m_model->selectExpert(static_cast<int16_t>(selected))) {
        showExpert(static_cast<int16_t>(selected));
        UpdateData(TRUE);
    }
}

void ReportGalleryDialog::enableList(bool enable)
{
    m_list.EnableWindow(enable ? TRUE : FALSE);
    // The selection disappears while the list is disabled, but the model remembers the expert, so
    // going back to the wizard selects it again.
    m_list.SetCurSel(enable ? m_model->getSelectedExpert() : -1);
    if (enable)
        m_list.SetFocus();
    showExpert(m_model->getSelectedExpert());
    if (HWND hint = GetDlgItem(HintText))
        ::EnableWindow(hint, enable ? TRUE : FALSE);
}

void ReportGalleryDialog::OnOK()
{
    if (m_model) {
        const auto focused = static_cast<int16_t>(::SendMessageW(m_list.m_hWnd, LB_GETCARETINDEX, 0, 0));
        // The item with the caret decides, and the model's expert stands in when there is none.
        // With a blank or existing report chosen, finish ignores the index.
        m_model->finish(focused >= 0 ? focused : m_model->getSelectedExpert());
    }
    EndDialog(IDOK);
}

BOOL ReportGalleryDialog::OnCmdMsg(UINT id, int code)
{
    if (!m_model)
        return CSDialog::OnCmdMsg(id, code);
    if (id == static_cast<UINT>(ExpertList) && code == LBN_SELCHANGE) {
        listSelectionChanged();
        return TRUE;
    }
    if (id == static_cast<UINT>(ExpertList) && code == LBN_DBLCLK) {
        if (m_list.GetCurSel() >= 0)
            OnOK();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        if (id == static_cast<UINT>(WizardRadio)) {
            if (m_model->chooseWizard())
                enableList(true);
            return TRUE;
        }
        if (id == static_cast<UINT>(BlankRadio) || id == static_cast<UINT>(ExistingRadio)) {
            // The model is told on each click, even when the list's state stays the same: going
            // from blank to existing answers false, yet the result moves from 2 to 0.
            const bool changed = id == static_cast<UINT>(BlankRadio) ? m_model->chooseBlankReport()
                                                                      : m_model->chooseExistingReport();
            if (changed)
                enableList(false);
            return TRUE;
        }
        if (id == static_cast<UINT>(HelpButton)) {
            ::SendMessageW(m_hWnd, WM_COMMANDHELP, 0, 0);
            return TRUE;
        }
    }
    return CSDialog::OnCmdMsg(id, code);
}
