/*
 * Edits the currency symbol of a numeric field format: whether it shows, its text, fixed or
 * floating, its position, and one per page. m_values is the working copy, loaded from the sample's
 * common and numeric formats, exchanged with the controls and stored back into the same formats,
 * after which the sample box is redrawn. setupCurrencyPage has to succeed first, because it sets
 * the two format pointers that the handlers depend on. Control notifications arrive in OnCmdMsg,
 * which picks the handler.
 */
#include "designer/format/VCurrencyFieldFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/NumericStyleInfo.h"
#include "designer/format/ReportObjectSample.h"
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
#include "report/fields/RDFieldDefinitionInterface.h"

#include <string>

IMPLEMENT_DYNAMIC(VCurrencyFieldFormatPage, VObjectFormatPage)

namespace {

// The formula buttons that follow the symbol check box: per page,
// position and symbol.
constexpr int currencyPageSymbolFormulaSlots[] = {1, 2, 3};

} // namespace

VCurrencyFieldFormatPage::VCurrencyFieldFormatPage() : VObjectFormatPage(TemplateId) {}

// Returns false when the base refuses the sample, or when there is no sample or no field format;
// the format pointers and values then stay as they were. On success m_common points into the
// sample's field format, so the sample must outlive the page's use of it.
bool VCurrencyFieldFormatPage::setupCurrencyPage(ReportObjectSample* sample, RDFieldManager* fieldManager,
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

bool VCurrencyFieldFormatPage::isGroupNameField() const
{
    return m_fieldDefinition && m_fieldDefinition->isGroupNameField();
}

BOOL VCurrencyFieldFormatPage::OnInitDialog()
{
    // The slot indexes both the Formulas table and m_formulaButtons, so the two must keep the same
    // order and length.
    for (int slot = 0; slot < CurrencyFieldFormatValues::FormulaCount; ++slot) {
        const int id = CurrencyFieldFormatValues::Formulas[slot].buttonId;
        // Attached with or without a field manager; without one the button is merely hidden.
        m_formulaButtons[static_cast<size_t>(slot)].subclassDlgItem(static_cast<UINT>(id), this);
        ::ShowWindow(GetDlgItem(id), m_fieldManager ? SW_SHOW : SW_HIDE);
    }
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    drawFormulaButtons();
    return focus;
}

BOOL VCurrencyFieldFormatPage::OnSetActive()
{
    // Each activation takes the values afresh from the formats, so a change made to them elsewhere
    // shows here instead of being overwritten by an old working copy.
    if (m_common && m_number)
        m_values.load(*m_common, *m_number);
    const BOOL active = VObjectFormatPage::OnSetActive();
    updateCurrencyEnables();
    fillPositionList();
    return active;
}

void VCurrencyFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    if (!exchange->m_bSaveAndValidate) {
        // Setting an edit control's text sends EN_CHANGE. While m_loading is on, OnCmdMsg does not
        // treat that as typing; otherwise filling the box would run symbolChanged and write
        // half-loaded controls back into the formats.
        m_loading = true;
        // The tri-state is set before DDX_Check below sends the value, as a plain check box cannot
        // show the mixed state.
        setCheckTriState(UseSystemDefaultId, m_values.useSystemDefault == CurrencyFieldFormatValues::MixedCheck);
        setCheckTriState(EnableSymbolId, m_values.enableCheck == CurrencyFieldFormatValues::MixedCheck);
        setCheckTriState(OnePerPageId, m_values.onePerPage == CurrencyFieldFormatValues::MixedCheck);
        ::SetWindowTextW(GetDlgItem(SymbolId), m_values.symbol.GetString());
        m_loading = false;
    } else {
        m_values.symbol = CString(ControlText(GetDlgItem(SymbolId)));
    }
    int useDefault = m_values.useSystemDefault;
    int enable = m_values.enableCheck;
    int perPage = m_values.onePerPage;
    DDX_Check(exchange, UseSystemDefaultId, useDefault);
    DDX_Check(exchange, EnableSymbolId, enable);
    DDX_Check(exchange, OnePerPageId, perPage);
    // The radios by hand: with neither checked (a mixed selection) the loaded choice stays.
    if (!exchange->m_bSaveAndValidate) {
        SendDlgItemMessageW(m_hWnd, FixedId, BM_SETCHECK, m_values.radio == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
        SendDlgItemMessageW(m_hWnd, FloatingId, BM_SETCHECK, m_values.radio == 1 ? BST_CHECKED : BST_UNCHECKED, 0);
        return;
    }
    m_values.useSystemDefault = useDefault;
    m_values.enableCheck = enable;
    m_values.onePerPage = perPage;
    if (SendDlgItemMessageW(m_hWnd, FixedId, BM_GETCHECK, 0, 0) == BST_CHECKED)
        m_values.radio = 0;
    else if (SendDlgItemMessageW(m_hWnd, FloatingId, BM_GETCHECK, 0, 0) == BST_CHECKED)
        m_values.radio = 1;
}

void VCurrencyFieldFormatPage::readControls()
{
    UpdateData(TRUE);
    // CB_GETCURSEL gives -1 when nothing is selected, and positionIndex then becomes -1. It is
    // read here because DoDataExchange does not cover the position list.
    const auto index = static_cast<int32_t>(SendDlgItemMessageW(m_hWnd, PositionId, CB_GETCURSEL, 0, 0));
    m_values.positionIndex = index;
}

void VCurrencyFieldFormatPage::updateCurrencyEnables()
{
    if (!m_common || !m_number || !m_hWnd)
        return;
    // A true result means the controls have to be filled again from m_values. The exchange comes
    // before the group name case below, which ticks Floating straight in the control and would
    // otherwise be undone by it.
    if (m_values.updateEnables(*m_common, *m_number, m_valueType, isGroupNameField(),
                               GetDefaultFieldFormatSettings()))
        UpdateData(FALSE);
    if (isGroupNameField())
        SendDlgItemMessageW(m_hWnd, FloatingId, BM_SETCHECK, BST_CHECKED, 0);
    ::EnableWindow(GetDlgItem(FixedId), m_values.fixedEnabled);
    // Only a plain tick enables these controls: the mixed value 2 leaves them disabled, just as 0
    // does.
    for (int id : {FloatingId, PositionId, OnePerPageId, SymbolId})
        ::EnableWindow(GetDlgItem(id), m_values.enableCheck == 1);
    if (m_fieldManager) {
        for (int slot : currencyPageSymbolFormulaSlots)
            ::EnableWindow(GetDlgItem(CurrencyFieldFormatValues::Formulas[slot].buttonId), m_values.enableCheck == 1);
    }
}

void VCurrencyFieldFormatPage::fillPositionList()
{
    if (!m_hWnd)
        return;
    HWND list = GetDlgItem(PositionId);
    // Neither resetting the list nor selecting by message sends CBN_SELCHANGE, so refilling does
    // not run positionChosen.
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    const std::vector<CString> texts = m_values.positionTexts();
    for (const CString& text : texts)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    // An index past the new texts falls back to the first: 3 with two texts becomes 0. An index of
    // -1 passes the test, and CB_SETCURSEL then clears the selection.
    if (m_values.positionIndex >= static_cast<int32_t>(texts.size()))
        m_values.positionIndex = 0;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(m_values.positionIndex), 0);
}

void VCurrencyFieldFormatPage::writeCurrencyValues()
{
    if (!m_common || !m_number)
        return;
    // The controls win over m_values, since they are read again before the store. A handler that
    // changes m_values must therefore show the change in the controls first, or it is lost here.
    readControls();
    m_values.store(*m_common, *m_number);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void VCurrencyFieldFormatPage::drawFormulaButtons()
{
    if (!m_number || !m_hWnd)
        return;
    for (int slot = 0; slot < CurrencyFieldFormatValues::FormulaCount; ++slot) {
        const CurrencyFieldFormatValues::Formula& row = CurrencyFieldFormatValues::Formulas[slot];
        CSImageButton& button = m_formulaButtons[static_cast<size_t>(slot)];
        // The bitmap follows the formula now held under the row's attribute, so this has to run
        // again after a formula is edited.
        if (button.m_hWnd)
            (void)SetFormulaButtonBitmap(m_number->getConditionFormula(row.attributeId), button, false);
    }
    // The system default cannot be chosen here: the Number style page does that.
    ::EnableWindow(GetDlgItem(UseSystemDefaultId), FALSE);
}

void VCurrencyFieldFormatPage::symbolChanged()
{
    m_values.symbolTyped(CString(ControlText(GetDlgItem(SymbolId))));
    // The box is cleared in the control because writeCurrencyValues reads it back; left ticked, it
    // would set useSystemDefault to 1 again.
    SendDlgItemMessageW(m_hWnd, UseSystemDefaultId, BM_SETCHECK, BST_UNCHECKED, 0);
    fillPositionList();
    writeCurrencyValues();
}

void VCurrencyFieldFormatPage::enableClicked()
{
    // m_values still holds the state from before the click, so the controls are read before the
    // enables and the position list are worked out from it.
    readControls();
    updateCurrencyEnables();
    fillPositionList();
    m_values.enableClicked(m_values.enableCheck, m_valueType, *m_number);
    UpdateData(FALSE);
    writeCurrencyValues();
}

void VCurrencyFieldFormatPage::radioClicked(int32_t radio)
{
    // When radioChosen returns false, neither the controls nor the formats are touched.
    if (m_values.radioChosen(radio, *m_number)) {
        UpdateData(FALSE);
        writeCurrencyValues();
        fillPositionList();
    }
}

void VCurrencyFieldFormatPage::positionChosen()
{
    m_values.positionChosen(*m_number);
    SendDlgItemMessageW(m_hWnd, UseSystemDefaultId, BM_SETCHECK, BST_UNCHECKED, 0);
    writeCurrencyValues();
}

void VCurrencyFieldFormatPage::formulaClicked(int slot)
{
    (void)editButtonFormula(*m_number, CurrencyFieldFormatValues::Formulas[slot]);
    // The result of the edit is not needed: all buttons are redrawn from the formulas as they now
    // stand.
    drawFormulaButtons();
}

BOOL VCurrencyFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    // The handlers below dereference m_number without testing it, so they rely on this check.
    if (m_loading || !m_number)
        return VObjectFormatPage::OnCmdMsg(id, code);
    if (control == SymbolId && code == EN_CHANGE) {
        symbolChanged();
        return TRUE;
    }
    if (code == BN_CLICKED && control == EnableSymbolId) {
        enableClicked();
        return TRUE;
    }
    if (code == BN_CLICKED && (control == FixedId || control == FloatingId)) {
        radioClicked(control == FixedId ? 0 : 1);
        return TRUE;
    }
    if (code == BN_CLICKED && control == OnePerPageId) {
        // No handler of its own is needed, as the write reads the box itself.
        writeCurrencyValues();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && control == PositionId) {
        positionChosen();
        return TRUE;
    }
    for (int slot = 0; slot < CurrencyFieldFormatValues::FormulaCount; ++slot) {
        if (code == BN_CLICKED && control == CurrencyFieldFormatValues::Formulas[slot].buttonId) {
            formulaClicked(slot);
            return TRUE;
        }
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
