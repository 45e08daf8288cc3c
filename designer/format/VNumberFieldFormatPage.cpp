/*
 * Moves numeric format options between the dialog's controls, a set of values and the sample's
 * sub-formats, which are edited in place. OnCmdMsg routes a notification to the rule for that
 * control, and writeNumberValues then reads the controls, stores the values through m_common and
 * m_number and redraws the sample. In the other direction the values are loaded from the
 * sub-formats and DoDataExchange shows them. setupNumberPage has to succeed first, because it sets
 * both pointers.
 */
#include "designer/format/VNumberFieldFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/NumericStyleInfo.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/summaries/RDSummaryFieldDefinitionBase.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/VDefaultFieldFormatSettings.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

#include <string>

IMPLEMENT_DYNAMIC(VNumberFieldFormatPage, VObjectFormatPage)

namespace {

// "1" ... "1.0000000000"; "0.0000000001" ... "1,000,000"; "None" ... "(123)";
// "<Default Format>", "-", "0".
constexpr UINT numberPageDecimalsText = 21344;
// The first three ranges adjoin: 21344 + 11 = 21355 and 21355 + 17 = 21372. A longer list would
// run into the texts of the next one.
constexpr UINT numberPageRoundingText = 21355;
constexpr UINT numberPageNegativesText = 21372;
constexpr UINT numberPageZeroText = 22777;
// The formula slot of the thousand symbol, enabled with its edit.
constexpr int numberPageThousandSymbolSlot = 7;
// The order must match the values array in setThreeStateChecks, which pairs the two by index.
constexpr int numberPageCheckIds[] = {VNumberFieldFormatPage::AccountingId, VNumberFieldFormatPage::SuppressIfZeroId,
    VNumberFieldFormatPage::ReverseSignId, VNumberFieldFormatPage::ClippingId, VNumberFieldFormatPage::ThousandsId,
    VNumberFieldFormatPage::LeadingZeroId};

// The texts need consecutive resource ids in the order of the option's values, because DDX_CBIndex
// exchanges the bare index. Rounding entry 2, for example, is loaded from 21355 + 2 = 21357.
void fillNumberPageCombo(HWND combo, UINT firstText, int count)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < count; ++i) {
        CString text;
        text.LoadString(firstText + static_cast<UINT>(i));
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
}

} // namespace

VNumberFieldFormatPage::VNumberFieldFormatPage() : VObjectFormatPage(TemplateId) {}

// On failure the two pointers keep what they held, null on a fresh page. On success they point
// into the sample's own field format, so the sample must stay alive while the page is used.
bool VNumberFieldFormatPage::setupNumberPage(ReportObjectSample* sample, RDFieldManager* fieldManager,
    int32_t valueType)
{
    if (!VObjectFormatPage::setSample(sample, fieldManager) || !sample || !sample->getFieldFormat())
        return false;
    m_valueType = valueType;
    m_common = &sample->getFieldFormat()->getCommonFormat();
    m_number = &EditedNumericFormat(*sample->getFieldFormat(), valueType);
    m_values.load(*m_common, *m_number);
    return true;
}

BOOL VNumberFieldFormatPage::OnInitDialog()
{
    for (int slot = 0; slot < NumberFieldFormatValues::FormulaCount; ++slot) {
        const int id = NumberFieldFormatValues::Formulas[slot].buttonId;
        m_formulaButtons[static_cast<size_t>(slot)].subclassDlgItem(static_cast<UINT>(id), this);
        ::ShowWindow(GetDlgItem(id), m_fieldManager ? SW_SHOW : SW_HIDE);
    }
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    // The combos need their entries before the first loading exchange, since DDX_CBIndex can only
    // select an entry that exists.
    fillLists();
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    // The cast gives null for a field that is no summary, and for no field at all; accounting is
    // disabled only for percentage summaries.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(m_fieldDefinition);
    if (summary && summary->isPercentageSummary())
        ::EnableWindow(GetDlgItem(AccountingId), FALSE);
    enableThousandSymbol();
    drawFormulaButtons();
    return focus;
}

BOOL VNumberFieldFormatPage::OnSetActive()
{
    // The values are read again because another page of the sheet can have changed the same
    // sub-formats meanwhile. This comes before the base call so that the base works with current
    // values.
    if (m_common && m_number)
        m_values.load(*m_common, *m_number);
    return VObjectFormatPage::OnSetActive();
}

void VNumberFieldFormatPage::fillLists()
{
    fillNumberPageCombo(GetDlgItem(DecimalsId), numberPageDecimalsText, 11);
    fillNumberPageCombo(GetDlgItem(RoundingId), numberPageRoundingText, 17);
    fillNumberPageCombo(GetDlgItem(NegativesId), numberPageNegativesText, 4);
    fillNumberPageCombo(GetDlgItem(ZeroValuesId), numberPageZeroText, 3);
}

void VNumberFieldFormatPage::setThreeStateChecks()
{
    const int32_t values[] = {m_values.accounting, m_values.suppressIfZero, m_values.reverseSign, m_values.clipping,
        m_values.thousandsSeparators, m_values.leadingZero};
    // A box gets its third state only while its value is mixed, so that a user cannot click a
    // plain option into the undetermined state. DoDataExchange calls this before DDX_Check, as a
    // two-state box could not show a mixed value.
    for (size_t i = 0; i < std::size(numberPageCheckIds); ++i)
        setCheckTriState(numberPageCheckIds[i], values[i] == NumberFieldFormatValues::MixedCheck);
}

void VNumberFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    const bool loading = !exchange->m_bSaveAndValidate;
    if (loading) {
        // Setting the symbol texts raises EN_CHANGE, which OnCmdMsg would otherwise take for
        // typing and answer by reading half-filled controls back.
        m_loading = true;
        setThreeStateChecks();
        ::SetWindowTextW(GetDlgItem(DecimalSymbolId), m_values.decimalSymbol.GetString());
        ::SetWindowTextW(GetDlgItem(ThousandSymbolId), m_values.thousandSymbol.GetString());
        HWND zero = GetDlgItem(ZeroValuesId);
        const auto found = SendMessageW(zero, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(m_values.zeroValue.GetString()));
        // When nothing was found, CB_ERR clears the selection and the edit part, so a text that is
        // not in the list has to be written after this call.
        SendMessageW(zero, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        if (found == CB_ERR)
            ::SetWindowTextW(zero, m_values.zeroValue.GetString());
    } else {
        // The text for zero is not read here; zeroValueChosen fetches it when that combo changes.
        m_values.decimalSymbol = CString(ControlText(GetDlgItem(DecimalSymbolId)));
        m_values.thousandSymbol = CString(ControlText(GetDlgItem(ThousandSymbolId)));
    }
    int accounting = m_values.accounting;
    int suppress = m_values.suppressIfZero;
    int reverse = m_values.reverseSign;
    int clipping = m_values.clipping;
    int thousands = m_values.thousandsSeparators;
    int leading = m_values.leadingZero;
    int decimals = m_values.decimals;
    int rounding = m_values.rounding;
    int negatives = m_values.negatives;
    DDX_Check(exchange, AccountingId, accounting);
    DDX_Check(exchange, SuppressIfZeroId, suppress);
    DDX_Check(exchange, ReverseSignId, reverse);
    DDX_Check(exchange, ClippingId, clipping);
    DDX_Check(exchange, ThousandsId, thousands);
    DDX_Check(exchange, LeadingZeroId, leading);
    DDX_CBIndex(exchange, DecimalsId, decimals);
    DDX_CBIndex(exchange, RoundingId, rounding);
    DDX_CBIndex(exchange, NegativesId, negatives);
    m_loading = false;
    // While loading, the locals have only fed the controls, so m_values stays as it was.
    if (loading)
        return;
    m_values.accounting = accounting;
    m_values.suppressIfZero = suppress;
    m_values.reverseSign = reverse;
    m_values.clipping = clipping;
    m_values.thousandsSeparators = thousands;
    m_values.leadingZero = leading;
    m_values.decimals = decimals;
    m_values.rounding = rounding;
    m_values.negatives = negatives;
}

void VNumberFieldFormatPage::enableThousandSymbol()
{
    const bool enabled = m_values.thousandSymbolEnabled();
    ::EnableWindow(GetDlgItem(ThousandSymbolId), enabled);
    // Without a field manager the formula buttons are hidden, so their state is left alone.
    if (m_fieldManager)
        ::EnableWindow(GetDlgItem(NumberFieldFormatValues::Formulas[numberPageThousandSymbolSlot].buttonId), enabled);
}

void VNumberFieldFormatPage::writeNumberValues()
{
    if (!m_common || !m_number)
        return;
    // The controls are read first because both the enabling of the thousand symbol and the store
    // work from m_values.
    UpdateData(TRUE);
    enableThousandSymbol();
    m_values.store(*m_common, *m_number);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void VNumberFieldFormatPage::accountingClicked()
{
    UpdateData(TRUE);
    if (m_values.accounting == 1) {
        m_values.accountingTurnedOn(*m_number, GetDefaultFieldFormatSettings());
        // The adjusted values must reach the controls before writeNumberValues, which reads the
        // controls back and would otherwise replace them with the old settings.
        UpdateData(FALSE);
    }
    writeNumberValues();
}

void VNumberFieldFormatPage::zeroValueChosen(bool typed)
{
    HWND zero = GetDlgItem(ZeroValuesId);
    CString text;
    // On CBN_EDITCHANGE the edit part already holds the new text. On CBN_SELCHANGE it can still
    // hold the old one, so the text is taken from the chosen entry, or left empty when there is
    // none.
    if (typed) {
        text = CString(ControlText(zero));
    } else {
        const auto index = static_cast<int>(SendMessageW(zero, CB_GETCURSEL, 0, 0));
        text = index >= 0 ? CString(ComboItemText(zero, index)) : CString();
    }
    UpdateData(TRUE);
    m_values.useSystemDefault = 0;
    m_values.accounting = 0;
    // Clearing m_values.accounting is not enough: writeNumberValues reads the box again, and a box
    // still checked would bring the 1 back.
    SendDlgItemMessageW(m_hWnd, AccountingId, BM_SETCHECK, BST_UNCHECKED, 0);
    writeNumberValues();
    m_values.zeroValueChosen(*m_number, text, typed);
}

void VNumberFieldFormatPage::drawFormulaButtons()
{
    if (!m_number || !m_hWnd)
        return;
    for (int slot = 0; slot < NumberFieldFormatValues::FormulaCount; ++slot) {
        const NumberFieldFormatValues::Formula& row = NumberFieldFormatValues::Formulas[slot];
        CSImageButton& button = m_formulaButtons[static_cast<size_t>(slot)];
        // Buttons that have no window yet are passed over.
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(m_number->getConditionFormula(row.attributeId), button,
                                         !m_number->carries(row.mask));
    }
}

void VNumberFieldFormatPage::formulaClicked(int slot)
{
    (void)editButtonFormula(*m_number, NumberFieldFormatValues::Formulas[slot]);
    // Redrawn whatever the editor returned, so the bitmaps follow the formulas the sub-format now
    // holds.
    drawFormulaButtons();
}

BOOL VNumberFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    // With no sub-format bound, or while the page fills its own controls, notifications go
    // straight to the base.
    if (m_loading || !m_number)
        return VObjectFormatPage::OnCmdMsg(id, code);
    if (code == BN_CLICKED && control == AccountingId) {
        accountingClicked();
        return TRUE;
    }
    // These two options are stored without valueEdited, unlike the group below.
    if (code == BN_CLICKED && (control == SuppressIfZeroId || control == ClippingId)) {
        writeNumberValues();
        return TRUE;
    }
    if ((code == BN_CLICKED
            && (control == ReverseSignId || control == ThousandsId || control == LeadingZeroId))
        || (code == CBN_SELCHANGE && (control == DecimalsId || control == RoundingId))
        || (code == EN_CHANGE && (control == DecimalSymbolId || control == ThousandSymbolId))) {
        // valueEdited runs before the controls are read, so it still sees the values from before
        // this edit; writeNumberValues then fetches the new ones.
        m_values.valueEdited();
        writeNumberValues();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && control == NegativesId) {
        // The new index has to be in m_values before negativesChosen works on it. Accounting is
        // then unchecked on screen too, since writeNumberValues reads that box again.
        UpdateData(TRUE);
        m_values.negativesChosen();
        SendDlgItemMessageW(m_hWnd, AccountingId, BM_SETCHECK, BST_UNCHECKED, 0);
        writeNumberValues();
        return TRUE;
    }
    if (control == ZeroValuesId && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        zeroValueChosen(code == CBN_EDITCHANGE);
        return TRUE;
    }
    for (int slot = 0; slot < NumberFieldFormatValues::FormulaCount; ++slot) {
        if (code == BN_CLICKED && control == NumberFieldFormatValues::Formulas[slot].buttonId) {
            formulaClicked(slot);
            return TRUE;
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
