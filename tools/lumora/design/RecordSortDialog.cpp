/*
 * Lets the expert work on copies of the report's record sort fields and puts the edited list into
 * the report by one command. Because the copies are separate objects, Cancel leaves the report's
 * own fields as they were. After the command the lines are read back from the definition, so they
 * show what the report now holds.
 */
#include "tools/lumora/design/RecordSortDialog.h"

#include "commands/report/RDChangeSortFieldsCommand.h"
#include "designer/experts/SortDlg.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDSortField.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/design/GroupSheetTablesInstalled.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <new>
#include <string>

namespace {

// Owns the copies: every way out of the function frees them through this destructor.
struct RecordSortFieldsCopy : RDSortFieldList {
    ~RecordSortFieldsCopy() override { deleteAll(); }
};

} // namespace

int RunRecordSortDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition& definition = *document.getReportDefinition();
    RecordSortFieldsCopy fields;
    for (int32_t i = 0; i < definition.getNRecordSortFields(); ++i) {
        auto* copy = new (std::nothrow) RDSortField(*definition.getRecordSortField(i));
        // A copy that could not be added has no owner yet and is deleted here; deleting null does
        // nothing.
        if (!copy || !fields.add(copy)) {
            delete copy;
            ReportHostFailure("copying the sort fields", Status::MemoryFull, NothingSaved);
            return 1;
        }
    }
    // Kept in a named object so that it lives until the function returns, past the expert's run.
    const GroupSheetTablesInstalled tables;
    if (!RunRecordSortExpert(nullptr, definition, fields)) {
        outcome.result = IDCANCEL;
        return 0;
    }
    outcome.result = IDOK;
    auto* command = new (std::nothrow) RDChangeSortFieldsCommand(&document, fields, 0);
    if (const uint32_t status = command ? document.executeCommand(command) : Status::MemoryFull) {
        ReportHostFailure("sorting the records", status, NothingSaved);
        return 1;
    }
    for (int32_t i = 0; i < definition.getNRecordSortFields(); ++i) {
        const RDSortField* field = definition.getRecordSortField(i);
        // A positive direction prints D, zero or a negative one A; a sort field that has no field
        // prints "none", as in "sort: A none".
        outcome.chosen.push_back(std::string("sort: ") + (field->getDirection() > 0 ? "D " : "A ") +
            (field->getField() ? TerminalSafe(field->getField()->getFormulaName().ToUtf8()) : std::string("none")));
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}
