#include "designer/formula/VFormulaEditorView.h"

#include "commands/formulas/RDChangeFormulaTextCommand.h"
#include "designer/formula/VSQLExpressionEditor.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/controls/ControlMessages.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowState.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <new>

namespace {

// The editor's title by the formula's use kind; none for the others.
uint32_t formulaEditorTitleId(uint32_t useKind)
{
    switch (useKind) {
    case 0:
        return 16836;
    case 1:
        return 16837;
    case 2:
        return 16838;
    case 3:
        return 17434;
    case 4:
        return 17435;
    case 6:
        return 16776;
    case 9:
        return 17564;
    case 12:
        return 17453;
    case 13:
        return 17454;
    default:
        return 0;
    }
}

int askFormulaEditorQuestion(HWND owner, uint32_t textId, UINT style)
{
    CString text;
    (void)text.LoadString(textId);
    CString caption;
    (void)caption.LoadString(26505);
    return MessageBoxW(owner, text.GetString(), caption.GetString(), style);
}

// Whether the text compiles as the field's formula. The field is given the
// text for the compile and its own text back at once, so that only the
// save's command changes it.
bool formulaTextCompiles(RDFieldDefinitionInterface& field, const CString& text, uint32_t syntax)
{
    const CString kept = field.getFormulaText();
    const uint32_t keptSyntax = field.getSyntax();
    field.setFormulaText(text, syntax);
    const uint32_t status = field.compile();
    field.setFormulaText(kept, keptSyntax);
    if (field.compile() || status)
        ClearCurrentError();
    return status == 0;
}

} // namespace

BOOL VFormulaEditorView::create(CWnd* frame, const RECT& rect, UINT id)
{
    if (!m_edit.create(WS_CHILD | WS_BORDER, rect, frame, id))
        return FALSE;
    m_edit.getWnd()->EnableWindow(FALSE);
    return TRUE;
}

void VFormulaEditorView::showEditorFor(RDFieldDefinitionInterface* field, bool readOnly)
{
    m_field = field;
    m_readOnly = readOnly;
    CWnd* window = m_edit.getWnd();
    if (!window || !window->m_hWnd)
        return;
    m_edit.setText(field ? field->getFormulaText().GetString() : u"");
    m_edit.setModified(FALSE);
    ::SendMessageW(window->m_hWnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    window->EnableWindow(field ? TRUE : FALSE);
    window->ShowWindow(field ? SW_SHOW : SW_HIDE);
}

bool VFormulaEditorView::isModified()
{
    CWnd* window = m_edit.getWnd();
    return m_field && window && window->m_hWnd && m_edit.isModified();
}

CString VFormulaEditorView::getText()
{
    CString text;
    m_edit.getText(text);
    return text;
}

CString VFormulaEditorView::getTitleText() const
{
    CString title;
    if (m_field && m_field->getFieldKind() == RDFieldDefinitionInterface::SQLExpressionKind)
        return VSQLExpressionEditor::getTitle();
    if (m_field) {
        if (const uint32_t id = formulaEditorTitleId(m_field->getUseKind()))
            (void)title.LoadString(id);
    }
    return title;
}

bool VFormulaEditorView::saveEditor()
{
    if (!m_field || m_readOnly || !isModified())
        return true;
    CWnd* window = m_edit.getWnd();
    const HWND owner = window ? ::GetParent(window->m_hWnd) : nullptr;
    const CString text = getText();
    if (auto* expression = dynamic_cast<RDSQLExpressionFieldDefinition*>(m_field->asFieldDefinition())) {
        if (!VSQLExpressionEditor(m_document, *expression).save(text, owner))
            return false;
        m_edit.setModified(FALSE);
        return true;
    }
    const uint32_t syntax = m_field->getSyntax();
    if (!formulaTextCompiles(*m_field, text, syntax)
        && askFormulaEditorQuestion(owner, ErrorQuestion, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return false;
    if (text != m_field->getFormulaText()) {
        auto* command = new (std::nothrow) RDChangeFormulaTextCommand(m_document, m_field, text, syntax);
        if (!command) {
            ShowError(14594, owner);
            return false;
        }
        if (const uint32_t status = m_document->executeCommand(command)) {
            ShowError(status, owner);
            return false;
        }
    }
    m_edit.setModified(FALSE);
    return true;
}

bool VFormulaEditorView::queryCloseEditor(bool discard)
{
    if (!m_field)
        return true;
    if (!discard && !m_readOnly && isModified()) {
        CWnd* window = m_edit.getWnd();
        const HWND owner = window ? ::GetParent(window->m_hWnd) : nullptr;
        const int answer = askFormulaEditorQuestion(owner, SaveQuestion, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL || (answer == IDYES && !saveEditor()))
            return false;
    }
    showEditorFor(nullptr, false);
    return true;
}

void VFormulaEditorView::focusEditor()
{
    if (CWnd* window = m_edit.getWnd(); m_field && window && window->m_hWnd)
        window->SetFocus();
}

bool VFormulaEditorView::routeCommand(UINT id)
{
    CWnd* window = m_edit.getWnd();
    return m_field && window && window->m_hWnd && m_edit.routeCommand(id, 0, nullptr, nullptr);
}
