/*
 * Renames a formula in a report opened read-only and saves the result under another name.
 * RenameReportFormula first makes sure that the old name exists, then runs the rename as a
 * document command, and saves only when that succeeded, so a refused rename writes nothing.
 * refuseRename turns the pending error, or failing that the bare status, into the message and exit
 * code.
 */
#include "tools/lumora/formulas/FormulaRenameCommand.h"

#include "commands/formulas/RDChangeFieldNameCommands.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"
#include "platform/nls/CaseFolding.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/OutputFiles.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <memory>
#include <new>

namespace {

// "lumora: formula rename: <message> (<status>)": the current error's
// message (the refused name inserted), or the status's own text.
int refuseRename(uint32_t status)
{
    const CSErrorInfoRef chain = GetCurrentError();
    CString text;
    // The code printed belongs to the text printed: both come from the error chain, or both from
    // `status` when the chain is absent or has no text.
    uint32_t code = chain.get() ? GetErrorMessage(chain, text) : 0;
    if (text.IsEmpty()) {
        code = status;
        text = FormatErrorMessage(status, CString());
    }
    const std::string message = TerminalSafeMessage(text.ToUtf8());
    ReportCommandError("%s (%u)", message.empty() ? "failed" : message.c_str(),
        static_cast<unsigned>(code ? code : status));
    return 1;
}

} // namespace

int RenameReportFormula(const std::string& reportFile, const std::string& oldName, const std::string& newName,
    const std::string& outputFile)
{
    ReportHost host;
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t status
        = document->openDocument(CString::FromUtf8(reportFile), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(reportFile, status);
        return 1;
    }
    // Comes before any edit, so a refused output ends the command with the document unchanged.
    if (!CheckOutputIsNoDatabaseOf(*document))
        return 1;
    // Said in the host's words: the command's own refusal names no formula.
    const RDFieldManagerInterface* fields = document->getReportDefinition()->getFieldManager();
    const CString oldFormula = CString::FromUtf8(oldName);
    bool known = false;
    // Without a field manager the loop does not run and the name counts as unknown. The count and
    // the lookup take the same flag, so that the indexes match.
    for (int32_t i = 0; fields && i < fields->getNFormulaFields(true); ++i) {
        const RDFieldDefinitionInterface* formula = fields->getFormulaField(i, true);
        // Case is ignored, so "amount" finds "Amount"; once known is true no further names are
        // compared.
        known = known || (formula && NamesEqualIgnoringCase(formula->getName().view(), oldFormula.view()));
    }
    if (!known) {
        ReportFailureText("the report has no formula " + TerminalSafe(oldName), Status::NotSupported);
        return 1;
    }
    // With the nothrow form a failed allocation gives null and ends in refuseRename like other
    // failures. The command goes to executeCommand as a raw pointer and is not deleted or used
    // here afterwards.
    auto* command = new (std::nothrow)
        RDChangeFormulaNameCommand(document.get(), CString::FromUtf8(oldName), CString::FromUtf8(newName));
    if (!command)
        return refuseRename(ReportError(Status::MemoryFull));
    if (const uint32_t status = document->executeCommand(command))
        return refuseRename(status);
    if (!document->OnSaveDocument(CString::FromUtf8(outputFile))) {
        ReportWriteFailure(outputFile, document->getLastOpenOrSaveStatus());
        return 1;
    }
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, outputFile);
    std::fputc('\n', stdout);
    // The report is already saved at this point; a failed flush still gives exit code 1, because
    // the confirmation was lost.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
