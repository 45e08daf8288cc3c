/*
 * Ties the date controls to two format objects through m_values, which is loaded from the formats,
 * copied to and from the controls by DoDataExchange and stored back by applyToFormat. OnCmdMsg
 * routes user changes to handlers, which switch the date type to custom where needed, store the
 * values and redraw the sample. Because applyToFormat reads the controls again first, a value
 * changed in code must reach its control before that call. The separators are the exception: their
 * handler writes them into m_values directly. While m_loading is set, OnCmdMsg leaves
 * notifications to the base.
 */
#include "designer/format/VDateFieldFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/nls/Locale.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

#include <iterator>
#include <string>

IMPLEMENT_DYNAMIC(VDateFieldFormatPage, VObjectFormatPage)

namespace {

constexpr int datePageSeparatorIds[] = {VDateFieldFormatPage::DayOfWeekSeparatorId, VDateFieldFormatPage::PrefixId,
                                        VDateFieldFormatPage::FirstSeparatorId,
                                        VDateFieldFormatPage::SecondSeparatorId, VDateFieldFormatPage::SuffixId};
// The formula buttons of the day of week's separator, enclosure and place.
constexpr int datePageDayOfWeekFormulaIds[] = {16814, 16711, 16844};
constexpr LANGID datePageJapanese = 0x11;

// The texts have consecutive string ids: firstText 21302 with count 5 loads 21302 to 21306. The
// reset keeps a repeated load from doubling the entries.
void fillDatePageCombo(HWND combo, UINT firstText, int count)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        CString text;
        text.LoadString(firstText + static_cast<UINT>(i));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

// The item data of the selected entry, -1 without a selection.
int32_t datePageSelectedData(HWND combo)
{
    const auto index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index < 0)
        return -1;
    return static_cast<int32_t>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

// The primary language is the low 10 bits of the language id, so locale 0x0411 gives 0x11 and
// matches. Missing settings count as not Japanese.
bool datePageUserIsJapanese()
{
    const VDefaultFieldFormatSettings* settings = GetDefaultFieldFormatSettings();
    return settings && PRIMARYLANGID(static_cast<LANGID>(settings->getUserLocale())) == datePageJapanese;
}

} // namespace

VDateFieldFormatPage::VDateFieldFormatPage() : VObjectFormatPage(TemplateId) {}

bool VDateFieldFormatPage::initPage(ReportObjectSample* sample, RDFieldManager* fieldManager, int32_t valueType,
    RDCommonFieldFormat* common, RDDateFieldFormat* date)
{
    (void)VObjectFormatPage::setSample(sample, fieldManager);
    m_valueType = valueType;
    m_common = common;
    m_date = date;
    if (common && date) {
        // The initial texts are taken here and not on each load, so fillSeparatorLists can go on
        // offering them after the user has changed the separators in the format.
        m_values.rememberInitialTexts(*date);
        loadFromFormat();
    }
    return true;
}

void VDateFieldFormatPage::loadFromFormat()
{
    if (m_common && m_date)
        m_values.load(*m_common, *m_date, datePageUserIsJapanese());
}

CString* VDateFieldFormatPage::separatorMember(int id)
{
    switch (id) {
    case DayOfWeekSeparatorId:
        return &m_values.dayOfWeekSeparator;
    case PrefixId:
        return &m_values.prefix;
    case FirstSeparatorId:
        return &m_values.firstSeparator;
    case SecondSeparatorId:
        return &m_values.secondSeparator;
    case SuffixId:
        return &m_values.suffix;
    default:
        return nullptr;
    }
}

// Any id other than the first four gives the suffix, so the result is never null; the caller
// passes only ids from datePageSeparatorIds.
const CString* VDateFieldFormatPage::initialSeparator(int id) const
{
    switch (id) {
    case DayOfWeekSeparatorId:
        return &m_values.initialDayOfWeekSeparator;
    case PrefixId:
        return &m_values.initialPrefix;
    case FirstSeparatorId:
        return &m_values.initialFirstSeparator;
    case SecondSeparatorId:
        return &m_values.initialSecondSeparator;
    default:
        return &m_values.initialSuffix;
    }
}

BOOL VDateFieldFormatPage::OnInitDialog()
{
    for (int slot = 0; slot < DateFieldFormatValues::FormulaCount; ++slot) {
        const int id = DateFieldFormatValues::Formulas[slot].buttonId;
        m_formulaButtons[static_cast<size_t>(slot)].subclassDlgItem(static_cast<UINT>(id), this);
        ::ShowWindow(GetDlgItem(id), m_fieldManager ? SW_SHOW : SW_HIDE);
    }
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    enableDayOfWeekControls();
    updateFormulaButtons();
    return focus;
}

BOOL VDateFieldFormatPage::OnSetActive()
{
    loadFromFormat();
    const BOOL active = VObjectFormatPage::OnSetActive();
    enableDayOfWeekControls();
    return active;
}

// Each list offers the none text, the initial separator and, with addMissing, a current text not
// yet listed (first, second and suffix only). With initial "/" and current "-", a plain load shows
// "-" in the edit box only, while the refill after an order change adds and selects it.
void VDateFieldFormatPage::fillSeparatorLists(bool addMissing)
{
    const CString none = DateFormatNoneText();
    for (int id : datePageSeparatorIds) {
        HWND combo = GetDlgItem(id);
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(none.GetString()));
        const CString* initial = initialSeparator(id);
        if (!initial->IsEmpty() && *initial != none)
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(initial->GetString()));
        const CString& current = *separatorMember(id);
        auto found = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(current.GetString()));
        const bool moved = id == FirstSeparatorId || id == SecondSeparatorId || id == SuffixId;
        if (found == CB_ERR && addMissing && moved && !current.IsEmpty())
            found = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current.GetString()));
        // Selecting -1 also clears the edit box, so a text that isn't listed has to be written
        // after this call.
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        if (found == CB_ERR)
            ::SetWindowTextW(combo, current.GetString());
    }
}

void VDateFieldFormatPage::fillCalendarList()
{
    HWND combo = GetDlgItem(CalendarId);
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int32_t selected = -1;
    for (const DateFieldFormatValues::CalendarEntry& entry : m_values.calendarEntries(selected)) {
        const auto index =
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.GetString()));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(entry.id));
    }
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void VDateFieldFormatPage::fillEnclosureList()
{
    HWND combo = GetDlgItem(EnclosureId);
    fillDatePageCombo(combo, 21536, 5);
    // Data equals index for all five entries, so m_values.enclosure can serve as the index here
    // while the exchange reads it back as item data.
    for (int i = 0; i < 5; ++i)
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(i));
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(m_values.enclosure), 0);
}

// Loading refills the lists before the exchange, since an index can be selected only once its
// entry exists. Saving copies the locals back and takes the calendar from its item data; the
// separators aren't read here.
void VDateFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    const bool loading = !exchange->m_bSaveAndValidate;
    if (loading) {
        m_loading = true;
        fillDatePageCombo(GetDlgItem(DayId), 21307, 3);
        fillDatePageCombo(GetDlgItem(MonthId), 21302, 5);
        fillDatePageCombo(GetDlgItem(YearId), 21310, 3);
        fillDatePageCombo(GetDlgItem(DayOfWeekPositionId), 21313, 2);
        fillDatePageCombo(GetDlgItem(DateTypeId), 21296, 3);
        fillDatePageCombo(GetDlgItem(EraId), 21299, 3);
        HWND types = GetDlgItem(DayOfWeekTypeId);
        SendMessageW(types, LB_RESETCONTENT, 0, 0);
        for (UINT id = 21299; id <= 21301; ++id) {
            CString text;
            text.LoadString(id);
            SendMessageW(types, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
        fillSeparatorLists(false);
        fillCalendarList();
        fillEnclosureList();
    }
    int day = m_values.day;
    int month = m_values.month;
    int year = m_values.year;
    int position = m_values.dayOfWeekPosition;
    int dateType = m_values.dateTypeIndex;
    int era = m_values.era;
    int order = m_values.order;
    int link = m_values.linkSeparators ? 1 : 0;
    int dayOfWeek = m_values.dayOfWeekType;
    DDX_CBIndex(exchange, DayId, day);
    DDX_CBIndex(exchange, MonthId, month);
    DDX_CBIndex(exchange, YearId, year);
    DDX_CBIndex(exchange, DayOfWeekPositionId, position);
    DDX_CBIndex(exchange, DateTypeId, dateType);
    DDX_CBIndex(exchange, EraId, era);
    // DDX_Radio counts the buttons of the group in dialog order from YmdId, so the descending
    // numbers of the ids play no part; -1 means none is chosen.
    DDX_Radio(exchange, YmdId, order);
    DDX_Check(exchange, LinkId, link);
    DDX_LBIndex(exchange, DayOfWeekTypeId, dayOfWeek);
    m_loading = false;
    if (loading)
        return;
    m_values.day = day;
    m_values.month = month;
    m_values.year = year;
    m_values.dayOfWeekPosition = position;
    m_values.dateTypeIndex = dateType;
    m_values.era = era;
    m_values.order = order;
    m_values.linkSeparators = link == 1;
    m_values.dayOfWeekType = dayOfWeek;
    m_values.calendar = datePageSelectedData(GetDlgItem(CalendarId));
    // Read only after the user has picked an enclosure: a stored value without an entry, such as
    // 5, leaves the combo unselected and would come back as -1, replacing the stored value.
    if (m_enclosureChanged)
        m_values.enclosure = datePageSelectedData(GetDlgItem(EnclosureId));
}

void VDateFieldFormatPage::readIndexes()
{
    // The separators are read by their own handlers; the rest by exchange.
    UpdateData(TRUE);
}

// Reads the controls, stores all values and only then redraws, so the sample shows the new
// formats. Does nothing until initPage has supplied both formats.
void VDateFieldFormatPage::applyToFormat()
{
    if (!m_common || !m_date)
        return;
    readIndexes();
    m_values.store(*m_common, *m_date);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

// The combo is set as well as m_values because the next readIndexes takes the date type from the
// combo and would bring the old entry back.
void VDateFieldFormatPage::switchToCustom()
{
    m_values.switchToCustom();
    SendDlgItemMessageW(m_hWnd, DateTypeId, CB_SETCURSEL, static_cast<WPARAM>(DateFieldFormatValues::CustomEntry),
                        0);
}

void VDateFieldFormatPage::enableDayOfWeekControls()
{
    // No selection (-1) and the entry for no day of week both disable the controls. The formula
    // buttons are touched only with a field manager, as OnInitDialog hides them otherwise.
    const auto index = SendDlgItemMessageW(m_hWnd, DayOfWeekTypeId, LB_GETCURSEL, 0, 0);
    const bool enabled = index >= 0 && index != RDDateFieldFormatInstance::NoDayOfWeek;
    for (int id : {DayOfWeekSeparatorId, EnclosureId, DayOfWeekPositionId})
        ::EnableWindow(GetDlgItem(id), enabled);
    if (m_fieldManager) {
        for (int id : datePageDayOfWeekFormulaIds)
            ::EnableWindow(GetDlgItem(id), enabled);
    }
}

void VDateFieldFormatPage::updateFormulaButtons()
{
    if (!m_date || !m_hWnd)
        return;
    for (int slot = 0; slot < DateFieldFormatValues::FormulaCount; ++slot) {
        const DateFieldFormatValues::Formula& row = DateFieldFormatValues::Formulas[slot];
        CSImageButton& button = m_formulaButtons[static_cast<size_t>(slot)];
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(m_date->getConditionFormula(row.attributeId), button,
                                         !m_date->carries(row.mask));
    }
}

void VDateFieldFormatPage::orderClicked(int32_t order)
{
    // Taken before orderChosen runs, because the later tests ask for the order and the date type
    // state as they were before the click.
    const int32_t before = m_values.order;
    const int32_t state = m_values.dateTypeState;
    if (!m_values.orderChosen(order))
        return;
    if (state != 0)
        switchToCustom();
    // With linked separators the texts can move between the boxes, so the lists are rebuilt with
    // entries for them; m_loading keeps the rebuild from being taken for user input. Coming from
    // an unset order, the lists stay as they are.
    if (m_values.linkSeparators && before != DateFieldFormatValues::NotSet) {
        m_loading = true;
        fillSeparatorLists(true);
        m_loading = false;
    }
    applyToFormat();
}

void VDateFieldFormatPage::dateTypeChosen()
{
    const auto entry = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, DateTypeId, CB_GETCURSEL, 0, 0));
    if (entry < 0)
        return;
    // The order matters: the controls are read first so that the new type is applied to current
    // values, then UpdateData(FALSE) shows the result, and only after that may applyToFormat read
    // the controls again. Called earlier, it would bring back the old values.
    readIndexes();
    m_values.dateTypeChosen(entry, *m_common, *m_date, GetDefaultFieldFormatSettings(), datePageUserIsJapanese());
    UpdateData(FALSE);
    enableDayOfWeekControls();
    applyToFormat();
}

void VDateFieldFormatPage::separatorChosen(int id, int code)
{
    HWND combo = GetDlgItem(id);
    // On CBN_SELCHANGE the edit box still holds the previous text, so the chosen entry is read
    // from the list by index; on CBN_EDITCHANGE the control text is already the new one.
    if (code == CBN_SELCHANGE) {
        const auto index = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
        *separatorMember(id) = index >= 0 ? CString(ComboItemText(combo, index)) : CString();
    } else {
        *separatorMember(id) = CString(ControlText(combo));
    }
    switchToCustom();
    applyToFormat();
}

void VDateFieldFormatPage::formulaClicked(int slot)
{
    (void)editButtonFormula(*m_date, DateFieldFormatValues::Formulas[slot]);
    updateFormulaButtons();
    readIndexes();
    Invalidate();
}

BOOL VDateFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    // The handlers below use both formats without testing them, so this test must stay first.
    if (m_loading || !m_date || !m_common)
        return VObjectFormatPage::OnCmdMsg(id, code);
    if (code == BN_CLICKED && (control == YmdId || control == DmyId || control == MdyId)) {
        orderClicked(control == YmdId ? 0 : control == DmyId ? 1 : 2);
        return TRUE;
    }
    if (code == BN_CLICKED && control == LinkId) {
        if (m_values.dateTypeState != 0)
            switchToCustom();
        applyToFormat();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && control == DateTypeId) {
        dateTypeChosen();
        return TRUE;
    }
    if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) && separatorMember(control)) {
        separatorChosen(control, code);
        return TRUE;
    }
    if (code == CBN_SELCHANGE
        && (control == DayId || control == MonthId || control == YearId || control == CalendarId || control == EraId
            || control == DayOfWeekPositionId || control == EnclosureId)) {
        // Set before applyToFormat, whose exchange reads the enclosure only when this flag is set;
        // otherwise the first pick would be lost.
        if (control == EnclosureId)
            m_enclosureChanged = true;
        switchToCustom();
        applyToFormat();
        if (control == DayOfWeekPositionId)
            enableDayOfWeekControls();
        return TRUE;
    }
    // LBN_SELCHANGE and CBN_SELCHANGE have the same value, 1, so the control id is what tells this
    // list from the combos.
    if (code == LBN_SELCHANGE && control == DayOfWeekTypeId) {
        switchToCustom();
        enableDayOfWeekControls();
        applyToFormat();
        return TRUE;
    }
    for (int slot = 0; slot < DateFieldFormatValues::FormulaCount; ++slot) {
        if (code == BN_CLICKED && control == DateFieldFormatValues::Formulas[slot].buttonId) {
            formulaClicked(slot);
            return TRUE;
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
