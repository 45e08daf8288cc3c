/*
 * Connects the expression editor window to one SQL expression field. The base class supplies the
 * window and code editor, while checking and saving are left to m_model, which works on the same
 * field as m_field. make builds the window object, onCreateEditor fills the trees, and text picked
 * from them comes back through getItemInsertText.
 */
#include "designer/formula/VSQLExpressionEditorWindow.h"

#include "database/interface/DBDataInterface.h"
#include "designer/formula/SQLExpressionInsertText.h"
#include "designer/formula/VFieldItemSource.h"
#include "designer/formula/VFormulaEditorView.h"
#include "designer/formula/VGeneralEditorController.h"
#include "designer/formula/VOpItemSource.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "widgets/editor/VEditLangConfig.h"

#include <new>

IMPLEMENT_DYNAMIC(VSQLExpressionEditorWindow, VExpressionEditorBase)

namespace {

constexpr uint16_t sqlExpressionHelpId = 16405;
constexpr uint32_t sqlExpressionMemoryFull = 14594;

// The database fields of the report, without formulas, group names or
// parameters: an SQL expression is sent to the database.
constexpr int32_t sqlExpressionFieldKind = 0;

} // namespace

// The field is held by reference here and in the model, so it must outlive the window.
VSQLExpressionEditorWindow::VSQLExpressionEditorWindow(RDSQLExpressionFieldDefinition& field,
    RDReportDocument* document, RDFieldManager* fieldManager, CWnd* parent, VGeneralEditorController* ownerFrame)
    : VExpressionEditorBase(sqlExpressionHelpId, fieldManager, parent, SQLExpressionFieldKind, nullptr, ownerFrame),
      m_field(field), m_model(document, field)
{
}

// Returns null for a field that is no SQL expression, for a view without a document and when
// memory runs out, so the caller has to test the result.
std::unique_ptr<VExpressionEditorBase> VSQLExpressionEditorWindow::make(RDFieldDefinitionInterface* field,
    RDFieldManager* fieldManager, VFormulaEditorView* view, VGeneralEditorController* frame, bool readOnly)
{
    auto* expression = field ? dynamic_cast<RDSQLExpressionFieldDefinition*>(field->asFieldDefinition()) : nullptr;
    RDReportDocument* document = view ? view->getDocument() : nullptr;
    if (!expression || !document)
        return nullptr;
    auto editor = std::unique_ptr<VSQLExpressionEditorWindow>(
        new (std::nothrow) VSQLExpressionEditorWindow(*expression, document, fieldManager, view, frame));
    if (editor)
        editor->setReadOnlyAtCreation(readOnly);
    return editor;
}

int VSQLExpressionEditorWindow::onCreateEditor()
{
    // The trees are filled only after the base class has succeeded; -1 passes its failure on.
    if (VExpressionEditorBase::onCreateEditor() != 0)
        return -1;
    refreshTrees(true);
    return 0;
}

CString VSQLExpressionEditorWindow::getDefinitionText() const
{
    return m_field.getText();
}

void VSQLExpressionEditorWindow::applyLanguage()
{
    (void)m_codeEditor.setLanguage(VEditLanguageSQL, u"", nullptr);
}

void VSQLExpressionEditorWindow::checkText()
{
    // A failed check leaves its error chain as the current error, which is read at once, before
    // another call can replace it. The field keeps its saved text either way.
    if (m_model.check(getCodeEditorText())) {
        showSQLExpressionErrors(GetCurrentError(), m_hWnd, &m_field);
        return;
    }
    (void)showMessage(VSQLExpressionEditor::NoErrorsMessage, MB_OK | MB_ICONASTERISK, nullptr);
}

void VSQLExpressionEditorWindow::revertTo(const CString& text)
{
    // The text stays in the field even if the database refuses it, and the error is dropped
    // without a message.
    if (m_model.revertTo(text))
        ClearCurrentError();
}

bool VSQLExpressionEditorWindow::save(bool)
{
    if (!isModified())
        return true;
    const CString text = getCodeEditorText();
    const VGeneralEditorController* frame = getOwnerFrame();
    // A command is used only with an owner frame that is not in restricted mode. Without a frame
    // the flag is false and the field takes the text directly.
    if (!m_model.save(text, m_hWnd, frame && frame->getMode() != VGeneralEditorController::RestrictedMode))
        return false;
    // Reached only after a successful save, so a refused or failed one leaves the editor marked as
    // modified.
    m_editorText = text;
    markSaved();
    return true;
}

CString VSQLExpressionEditorWindow::getValueText(int32_t valueType, const void* value) const
{
    return GetSQLValueText(valueType, value);
}

// The quote is empty when the report has no database interface to ask.
CString VSQLExpressionEditorWindow::identifierQuote() const
{
    const RDReportDefinition* definition = m_field.getReportDefinition();
    auto* data = definition ? dynamic_cast<DBDataInterface*>(definition->getDataInterface()) : nullptr;
    CString quote;
    if (data)
        data->getQuotePrefix(quote);
    return quote;
}

uint32_t VSQLExpressionEditorWindow::createTrees()
{
    auto fields = std::unique_ptr<VFieldItemSource>(new (std::nothrow) VFieldItemSource(sqlExpressionFieldKind, 1, 0, 0));
    auto operators = std::unique_ptr<VOpItemSource>(new (std::nothrow) VOpItemSource(false, true));
    // Both sources are tested before either is handed over, so a shortage of memory installs
    // neither.
    if (!fields || !operators)
        return sqlExpressionMemoryFull;
    // Has to come before the move below, which leaves the local pointer empty.
    showReportTables(*fields, m_tables);
    operators->setKeepItems(true);
    setSource(FieldBarId, std::move(fields));
    setSource(OperatorBarId, std::move(operators));
    return 0;
}

bool VSQLExpressionEditorWindow::getItemInsertText(UINT barId, HTREEITEM item, CString& text, bool& hasCaretMark)
{
    if (barId == FieldBarId) {
        RDFieldDefinition* field = getItemField(barId, item);
        if (!field)
            return false;
        // The quote is asked for at each insertion rather than stored, so it follows the data
        // interface the report has at that moment.
        text = GetSQLFieldInsertText(*field, identifierQuote());
        hasCaretMark = false;
        return true;
    }
    if (!getItemExampleText(barId, item, text))
        return false;
    // Operator text can mark where the caret goes, while a field name is inserted as it stands.
    hasCaretMark = true;
    return true;
}
