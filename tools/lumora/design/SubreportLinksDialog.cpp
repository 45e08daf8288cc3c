/*
 * Changes the links of one subreport through the Subreport Links dialog and describes the links
 * and selection formulas of all the report's subreports. The dialog does not run the change itself
 * but hands back a command, which the run executes on the document. DescribeSubreportLinks reads
 * the definition as it stands, so it is called after the command; the insert-subreport run calls
 * it in the same way.
 */
#include "tools/lumora/design/SubreportLinksDialog.h"

#include "designer/experts/VSubreportLinkDialog.h"
#include "foundation/commands/CSCommand.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>

namespace {

std::string subreportLinkText(const CString& text)
{
    return TerminalSafe(text.ToUtf8());
}

// A link may lack one of its fields; "none" keeps the line's shape in that case.
std::string subreportLinkForm(const RDFieldDefinitionInterface* field)
{
    return field ? subreportLinkText(field->getFormulaForm()) : std::string("none");
}

} // namespace

void DescribeSubreportLinks(const RDReportDefinition& definition, std::vector<std::string>& lines)
{
    const RDSubreportObjectList& objects = definition.getSubreportObjects();
    for (int32_t i = 0; i < objects.getSize(); ++i) {
        // The cast is unchecked and relies on this list holding nothing but subreport objects.
        const auto* object = static_cast<const RDSubreportObject*>(objects.getAt(i));
        const std::string name = subreportLinkText(object->getSubreportName());
        // A subreport without a link object gets no link lines, but its two selection lines still
        // follow.
        if (const RDSubreportPromptingVarLinkObject* links = object->getLinkObject()) {
            for (int32_t l = 0; l < links->getLinks().getSize(); ++l) {
                const RDPromptingVarLinkItem* link = links->getLinks().item(l);
                // For a subreport Items this could read "link: Items {?Pm-orders.id} <-
                // {orders.id} selecting {items.order_id}": the parameter, the main report's field
                // that feeds it, and the subreport's field it selects on.
                lines.push_back("link: " + name + " " + subreportLinkForm(link->getParameterField()) + " <- "
                    + subreportLinkForm(link->getMainField()) + " selecting "
                    + subreportLinkForm(link->getSubreportField()));
            }
        }
        const RDReportDefinition* subreport = object->getSubreportDefinition();
        for (const uint32_t useKind : {RDFieldDefinitionInterface::RecordSelection,
                 RDFieldDefinitionInterface::GroupSelection}) {
            // A missing subreport definition or formula still gives a line, ending after
            // "selection: ", so there are two lines for each subreport in a fixed order.
            const RDFieldDefinitionInterface* formula = subreport ? subreport->getSelectionFormula(useKind) : nullptr;
            lines.push_back(name + (useKind == RDFieldDefinitionInterface::RecordSelection ? " record selection: "
                                                                                               : " group selection: ")
                + (formula ? subreportLinkText(formula->getFormulaText()) : std::string()));
        }
    }
}

int RunSubreportLinksDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    RDReportDocument& document = *context.document;
    RDReportDefinition* definition = document.getReportDefinition();
    if (!definition || !context.object || !context.object->isSubreportObject()) {
        ReportCommandError("subreport-links needs --object naming a subreport");
        return 1;
    }
    CSCommand* made = nullptr;
    outcome.result = RunSubreportLinkDialog(nullptr, *definition, context.object, made);
    // Owned from here on, so a command that came back with a result other than IDOK is freed on
    // return. OK without a command means there is nothing to run: the result is 0, with no lines
    // and no change.
    std::unique_ptr<CSCommand> command(made);
    if (outcome.result != IDOK || !command)
        return 0;
    // release() gives the command away before the status is known, so this function does not free
    // it after a failure.
    if (const uint32_t status = document.executeCommand(command.release())) {
        ReportHostFailure("changing the subreport links", status, NothingSaved);
        return 1;
    }
    DescribeSubreportLinks(*definition, outcome.chosen);
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + subreportLinkText(undo));
    outcome.changed = true;
    return 0;
}
