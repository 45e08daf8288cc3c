/*
 * Checks and saves the text of an SQL expression field. A check works on the field itself:
 * revertTo sets the text and resolves it, so check must put the saved text back afterwards. The
 * thread's current error carries the details of a failure from one step to the next, which is why
 * it is kept, restored or cleared so deliberately.
 */
#include "designer/formula/VSQLExpressionEditor.h"

#include "commands/formulas/RDChangeFieldTextCommands.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/formulas/SQLExpressionErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/MessageBox.h"
#include "report/document/RDReportDocument.h"

#include <new>

void showSQLExpressionErrors(const CSErrorInfoRef& chain, HWND window, const RDFieldDefinitionInterface* key)
{
    // Follows the cause links from the newest record; a null key ends the loop before the first
    // one.
    for (CSErrorInfo* record = chain.get(); record && key; record = record->getCause()) {
        const SQLExpressionErrorInfo* info = AsSQLExpressionErrorInfo(record);
        if (!info || info->getKey() != key)
            continue;
        if (info->getCode() == 14594) {
            (void)ShowError(14594, window);
            continue;
        }
        const CString message = info->getMessage();
        (void)MessageBoxW(window, message.GetString(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    (void)SetCurrentError(chain);
}

VSQLExpressionEditor::VSQLExpressionEditor(RDReportDocument* document, RDSQLExpressionFieldDefinition& field)
    : m_document(document), m_field(field)
{
}

CString VSQLExpressionEditor::getTitle()
{
    CString title;
    (void)title.LoadString(TitleId);
    return title;
}

uint32_t VSQLExpressionEditor::revertTo(const CString& text)
{
    (void)m_field.setText(text);
    return m_field.resolveAgainstDatabase();
}

uint32_t VSQLExpressionEditor::check(const CString& text)
{
    const CString saved = m_field.getText();
    const uint32_t status = revertTo(text);
    // The field is left as saved; its own text checked again, quietly.
    const CSErrorInfoRef failure = GetCurrentError();
    // This second pass can set an error of its own. It is dropped, and the kept failure is
    // restored below, so the caller sees the error of the tested text.
    if (revertTo(saved))
        ClearCurrentError();
    if (status)
        (void)SetCurrentError(failure);
    return status;
}

bool VSQLExpressionEditor::save(const CString& text, HWND owner, bool asCommand)
{
    const CString saved = m_field.getText();
    if (text == saved)
        return true;
    if (const uint32_t status = check(text)) {
        CString question;
        (void)question.LoadString(ErrorQuestion);
        // No is the default button, so pressing Enter does not save a refused text. The field
        // needs no repair on No, as check has already restored it.
        if (MessageBoxW(owner, question.GetString(), nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
            (void)ShowError(status, owner);
            return false;
        }
        ClearCurrentError();
    }
    if (!asCommand) {
        // The user has accepted any error by now, so it is cleared and the save counts as done.
        if (revertTo(text))
            ClearCurrentError();
        return true;
    }
    auto* command = new (std::nothrow) RDChangeSQLExpressionTextCommand(m_document, &m_field, text);
    if (!command) {
        (void)ShowError(14594, owner);
        return false;
    }
    // A refused change is shown and leaves the editor's text unsaved.
    if (const uint32_t status = m_document->executeCommand(command)) {
        (void)ShowError(status, owner);
        return false;
    }
    return true;
}
