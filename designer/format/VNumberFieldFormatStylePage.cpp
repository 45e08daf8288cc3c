/*
 * Offers a list of number styles, settings for the currency symbol and a custom sheet, and leaves
 * the rules to the NumberStyleChoice in m_choice. OnCmdMsg passes each user action to m_choice,
 * whose state is then shown in the controls before the sample is redrawn. setupStylePage binds the
 * page to the sample's sub-formats and comes first; without m_number, commands go to the base
 * class. m_loading marks the times when the code itself is setting controls.
 */
#include "designer/format/VNumberFieldFormatStylePage.h"

#include "designer/format/ReportObjectSample.h"
#include "designer/format/VNumberCustomStyleSheet.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/user/Dialogs.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"

#include <string>

IMPLEMENT_DYNAMIC(VNumberFieldFormatStylePage, VObjectFormatPage)

namespace {

constexpr UINT numberStylePageCurrencyCaption = 20556;
constexpr UINT numberStylePageNumberCaption = 20559;

CString numberStylePageText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

} // namespace

VNumberFieldFormatStylePage::VNumberFieldFormatStylePage(UINT captionId)
    : VObjectFormatPage(TemplateId, captionId),
      m_choice(std::make_unique<NumberStyleChoice>(GetDefaultFieldFormatSettings()))
{
}

VNumberFieldFormatStylePage::~VNumberFieldFormatStylePage() = default;

// A new sample is set up with the target object and start page the page already holds, and with
// the sample's own value type. A null sample goes to the base alone, so m_common, m_number and
// m_choice are not rebound here.
bool VNumberFieldFormatStylePage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    if (!sample)
        return VObjectFormatPage::setSample(sample, fieldManager);
    return setupStylePage(sample, fieldManager, m_targetObject, sample->getValueType(), m_startPage);
}

bool VNumberFieldFormatStylePage::setupStylePage(ReportObjectSample* sample, RDFieldManager* fieldManager,
    RDReportObject* object, int32_t valueType, int32_t startPage)
{
    if (!VObjectFormatPage::setSample(sample, fieldManager) || !sample || !sample->getFieldFormat())
        return false;
    setTargetObject(object);
    m_valueType = valueType;
    m_startPage = startPage;
    m_common = &sample->getFieldFormat()->getCommonFormat();
    m_number = &EditedNumericFormat(*sample->getFieldFormat(), valueType);
    // m_fieldDefinition is passed as it stands at this moment, so the field has to be known before
    // the setup for the choice to take it into account.
    m_choice->setup(m_common, m_number, valueType, m_fieldDefinition, object != nullptr);
    return true;
}

CString VNumberFieldFormatStylePage::editText(int id) const
{
    HWND edit = ::GetDlgItem(m_hWnd, id);
    // One extra character leaves room for the terminating null that GetWindowTextW writes. For a
    // text of four characters the buffer is five long, the call returns 4, and the resize drops
    // the null again.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return CString(text);
}

BOOL VNumberFieldFormatStylePage::OnInitDialog()
{
    ::SetWindowTextW(m_hWnd,
        numberStylePageText(m_valueType == 7 ? numberStylePageCurrencyCaption : numberStylePageNumberCaption)
            .GetString());
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    m_pageNumberShown = m_sample && m_sample->isHorizontalPageNumber();
    for (int id : {SuppressNoPagesId, PrefixId, SuffixId, PageNumberGroupId, PrefixLabelId, SuffixLabelId})
        ::ShowWindow(GetDlgItem(id), m_pageNumberShown ? SW_SHOW : SW_HIDE);
    // Filling the prefix and suffix raises EN_CHANGE, which would otherwise reach m_choice as if
    // the user had typed.
    m_loading = true;
    if (m_number) {
        // A flag the sub-format does not carry has no single value to show, so the box gets its
        // third state. It must be made three-state before that check value is sent.
        const bool known = m_number->carries(RDNumericFieldFormatInstance::ExtraFlagBit);
        setCheckTriState(SuppressNoPagesId, !known);
        SendDlgItemMessageW(m_hWnd, SuppressNoPagesId, BM_SETCHECK,
                            known ? (m_number->getExtraFlag() ? BST_CHECKED : BST_UNCHECKED) : WPARAM{2}, 0);
        const bool texts = m_number->carries(RDNumericFieldFormatInstance::ExtraTextsBit);
        ::SetWindowTextW(GetDlgItem(PrefixId), texts ? m_number->getExtraTextA().GetString() : u"");
        ::SetWindowTextW(GetDlgItem(SuffixId), texts ? m_number->getExtraTextB().GetString() : u"");
    }
    m_loading = false;
    // Nothing is selected here; OnSetActive does that once the entries exist.
    fillStyleList();
    return VObjectFormatPage::OnInitDialog();
}

BOOL VNumberFieldFormatStylePage::OnSetActive()
{
    selectMatchingStyle();
    return VObjectFormatPage::OnSetActive();
}

void VNumberFieldFormatStylePage::fillStyleList()
{
    m_choice->fillStyleList();
    HWND list = GetDlgItem(StyleListId);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The entries keep the order of m_choice, because applySelectedStyle hands the list box index
    // back as the index of the style.
    for (const CString& entry : m_choice->entries())
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
}

void VNumberFieldFormatStylePage::selectMatchingStyle()
{
    if (!m_number)
        return;
    // Matching can add a custom entry to the choice, and the list box must then get it too, but
    // only once. If four entries become five, index 4 can be selected in the list box only after
    // LB_ADDSTRING.
    const bool listed = m_choice->customListed();
    m_choice->selectMatchingStyle();
    if (m_hWnd) {
        if (!listed && m_choice->customListed())
            SendDlgItemMessageW(m_hWnd, StyleListId, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(m_choice->entries().back().GetString()));
        SendDlgItemMessageW(m_hWnd, StyleListId, LB_SETCURSEL, static_cast<WPARAM>(m_choice->selected()), 0);
        showCurrencyControls();
    }
}

void VNumberFieldFormatStylePage::showCurrencyControls()
{
    m_loading = true;
    const NumberStyleChoice& choice = *m_choice;
    setCheckTriState(DisplaySymbolId, choice.symbolCheck == NumberStyleChoice::MixedCheck);
    SendDlgItemMessageW(m_hWnd, DisplaySymbolId, BM_SETCHECK, static_cast<WPARAM>(choice.symbolCheck), 0);
    // A symbolRadio that is neither 0 nor 1 leaves both buttons unchecked.
    SendDlgItemMessageW(m_hWnd, FixedId, BM_SETCHECK, choice.symbolRadio == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    SendDlgItemMessageW(m_hWnd, FloatingId, BM_SETCHECK, choice.symbolRadio == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
    ::EnableWindow(GetDlgItem(DisplaySymbolId), choice.checkEnabled);
    ::EnableWindow(GetDlgItem(FixedId), choice.fixedEnabled);
    ::EnableWindow(GetDlgItem(FloatingId), choice.floatingEnabled);
    m_loading = false;
}

void VNumberFieldFormatStylePage::redrawSample()
{
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void VNumberFieldFormatStylePage::applySelectedStyle()
{
    // With nothing selected LB_GETCURSEL returns -1, which is passed on unchanged.
    const auto index = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, StyleListId, LB_GETCURSEL, 0, 0));
    m_choice->applySelectedStyle(index, editText(PrefixId), editText(SuffixId));
    showCurrencyControls();
    redrawSample();
}

void VNumberFieldFormatStylePage::displaySymbolClicked()
{
    const auto check = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, DisplaySymbolId, BM_GETCHECK, 0, 0));
    // Radio 0 stands for Fixed and also for the case where neither button is checked.
    const int32_t radio = SendDlgItemMessageW(m_hWnd, FloatingId, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
    m_choice->displayCurrencySymbolClicked(check, radio);
    // The changed symbol can make the format match another entry, so the selection is worked out
    // again; this also refreshes the currency controls.
    selectMatchingStyle();
    redrawSample();
}

void VNumberFieldFormatStylePage::radioClicked(int id)
{
    // A click notification from a button that did not end up checked changes nothing.
    if (SendDlgItemMessageW(m_hWnd, id, BM_GETCHECK, 0, 0) != BST_CHECKED)
        return;
    m_choice->fixedOrFloatingClicked(id == FloatingId ? 1 : 0);
    selectMatchingStyle();
    redrawSample();
}

// The owner is the parent sheet, so that the modal custom sheet blocks all of it; the page itself
// serves when there is no parent.
CWnd* VNumberFieldFormatStylePage::customSheetOwner()
{
    CWnd* sheet = GetParent();
    return sheet ? sheet : this;
}

void VNumberFieldFormatStylePage::onCustomize()
{
    VNumberCustomStyleSheet sheet(customSheetOwner(), m_targetObject, m_fieldDefinition, m_sample, m_fieldManager,
        m_valueType);
    (void)sheet.DoModal();
    // Matching has to come first, because applySelectedStyle reads the selection from the list
    // box. In the reverse order the style selected before the sheet opened would be applied over
    // the edits just made there.
    selectMatchingStyle();
    applySelectedStyle();
}

BOOL VNumberFieldFormatStylePage::OnApply()
{
    // Declining the warning returns FALSE before anything is stored, and the base OnApply is not
    // reached.
    if (m_choice->warnsOnApply()) {
        const CString text = numberStylePageText(NumberStyleChoice::WarningTextId);
        const CString caption = numberStylePageText(NumberStyleChoice::WarningCaptionId);
        if (MessageBoxW(m_hWnd, text.GetString(), caption.GetString(), MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK)
            return FALSE;
    }
    if (m_number) {
        // OnCmdMsg has no branch for this box, so its state reaches m_choice only here, while
        // prefix and suffix are also passed on as they are typed.
        const auto suppress = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, SuppressNoPagesId, BM_GETCHECK, 0, 0));
        m_choice->storeHorizontalPageOptions(m_pageNumberShown, suppress, editText(PrefixId), editText(SuffixId));
    }
    return VObjectFormatPage::OnApply();
}

BOOL VNumberFieldFormatStylePage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (m_loading || !m_number)
        return VObjectFormatPage::OnCmdMsg(id, code);
    // Windows does not send LBN_SELCHANGE for LB_SETCURSEL, so the selection made by
    // selectMatchingStyle does not come back here as a user's choice.
    if (control == StyleListId && code == LBN_SELCHANGE) {
        applySelectedStyle();
        return TRUE;
    }
    if (control == CustomizeId && code == BN_CLICKED) {
        onCustomize();
        return TRUE;
    }
    if (control == DisplaySymbolId && code == BN_CLICKED) {
        displaySymbolClicked();
        return TRUE;
    }
    if ((control == FixedId || control == FloatingId) && code == BN_CLICKED) {
        radioClicked(control);
        return TRUE;
    }
    // A typed prefix or suffix goes to the choice at once and redraws the sample, but the style
    // list is not matched again.
    if ((control == PrefixId || control == SuffixId) && code == EN_CHANGE) {
        if (control == PrefixId)
            m_choice->prefixChanged(editText(PrefixId));
        else
            m_choice->suffixChanged(editText(SuffixId));
        redrawSample();
        return TRUE;
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
