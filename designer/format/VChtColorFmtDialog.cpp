#include "designer/format/VChtColorFmtDialog.h"

#include "designer/format/ColourListItems.h"
#include "designer/format/HighlightingListText.h"
#include "fields/objects/HighlightingValue.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ListMessages.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "widgets/fonts/CSColourDialog.h"

#include <string>

IMPLEMENT_DYNAMIC(VChtColorFmtDialog, CSDialog)

namespace {

constexpr UINT chartCustomText = 17005;

} // namespace

VChtColorFmtDialog::VChtColorFmtDialog(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid, CWnd* parent)
    : CSDialog(TemplateId, parent), m_model(chart, valueGrid)
{
}

CString VChtColorFmtDialog::editText(int id) const
{
    return CString(ControlText(GetDlgItem(id)));
}

void VChtColorFmtDialog::tell(const CString& message)
{
    MessageBoxW(m_hWnd, message.GetString(), CString(ControlText(m_hWnd)).GetString(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL VChtColorFmtDialog::OnInitDialog()
{
    const BOOL focus = CSDialog::OnInitDialog();
    if (m_model.start()) {
        EndDialog(IDCANCEL);
        return focus;
    }
    m_colours.SubclassDlgItem(ColourList, this);
    m_colours.addStandardColours();
    m_colours.SetCurSel(0);
    HWND fields = GetDlgItem(FieldList);
    for (int32_t i = 0; i < m_model.getCount(); ++i)
        ::SendMessageW(fields, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(m_model.getText(i).GetString()));
    fillRows();
    showCondition();
    return focus;
}

void VChtColorFmtDialog::fillRows()
{
    HWND list = GetDlgItem(ConditionList);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getRowCount(); ++i) {
        const CString text = m_model.getRowText(i);
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    }
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(m_model.getSelected()), 0);
}

void VChtColorFmtDialog::showCondition()
{
    m_showing = true;
    HWND comparisons = GetDlgItem(ComparisonList);
    ::SendMessageW(comparisons, CB_RESETCONTENT, 0, 0);
    for (int32_t i = 0; i < m_model.getOperatorCount(); ++i) {
        CString name;
        name.LoadString(HighlightingOperatorNames[static_cast<size_t>(i)]);
        ::SendMessageW(comparisons, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    const ChartHighlightingItem* row = m_model.getSelectedRow();
    ::SendMessageW(GetDlgItem(FieldList), CB_SETCURSEL, static_cast<WPARAM>(m_model.getFieldIndex()), 0);
    ::SendMessageW(comparisons, CB_SETCURSEL, static_cast<WPARAM>(row ? row->operatorCode : 0), 0);
    if (row) {
        ::SetWindowTextW(GetDlgItem(FirstValueEdit),
            row->getFirstValue() ? row->getFirstValue()->getDisplayText().GetString() : u"");
        ::SetWindowTextW(GetDlgItem(SecondValueEdit),
            row->getSecondValue() ? row->getSecondValue()->getDisplayText().GetString() : u"");
        if (m_colours.selectColour(row->riserColour) < 0) {
            // A colour no entry carries goes into "Custom".
            CString custom;
            custom.LoadString(chartCustomText);
            for (int i = 0; i < m_colours.GetCount(); ++i) {
                ColourListEntry* entry = ListBoxColourItems.entryAt(m_colours.m_hWnd, i);
                if (entry && entry->name() == custom) {
                    entry->setColour(row->riserColour);
                    m_colours.SetCurSel(i);
                    m_colours.Invalidate();
                }
            }
        }
    }
    const bool range = row && (row->operatorCode == 6 || row->operatorCode == 7);
    ::ShowWindow(GetDlgItem(SecondValueEdit), range ? SW_SHOW : SW_HIDE);
    ::ShowWindow(GetDlgItem(AndLabel), range ? SW_SHOW : SW_HIDE);
    m_showing = false;
    enableControls();
}

void VChtColorFmtDialog::enableControls()
{
    const BOOL rows = m_model.isEditorEnabled() ? TRUE : FALSE;
    for (int id : {FieldList, ComparisonList, FirstValueEdit, SecondValueEdit, ColourList, RemoveButton})
        ::EnableWindow(GetDlgItem(id), rows);
    ::EnableWindow(GetDlgItem(NewButton), m_model.isNewEnabled() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(RaiseButton), m_model.canRaise() ? TRUE : FALSE);
    ::EnableWindow(GetDlgItem(LowerButton), m_model.canLower() ? TRUE : FALSE);
}

uint32_t VChtColorFmtDialog::chosenColour()
{
    ColourListEntry* entry = ListBoxColourItems.entryAt(m_colours.m_hWnd, m_colours.GetCurSel());
    if (!entry)
        entry = ListBoxColourItems.entryAt(m_colours.m_hWnd, 0);
    if (!entry)
        return 0;
    CString custom;
    custom.LoadString(chartCustomText);
    if (entry->name() == custom) {
        CSColourDialog colours(entry->colour(), 0, this);
        if (colours.DoModal() == IDOK) {
            entry->setColour(colours.GetColor());
            m_colours.Invalidate();
        }
    }
    return entry->colour();
}

void VChtColorFmtDialog::OnOK()
{
    // Every value field shown is checked before the chart takes anything.
    for (int id : {FirstValueEdit, SecondValueEdit}) {
        if (!m_model.isEditorEnabled() || !::IsWindowVisible(GetDlgItem(id)))
            continue;
        const CString text = VChtColorFmtDialogModel::filterTypedNumber(m_model.getValueType(), editText(id));
        const CString message = VChtColorFmtDialogModel::checkTypedNumber(m_model.getValueType(), text);
        if (!message.IsEmpty()) {
            tell(message);
            ::SetFocus(GetDlgItem(id));
            return;
        }
    }
    if (!m_model.commit())
        return;
    EndDialog(IDOK);
}

BOOL VChtColorFmtDialog::OnCmdMsg(UINT id, int code)
{
    CString message;
    if (code == BN_CLICKED && id == NewButton) {
        if (m_model.newCondition(editText(FirstValueEdit), chosenColour(), message)) {
            fillRows();
            showCondition();
        } else if (!message.IsEmpty()) {
            tell(message);
        }
        return TRUE;
    }
    if (code == BN_CLICKED && id == RemoveButton) {
        m_model.removeCondition();
        fillRows();
        showCondition();
        return TRUE;
    }
    if (code == BN_CLICKED && (id == RaiseButton || id == LowerButton)) {
        if (id == RaiseButton ? m_model.raise() : m_model.lower()) {
            fillRows();
            showCondition();
            if (!::IsWindowEnabled(GetDlgItem(static_cast<int>(id))))
                ::SetFocus(GetDlgItem(id == RaiseButton ? LowerButton : RaiseButton));
        }
        return TRUE;
    }
    if (m_showing)
        return CSDialog::OnCmdMsg(id, code);
    if (id == ConditionList && code == LBN_SELCHANGE) {
        m_model.selectRow(static_cast<int32_t>(::SendMessageW(GetDlgItem(ConditionList), LB_GETCURSEL, 0, 0)));
        showCondition();
        return TRUE;
    }
    if (id == ColourList && code == LBN_SELCHANGE) {
        m_model.setColour(chosenColour());
        fillRows();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == FieldList) {
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(FieldList), CB_GETCURSEL, 0, 0));
        if (!m_model.chooseField(index, editText(FirstValueEdit), message) && !message.IsEmpty())
            tell(message);
        fillRows();
        showCondition();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == ComparisonList) {
        m_model.setOperator(static_cast<int32_t>(::SendMessageW(GetDlgItem(ComparisonList), CB_GETCURSEL, 0, 0)));
        fillRows();
        showCondition();
        return TRUE;
    }
    if (code == EN_CHANGE && (id == FirstValueEdit || id == SecondValueEdit)) {
        const CString text = editText(static_cast<int>(id));
        if (!text.IsEmpty() && !m_model.typeValue(id == SecondValueEdit, text, message))
            tell(message);
        const int32_t selected = m_model.getSelected();
        HWND list = GetDlgItem(ConditionList);
        const CString row = m_model.getRowText(selected);
        ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(selected), 0);
        ::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(row.GetString()));
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
        return TRUE;
    }
    return CSDialog::OnCmdMsg(id, code);
}

bool RunChartColorFormatDialog(RDChartStyle& chart, const RDValueGridDefinitionBase* valueGrid, CWnd* parent)
{
    VChtColorFmtDialog dialog(chart, valueGrid, parent);
    return dialog.DoModal() == IDOK;
}
