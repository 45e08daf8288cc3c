/*
 * Offers the ready-made styles through a list box that mirrors the entries of m_choice, index for
 * index. Picking an entry passes its index to m_choice, which changes the sample's formats, and
 * the sample is then repainted. In the other direction, selectMatchingStyle lets m_choice find the
 * entry that fits the formats and moves the list selection to it. initPage has to connect m_choice
 * to a sample's formats first, because the list and the commands do nothing until it is ready.
 */
#include "designer/format/VDateTimeFieldFormatStylePage.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/VDateTimeCustomStyleSheet.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VDateTimeFieldFormatStylePage, VObjectFormatPage)

namespace {

constexpr UINT dateStylePageWarningText = 24591;
constexpr UINT dateStylePageWarningCaption = 24592;

CString dateStylePageText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// The page's window text by value type: "Date", "Time", "DateTime".
UINT dateStylePageCaption(int32_t valueType)
{
    // Type 10 is the time caption and 15 the date-time one; 9 and everything else get the date
    // caption.
    return valueType == 10 ? 20561 : valueType == 15 ? 20558 : 20557;
}

} // namespace

VDateTimeFieldFormatStylePage::VDateTimeFieldFormatStylePage(UINT captionId)
    : VObjectFormatPage(TemplateId, captionId),
      m_choice(std::make_unique<DateTimeStyleChoice>(GetDefaultFieldFormatSettings()))
{
}

VDateTimeFieldFormatStylePage::~VDateTimeFieldFormatStylePage() = default;

bool VDateTimeFieldFormatStylePage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    // A null sample only reaches the base class, so the value type and m_choice stay as they were.
    // Otherwise the target object and mode from an earlier initPage are used again.
    if (!sample)
        return VObjectFormatPage::setSample(sample, fieldManager);
    return initPage(sample, fieldManager, m_targetObject, sample->getValueType(), m_mode);
}

bool VDateTimeFieldFormatStylePage::initPage(ReportObjectSample* sample, RDFieldManager* fieldManager,
    RDReportObject* object, int32_t valueType, int32_t mode)
{
    (void)VObjectFormatPage::setSample(sample, fieldManager);
    setTargetObject(object);
    m_valueType = valueType;
    m_mode = mode;
    // m_choice works on these formats through the pointers, so they must stay alive while it is in
    // use. Without a format it is not set up here.
    if (RDFieldFormat* format = sample ? sample->getFieldFormat() : nullptr)
        m_choice->setup(&format->getCommonFormat(), &format->getDateTimeFormat(), &format->getDateFormat(),
            &format->getTimeFormat(), valueType);
    return true;
}

BOOL VDateTimeFieldFormatStylePage::OnInitDialog()
{
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    ::SetWindowTextW(m_hWnd, dateStylePageText(dateStylePageCaption(m_valueType)).GetString());
    // The list must be filled before a style can be selected in it.
    fillStyleList();
    selectMatchingStyle();
    return VObjectFormatPage::OnInitDialog();
}

BOOL VDateTimeFieldFormatStylePage::OnSetActive()
{
    // The formats can have changed while another page was active, so the selection is worked out
    // anew.
    selectMatchingStyle();
    return VObjectFormatPage::OnSetActive();
}

void VDateTimeFieldFormatStylePage::fillStyleList()
{
    if (!m_choice->ready())
        return;
    m_choice->fillStyleList();
    HWND list = GetDlgItem(StyleListId);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const CString& entry : m_choice->entries())
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
}

void VDateTimeFieldFormatStylePage::selectMatchingStyle()
{
    if (!m_choice->ready() || !m_hWnd)
        return;
    // Matching can add a custom entry to m_choice when no such entry was listed. Comparing the
    // state before and after adds it to the list box exactly once: with 5 styles listed, the new
    // entry lands at index 5, and later calls find it already there.
    const bool listed = m_choice->customListed();
    m_choice->selectMatchingStyle();
    if (!listed && m_choice->customListed())
        SendDlgItemMessageW(m_hWnd, StyleListId, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(m_choice->entries().back().GetString()));
    SendDlgItemMessageW(m_hWnd, StyleListId, LB_SETCURSEL, static_cast<WPARAM>(m_choice->selected()), 0);
}

void VDateTimeFieldFormatStylePage::onStyleChanged()
{
    const auto index = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, StyleListId, LB_GETCURSEL, 0, 0));
    m_choice->onStyleChanged(index);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

CWnd* VDateTimeFieldFormatStylePage::customSheetOwner()
{
    CWnd* sheet = GetParent();
    return sheet ? sheet : this;
}

void VDateTimeFieldFormatStylePage::onCustomize()
{
    RDFieldFormat* format = m_sample ? m_sample->getFieldFormat() : nullptr;
    if (!format)
        return;
    // The sheet saves the four formats when it is constructed and restores them unless OK is
    // chosen. The result of DoModal can be ignored, since the formats are right for the next steps
    // either way.
    VDateTimeCustomStyleSheet sheet(customSheetOwner(), m_targetObject, m_fieldDefinition, m_sample, m_fieldManager,
        m_valueType, &format->getCommonFormat(), &format->getDateTimeFormat(), &format->getDateFormat(),
        &format->getTimeFormat());
    (void)sheet.DoModal();
    // The order matters: this selects the entry that fits the edited formats, and onStyleChanged
    // then reads that selection back. LB_SETCURSEL sends no LBN_SELCHANGE, so the call has to be
    // made by hand.
    selectMatchingStyle();
    onStyleChanged();
}

BOOL VDateTimeFieldFormatStylePage::OnApply()
{
    // Returning FALSE keeps the sheet open, and the base class's OnApply is not run, so the user
    // can still pick another style or cancel.
    if (m_choice->formulasWillBeLost()) {
        const CString text = dateStylePageText(dateStylePageWarningText);
        const CString caption = dateStylePageText(dateStylePageWarningCaption);
        if (MessageBoxW(m_hWnd, text.GetString(), caption.GetString(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return FALSE;
    }
    return VObjectFormatPage::OnApply();
}

BOOL VDateTimeFieldFormatStylePage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (m_choice->ready() && control == StyleListId && code == LBN_SELCHANGE) {
        onStyleChanged();
        return TRUE;
    }
    if (m_choice->ready() && control == CustomizeId && code == BN_CLICKED) {
        onCustomize();
        return TRUE;
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
