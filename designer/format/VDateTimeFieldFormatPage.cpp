/*
 * Edits the order of date and time and the separator between them, working on a copy of the two
 * values held in m_values. A change from a control goes into m_values, and applyToFormat then
 * writes the whole set to the date-time format and repaints the sample. In the other direction,
 * opening or activating the page loads m_values from the format, and DoDataExchange fills the
 * controls from it. While the controls are being filled, m_loading makes OnCmdMsg leave their
 * notifications to the base class, so filling the page does not count as editing it.
 */
#include "designer/format/VDateTimeFieldFormatPage.h"

#include "designer/format/DateFieldFormatValues.h"
#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

#include <string>

IMPLEMENT_DYNAMIC(VDateTimeFieldFormatPage, VObjectFormatPage)

namespace {

// "Date Time", "Time Date", "Date", "Time".
constexpr UINT dateTimePageOrderText = 21328;

} // namespace

VDateTimeFieldFormatPage::VDateTimeFieldFormatPage() : VObjectFormatPage(TemplateId) {}

bool VDateTimeFieldFormatPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    (void)VObjectFormatPage::setSample(sample, fieldManager);
    // A sample without a field format leaves the earlier m_dateTime in place. The values are not
    // loaded here; OnSetActive does that from the new pointer.
    if (RDFieldFormat* format = sample ? sample->getFieldFormat() : nullptr)
        m_dateTime = &format->getDateTimeFormat();
    return true;
}

bool VDateTimeFieldFormatPage::initPage(ReportObjectSample* sample, RDFieldManager* fieldManager,
    RDDateTimeFieldFormat* dateTime)
{
    (void)VObjectFormatPage::setSample(sample, fieldManager);
    m_dateTime = dateTime;
    // The initial separator is remembered here only, so later loads do not replace the entry that
    // fillSeparatorList offers for it.
    if (dateTime) {
        m_values.rememberInitialText(*dateTime);
        m_values.load(*dateTime);
    }
    return true;
}

BOOL VDateTimeFieldFormatPage::OnInitDialog()
{
    // Without a field manager the formula buttons are hidden.
    for (int slot = 0; slot < DateTimeFieldFormatValues::FormulaCount; ++slot) {
        const int id = DateTimeFieldFormatValues::Formulas[slot].buttonId;
        m_formulaButtons[static_cast<size_t>(slot)].subclassDlgItem(static_cast<UINT>(id), this);
        ::ShowWindow(GetDlgItem(id), m_fieldManager ? SW_SHOW : SW_HIDE);
    }
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    updateFormulaButtons();
    return focus;
}

BOOL VDateTimeFieldFormatPage::OnSetActive()
{
    // The format can have changed since the page was last shown, so the values are read again
    // before the base class activates the page.
    if (m_dateTime)
        m_values.load(*m_dateTime);
    return VObjectFormatPage::OnSetActive();
}

void VDateTimeFieldFormatPage::fillSeparatorList()
{
    HWND combo = GetDlgItem(SeparatorId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(DateFormatNoneText().GetString()));
    // The list holds the "none" text and, if there was one, the separator the format started with.
    // An empty separator gets no second entry.
    if (!m_values.initialSeparator.IsEmpty())
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_values.initialSeparator.GetString()));
    // A start index of -1 searches the whole list; the match is on the full string but ignores
    // case.
    const auto found = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(m_values.separator.GetString()));
    // CB_ERR is -1, and CB_SETCURSEL with -1 clears both the selection and the edit box. The
    // separator's text therefore has to be written after this call, not before it.
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
    if (found == CB_ERR)
        ::SetWindowTextW(combo, m_values.separator.GetString());
}

void VDateTimeFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        m_loading = true;
        HWND order = GetDlgItem(OrderId);
        SendMessageW(order, CB_RESETCONTENT, 0, 0);
        // The position in the list is the stored order value, so the four strings must keep
        // consecutive ids in this sequence: order 2 shows string 21330, "Date".
        for (UINT i = 0; i < 4; ++i) {
            CString text;
            text.LoadString(dateTimePageOrderText + i);
            SendMessageW(order, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        fillSeparatorList();
    }
    // The exchange works on a local copy, and m_values.order is written only when saving.
    int order = m_values.order;
    DDX_CBIndex(exchange, OrderId, order);
    m_loading = false;
    if (exchange->m_bSaveAndValidate)
        m_values.order = order;
}

void VDateTimeFieldFormatPage::applyToFormat()
{
    if (!m_dateTime)
        return;
    // This fetches only the order from the controls. The separator is not exchanged, so callers
    // must put it into m_values first.
    UpdateData(TRUE);
    m_values.store(*m_dateTime);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void VDateTimeFieldFormatPage::separatorTyped()
{
    HWND combo = GetDlgItem(SeparatorId);
    // The extra character is room for the terminating null, which the second resize drops: for "-"
    // the buffer has 2 characters, GetWindowTextW returns 1, and the text ends up 1 long.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(combo)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(combo, text.data(), static_cast<int>(text.size()))));
    m_values.separator = CString(text);
    const auto found = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(m_values.separator.GetString()));
    // Typed text that equals an entry also selects that entry. Selecting rewrites the edit box, so
    // m_loading is set to keep any resulting notification from coming back in here.
    if (found != CB_ERR) {
        m_loading = true;
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        m_loading = false;
    }
    applyToFormat();
}

void VDateTimeFieldFormatPage::updateFormulaButtons()
{
    if (!m_dateTime || !m_hWnd)
        return;
    for (int slot = 0; slot < DateTimeFieldFormatValues::FormulaCount; ++slot) {
        const DateTimeFieldFormatValues::Formula& row = DateTimeFieldFormatValues::Formulas[slot];
        CSImageButton& button = m_formulaButtons[static_cast<size_t>(slot)];
        // A button whose control was not subclassed has no window and is skipped. The last
        // argument is true when the format does not carry the attribute.
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(m_dateTime->getConditionFormula(row.attributeId), button,
                                         !m_dateTime->carries(row.mask));
    }
}

// Needs m_dateTime to be set; OnCmdMsg, the caller, has already ruled out null.
void VDateTimeFieldFormatPage::formulaClicked(int slot)
{
    (void)editButtonFormula(*m_dateTime, DateTimeFieldFormatValues::Formulas[slot]);
    updateFormulaButtons();
}

BOOL VDateTimeFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (m_loading || !m_dateTime)
        return VObjectFormatPage::OnCmdMsg(id, code);
    if (control == OrderId && code == CBN_SELCHANGE) {
        applyToFormat();
        return TRUE;
    }
    if (control == SeparatorId && code == CBN_SELCHANGE) {
        HWND combo = GetDlgItem(SeparatorId);
        // At CBN_SELCHANGE the edit box still shows the old text, so the new separator is read
        // from the selected list item. No selection gives an empty separator.
        const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        m_values.separator = index >= 0 ? CString(ComboItemText(combo, index)) : CString();
        applyToFormat();
        return TRUE;
    }
    if (control == SeparatorId && code == CBN_EDITCHANGE) {
        separatorTyped();
        return TRUE;
    }
    for (int slot = 0; slot < DateTimeFieldFormatValues::FormulaCount; ++slot) {
        if (code == BN_CLICKED && control == DateTimeFieldFormatValues::Formulas[slot].buttonId) {
            formulaClicked(slot);
            return TRUE;
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
