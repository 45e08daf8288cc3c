/*
 * Keeps the list of output types, the boolean part of the sample's field format and its condition
 * formula in step. setSample finds the format and takes the index from it; a choice in the list is
 * written back at once and the sample redrawn. refreshPicture goes the other way and reloads the
 * controls through DoDataExchange. The page may hold a sample before it has a window, hence the
 * checks of m_hWnd, and m_boolean is null while there is no format.
 */
#include "designer/format/VBooleanFieldFormatPage.h"

#include "designer/format/FormulaButtonBitmap.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "platform/controls/ListMessages.h"
#include "platform/mfc/windows/CDataExchange.h"
#include "platform/user/Dialogs.h"
#include "platform/user/WindowState.h"

IMPLEMENT_DYNAMIC(VBooleanFieldFormatPage, VObjectFormatPage)

namespace {

// The set bit of the output type's condition formula.
constexpr uint32_t booleanOutputFormulaBit = 0x10000;

} // namespace

bool VBooleanFieldFormatPage::setSample(ReportObjectSample* sample, RDFieldManager* fieldManager)
{
    // When the base refuses the sample, the format pointer and the index stay those of the
    // previous one.
    if (!VObjectFormatPage::setSample(sample, fieldManager))
        return false;
    RDFieldFormat* format = sample ? sample->getFieldFormat() : nullptr;
    m_boolean = format ? &format->getBooleanFormat() : nullptr;
    m_outputIndex = m_boolean && m_boolean->carries(RDBooleanFieldFormat::OutputTypeBit) ? m_boolean->getOutputType()
                                                                                         : -1;
    return true;
}

void VBooleanFieldFormatPage::onBooleanTextChange(int index)
{
    // CB_GETCURSEL gives -1 when nothing is selected; an index past the last type, such as 5, is
    // treated the same way.
    m_outputIndex = index >= 0 && index < OutputTypeCount ? index : -1;
    if (m_boolean) {
        // The bit is cleared first and set again for a valid index. With -1 the format keeps its
        // old type, but the mask marks it as not set.
        uint32_t mask = m_boolean->getSetMask() & ~RDBooleanFieldFormat::OutputTypeBit;
        if (m_outputIndex >= 0) {
            m_boolean->setOutputType(m_outputIndex);
            mask |= RDBooleanFieldFormat::OutputTypeBit;
        }
        m_boolean->setSetMask(mask);
    }
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

void VBooleanFieldFormatPage::editBooleanFormula()
{
    if (!m_boolean)
        return;
    // A changed pointer is the sign that there is something to store. A change to null counts too:
    // the bit is then set, as having no formula is also a known state.
    RDFormulaFieldDefinition* const before = m_boolean->getOutputTypeFormula();
    RDFormulaFieldDefinition* formula = before;
    (void)editConditionFormula(formula, FormulaKind, FormulaOption);
    if (formula != before) {
        m_boolean->setOutputTypeFormula(formula);
        m_boolean->setSetMask(m_boolean->getSetMask() | booleanOutputFormulaBit);
    }
    refreshPicture();
}

void VBooleanFieldFormatPage::refreshPicture()
{
    // The last argument is true when the formula's bit is clear, that is, when no single formula
    // is known for the selection.
    if (m_boolean && m_formulaButton.m_hWnd)
        (void)SetFormulaButtonBitmap(m_boolean->getOutputTypeFormula(), m_formulaButton,
            !m_boolean->carries(booleanOutputFormulaBit));
    if (m_hWnd)
        UpdateData(FALSE);
    if (m_sampleBox.m_hWnd)
        m_sampleBox.redraw();
}

// Called at creation and at each activation, so a field manager that arrives or goes in between is
// followed when the page is next shown.
void VBooleanFieldFormatPage::showFormulaButton()
{
    ::ShowWindow(GetDlgItem(FormulaButtonId), m_fieldManager ? SW_SHOW : SW_HIDE);
}

BOOL VBooleanFieldFormatPage::OnInitDialog()
{
    const BOOL focus = VObjectFormatPage::OnInitDialog();
    m_formulaButton.subclassDlgItem(static_cast<UINT>(FormulaButtonId), this);
    showFormulaButton();
    if (m_sampleBox.SubclassDlgItem(SampleId, this))
        m_sampleBox.setSample(m_sample);
    refreshPicture();
    return focus;
}

BOOL VBooleanFieldFormatPage::OnSetActive()
{
    const BOOL active = VObjectFormatPage::OnSetActive();
    showFormulaButton();
    return active;
}

void VBooleanFieldFormatPage::DoDataExchange(CDataExchange* exchange)
{
    VObjectFormatPage::DoDataExchange(exchange);
    // Each load refills the list, so it is emptied first or the texts would pile up. This must
    // come before DDX_CBIndex, since the reset drops the selection.
    if (!exchange->m_bSaveAndValidate) {
        HWND list = GetDlgItem(BooleanTextId);
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        for (int i = 0; i < OutputTypeCount; ++i) {
            CString text;
            // The texts have consecutive ids in the order of the types, so index 4 loads 21257.
            // List index and output type are the same number, and the list must keep this order.
            text.LoadString(FirstOutputText + static_cast<UINT>(i));
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
        }
    }
    int index = m_outputIndex;
    DDX_CBIndex(exchange, BooleanTextId, index);
    if (exchange->m_bSaveAndValidate)
        m_outputIndex = index;
}

BOOL VBooleanFieldFormatPage::OnCmdMsg(UINT id, int code)
{
    const int control = static_cast<int>(id);
    if (control == BooleanTextId && code == CBN_SELCHANGE) {
        // Selecting an entry from code sends no CBN_SELCHANGE, so the reload in refreshPicture
        // does not come back here.
        onBooleanTextChange(static_cast<int>(SendDlgItemMessageW(m_hWnd, BooleanTextId, CB_GETCURSEL, 0, 0)));
        return TRUE;
    }
    if (control == FormulaButtonId && code == BN_CLICKED) {
        editBooleanFormula();
        return TRUE;
    }
    return VObjectFormatPage::OnCmdMsg(id, code);
}
