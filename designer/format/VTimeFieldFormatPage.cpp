/*
 * Puts the time part of a field format on a dialog page and writes each choice back at once.
 * setTimeSample() keeps pointers to the caller's formats and loads m_values from them;
 * DoDataExchange() and fillLists() carry m_values to the controls. OnCmdMsg() sends each click,
 * selection or typed text to a handler, which changes m_values and ends in store(), where the
 * formats are written and the sample is redrawn. Formulas take another path: they are edited in
 * the time format itself, and only the button pictures follow.
 */
#include "designer/format/VTimeFieldFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

#include <iterator>
#include <string>

IMPLEMENT_DYNAMIC(VTimeFieldFormatPage, VObjectFormatPage)

namespace {

// "05", "5", "None"; "AM 01:23", "01:23 AM".
constexpr UINT timeKindFirstText = 21332;
constexpr UINT timePositionFirstText = 21335;
// fillLists() pairs this order with its array of initial texts by index, so the two must be
// changed together.
constexpr int timeStringCombos[] = {VTimeFieldFormatPage::AmStringId, VTimeFieldFormatPage::PmStringId,
                                    VTimeFieldFormatPage::HourMinuteSeparatorId,
                                    VTimeFieldFormatPage::MinuteSecondSeparatorId};
// The formula buttons of the AM/PM controls: AM and PM texts and the place.
constexpr int timeAmPmFormulaSlots[] = {1, 2, 3};

CString timeStringResource(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Item i gets string firstText + i, so a row number can be used directly as the value in m_values:
// from 21332, row 2 loads string 21334.
void fillTimeCombo(HWND combo, UINT firstText, int count)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i)
        SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(timeStringResource(firstText + static_cast<UINT>(i)).GetString()));
}

} // namespace

VTimeFieldFormatPage::VTimeFieldFormatPage() : VObjectFormatPage(TemplateId) {}

// A sample without a field format is handed to the base alone, and m_common and m_time keep what
// they had.
bool VTimeFieldFormatPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    RDFieldFormat* format = sample ? sample->getFieldFormat() : nullptr;
    if (!format)
        return VObjectFormatPage::setSample(sample, fieldManager);
    // These addresses point into the sample's own format, so store() changes what the sample box
    // draws, and the format must outlive the page's use of it.
    return setTimeSample(sample, fieldManager, sample->getValueType(), &format->getCommonFormat(),
        &format->getTimeFormat());
}

bool VTimeFieldFormatPage::setTimeSample(ReportObjectSample* sample, RDFieldManager* fieldManager,
    int32_t valueType, RDCommonFieldFormat* common, RDTimeFieldFormat* time)
{
    // The base takes the sample even when a format is missing; the page's own pointers and values
    // then stay unchanged.
    if (!VObjectFormatPage::setSample(sample, fieldManager) || !common || !time)
        return false;
    m_valueType = valueType;
    m_common = common;
    m_time = time;
    // Remembered at the first call only, so that a text the user has since replaced is still
    // offered in the lists after a later call.
    if (!m_initialStringsKept) {
        m_values.rememberInitialStrings(*time);
        m_initialStringsKept = true;
    }
    m_values.load(*common, *time);
    return true;
}

// Null for any id other than the four text combos; OnCmdMsg() uses that as its test for them.
CString* VTimeFieldFormatPage::textMember(int id)
{
    switch (id) {
    case AmStringId:
        return &m_values.amString;
    case PmStringId:
        return &m_values.pmString;
    case HourMinuteSeparatorId:
        return &m_values.hourMinuteSeparator;
    case MinuteSecondSeparatorId:
        return &m_values.minuteSecondSeparator;
    default:
        return nullptr;
    }
}

BOOL VTimeFieldFormatPage::OnInitDialog()
{
    // The buttons are attached even when they are hidden for want of a field manager, because
    // drawFormulaButtons() goes by their window.
    for (int slot = 0; slot < TimeFieldFormatValues::FormulaCount; ++slot) {
        const int id = TimeFieldFormatValues::Formulas[slot].buttonId;
        m_formulaButtons[static_cast<size_t>(slot)].subclassDlgItem(static_cast<UINT>(id), this);
        ::ShowWindow(GetDlgItem(id), m_fieldManager ? SW_SHOW : SW_HIDE);
    }
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    enableAmPmControls(m_values.amPmEnabled());
    drawFormulaButtons();
    return focus;
}

BOOL VTimeFieldFormatPage::OnSetActive()
{
    // The formats may have been written elsewhere since the last load; without this the next
    // store() would put stale values back over them. It comes before the base call so that the
    // controls are shown from fresh values.
    if (m_common && m_time)
        m_values.load(*m_common, *m_time);
    return VObjectFormatPage::OnSetActive();
}

void VTimeFieldFormatPage::fillLists()
{
    // Runs at every load of the controls, so each list is emptied before it is filled; otherwise
    // its rows would double.
    for (int id : {HourId, MinuteId, SecondId})
        fillTimeCombo(GetDlgItem(id), timeKindFirstText, 3);
    fillTimeCombo(GetDlgItem(PositionId), timePositionFirstText, 2);
    const CString* initial[] = {&m_values.initialAmString, &m_values.initialPmString,
                                &m_values.initialHourMinuteSeparator, &m_values.initialMinuteSecondSeparator};
    for (size_t i = 0; i < std::size(timeStringCombos); ++i) {
        HWND combo = GetDlgItem(timeStringCombos[i]);
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(TimeFormatNoneText().GetString()));
        // An empty initial text adds no row; the "none" row is there in any case.
        if (!initial[i]->IsEmpty())
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(initial[i]->GetString()));
        const CString& current = *textMember(timeStringCombos[i]);
        // Starting at -1 searches the whole list.
        const auto found =
            SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current.GetString()));
        // When nothing was found this is -1, which clears the selection and the edit field, so the
        // text that is in no row has to be written after it.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        if (found == CB_ERR)
            ::SetWindowTextW(combo, current.GetString());
    }
}

void VTimeFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        // The rows must exist before DDX_CBIndex selects among them.
        fillLists();
        // The third state is turned on only while the value is mixed.
        setCheckTriState(UseSystemDefaultId, m_values.useSystemDefault == TimeFieldFormatValues::MixedCheck);
    }
    // The exchange works on int copies, which reach m_values only when saving. The four texts are
    // not exchanged here: fillLists() shows them and textChosen() reads them.
    int position = m_values.symbolPosition;
    int hour = m_values.hour;
    int minute = m_values.minute;
    int second = m_values.second;
    int clock = m_values.timeBase;
    int useDefault = m_values.useSystemDefault;
    DDX_CBIndex(exchange, PositionId, position);
    DDX_CBIndex(exchange, HourId, hour);
    DDX_CBIndex(exchange, MinuteId, minute);
    DDX_CBIndex(exchange, SecondId, second);
    // Counts the buttons of the group from TwelveHourId, so 0 is the twelve-hour clock and 1 the
    // twenty-four-hour one, the same numbers OnCmdMsg() passes to clockClicked().
    DDX_Radio(exchange, TwelveHourId, clock);
    DDX_Check(exchange, UseSystemDefaultId, useDefault);
    if (!exchange->m_bSaveAndValidate)
        return;
    m_values.symbolPosition = position;
    m_values.hour = hour;
    m_values.minute = minute;
    m_values.second = second;
    m_values.timeBase = clock;
    m_values.useSystemDefault = useDefault;
}

void VTimeFieldFormatPage::enableAmPmControls(bool enable)
{
    for (int id : {AmStringId, PmStringId, PositionId, AmLabelId, PmLabelId, PositionLabelId})
        ::EnableWindow(GetDlgItem(id), enable);
    for (int slot : timeAmPmFormulaSlots)
        ::EnableWindow(GetDlgItem(TimeFieldFormatValues::Formulas[slot].buttonId), enable);
}

void VTimeFieldFormatPage::drawFormulaButtons()
{
    // Formats can be set before the window exists, and then there is nothing to draw on.
    if (!m_time || !m_hWnd)
        return;
    for (int slot = 0; slot < TimeFieldFormatValues::FormulaCount; ++slot) {
        const TimeFieldFormatValues::Formula& row = TimeFieldFormatValues::Formulas[slot];
        CSImageButton& button = m_formulaButtons[static_cast<size_t>(slot)];
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(m_time->getConditionFormula(row.attributeId), button,
                                         !m_time->carries(row.mask));
    }
}

// Does nothing until both formats are set. The sample box has a window only after OnInitDialog(),
// hence the second test.
void VTimeFieldFormatPage::store()
{
    if (!m_common || !m_time)
        return;
    m_values.store(*m_common, *m_time);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

// Sets the check box directly instead of calling UpdateData(FALSE), which would refill the combos
// while the user is typing in one. BM_SETCHECK sends no BN_CLICKED, so systemDefaultClicked() is
// not entered.
void VTimeFieldFormatPage::untickSystemDefault()
{
    m_values.valueChosen();
    SendDlgItemMessageW(m_hWnd, UseSystemDefaultId, BM_SETCHECK, BST_UNCHECKED, 0);
}

void VTimeFieldFormatPage::clockClicked(int32_t base)
{
    m_values.clockChosen(base);
    // clockChosen() decides whether the system default still holds; the tick goes only when its
    // flag is no longer 1.
    if (m_values.useSystemDefault != 1)
        SendDlgItemMessageW(m_hWnd, UseSystemDefaultId, BM_SETCHECK, BST_UNCHECKED, 0);
    enableAmPmControls(m_values.amPmEnabled());
    store();
}

void VTimeFieldFormatPage::systemDefaultClicked()
{
    const auto state = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, UseSystemDefaultId, BM_GETCHECK, 0, 0));
    m_values.useSystemDefault = state;
    // m_common needs no test of its own, since setTimeSample() sets both pointers together or
    // neither.
    if (state == BST_CHECKED && m_time && m_values.takeSystemDefaults(*m_time, m_valueType)) {
        m_values.load(*m_common, *m_time);
        // load() refills m_values, so the tick is set again before UpdateData() shows it and
        // store() writes it.
        m_values.useSystemDefault = BST_CHECKED;
        enableAmPmControls(m_values.amPmEnabled());
        UpdateData(FALSE);
    }
    store();
}

void VTimeFieldFormatPage::textChosen(int id, int code)
{
    CString* member = textMember(id);
    HWND combo = GetDlgItem(id);
    // At CBN_SELCHANGE the edit field still holds the old text, so the chosen row is read from the
    // list; at CBN_EDITCHANGE the window text is already the new one.
    if (code == CBN_SELCHANGE) {
        const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        *member = index >= 0 ? CString(ComboItemText(combo, index)) : CString();
    } else {
        // One place more than the text for the terminating null, cut off again by the returned
        // length: "AM" needs 3 places and ends with size 2.
        std::u16string text(static_cast<size_t>(GetWindowTextLengthW(combo)) + 1, u'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(combo, text.data(), static_cast<int>(text.size()))));
        *member = CString(text);
    }
    untickSystemDefault();
    store();
}

void VTimeFieldFormatPage::indexChosen(int id)
{
    const auto index = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, id, CB_GETCURSEL, 0, 0));
    // OnCmdMsg() passes only the four index combos, so the last branch stands for SecondId.
    int32_t& member = id == PositionId ? m_values.symbolPosition
        : id == HourId                 ? m_values.hour
        : id == MinuteId               ? m_values.minute
                                       : m_values.second;
    member = index;
    untickSystemDefault();
    store();
}

// The formula goes straight into the time format, so store() is not needed; the pictures are drawn
// again whatever the outcome.
void VTimeFieldFormatPage::formulaClicked(int slot)
{
    if (!m_time)
        return;
    (void)editButtonFormula(*m_time, TimeFieldFormatValues::Formulas[slot]);
    drawFormulaButtons();
}

BOOL VTimeFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (code == BN_CLICKED && (control == TwelveHourId || control == TwentyFourHourId)) {
        clockClicked(control == TwelveHourId ? 0 : 1);
        return TRUE;
    }
    if (code == BN_CLICKED && control == UseSystemDefaultId) {
        systemDefaultClicked();
        return TRUE;
    }
    // CBN_EDITCHANGE comes with each change of the typed text, so the formats and the sample
    // follow the typing.
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && textMember(control)) {
        textChosen(control, code);
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (control == PositionId || control == HourId || control == MinuteId ||
                                  control == SecondId)) {
        indexChosen(control);
        return TRUE;
    }
    for (int slot = 0; slot < TimeFieldFormatValues::FormulaCount; ++slot) {
        if (code == BN_CLICKED && control == TimeFieldFormatValues::Formulas[slot].buttonId) {
            formulaClicked(slot);
            return TRUE;
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
