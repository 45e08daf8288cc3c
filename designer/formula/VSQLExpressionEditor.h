#pragma once
// What the workshop's editor does with an SQL expression field: its title,
// the check of a text against the report's database (the field keeps its
// saved text whatever the check found) and the save, which asks before
// keeping a text the database refuses and changes the report through one
// undoable command whose failure is shown and keeps the editor modified.
#include "platform/gdi/GdiTypes.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSErrorInfoRef;
class RDFieldDefinitionInterface;
class RDReportDocument;
class RDSQLExpressionFieldDefinition;

// Shows over `window`, one box each, the message of every SQL expression
// record of the chain whose field is `key` (none matches nothing), then
// makes the chain the thread's current error again.
void showSQLExpressionErrors(const CSErrorInfoRef& chain, HWND window, const RDFieldDefinitionInterface* key);

class VSQLExpressionEditor {
public:
    // "SQL Expression Editor", "There is an error in this SQL expression. Do
    // you want to save it anyway?", "No errors found."
    static constexpr uint32_t TitleId = 17441;
    static constexpr uint32_t ErrorQuestion = 17444;
    static constexpr uint32_t NoErrorsMessage = 17052;

    // The document and the field must outlive the editor.
    VSQLExpressionEditor(RDReportDocument* document, RDSQLExpressionFieldDefinition& field);

    // The field given `text` and checked against the database; the check's
    // status (0: valid). The field keeps `text`.
    [[nodiscard]] uint32_t revertTo(const CString& text);
    // The check of `text`, the field's own text given back after it.
    [[nodiscard]] uint32_t check(const CString& text);
    // Saves `text`: true when saved or when there was nothing to save;
    // false when the user kept the refused text unsaved or the command failed.
    // Without `asCommand` (a workshop restricted to its target, whose caller
    // records the change) the field takes the text and no command runs.
    bool save(const CString& text, HWND owner, bool asCommand = true);
    static CString getTitle();

private:
    RDReportDocument* m_document;
    RDSQLExpressionFieldDefinition& m_field;
};
