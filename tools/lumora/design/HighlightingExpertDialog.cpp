/*
 * Runs the highlighting dialog for a field object through the document's designer host and applies
 * the edited list as one undoable command. The texts of the dialog's "Value of:" list are recorded
 * before it opens, so they are printed even on cancel. After OK each condition is described from
 * the edited list, which is then given to the command; if no command can be made, the list is
 * deleted here.
 */
#include "tools/lumora/design/HighlightingExpertDialog.h"

#include "commands/formats/RDChangeHighlightingCommand.h"
#include "designer/format/HighlightingDialogModel.h"
#include "designer/format/HighlightingListText.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <iomanip>
#include <new>
#include <sstream>
#include <string>

namespace {

std::string highlightingColourText(uint32_t colour)
{
    // The flag bits are tested before the colour bytes, and "default" wins if both flags are set.
    if (colour & HighlightingItem::DefaultColour)
        return "default";
    if (colour & HighlightingItem::NoColour)
        return "none";
    std::ostringstream text;
    // The lowest byte is written first, giving red, green, blue order: 0x00336699 prints as
    // "996633". The width holds for one number only and is set again for each byte, while the fill
    // and hex settings persist.
    text << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << (colour & 0xFF) << std::setw(2)
         << ((colour >> 8) & 0xFF) << std::setw(2) << ((colour >> 16) & 0xFF);
    return text.str();
}

} // namespace

int RunHighlightingExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    auto* object = dynamic_cast<RDFieldObject*>(context.object);
    if (!object) {
        ReportCommandError("the dialog highlighting needs --object naming a field object");
        return 1;
    }
    RDReportDocument& document = *context.document;
    {
        // What the dialog's "Value of:" list offers.
        HighlightingDialogModel subjects(*object, object->getHighlightingItemList());
        std::string texts;
        // A nonzero return from start() leaves the list empty. The model lives only in this block,
        // so it is gone before the dialog runs.
        if (!subjects.start(object->getReportDefinition())) {
            for (int32_t i = 0; i < subjects.getCount(); ++i)
                texts += (i ? ", " : "") + TerminalSafe(subjects.getText(i).ToUtf8());
        }
        outcome.chosen.push_back("value of: " + texts);
    }
    // The dialog is the one the document's host runs, as the designer's own commands reach it.
    RDDesignerHostInterface* host = document.getDesignerHost();
    HighlightingItemList* edited = nullptr;
    // A document without a designer host counts as cancelled. The host hands the new list back
    // through the last argument.
    outcome.result = host ? host->runHighlightingDialog(*object, object->getHighlightingItemList(), edited)
                          : static_cast<int>(IDCANCEL);
    if (outcome.result != IDOK)
        return 0;
    for (int32_t i = 0; edited && i < edited->getSize(); ++i) {
        const HighlightingItem& item = *edited->item(i);
        outcome.chosen.push_back("condition: " + TerminalSafe(HighlightingListText(item).ToUtf8()) + ", font colour " +
            highlightingColourText(item.fontColour) + ", background " + highlightingColourText(item.backgroundColour) +
            ", border " + std::to_string(item.borderKind) + ", style " + std::to_string(item.fontStyle));
    }
    // The list has to be described before this point, since it is passed to the command here and
    // not used again once the command exists.
    auto* command = edited ? new (std::nothrow) RDChangeHighlightingCommand(&document, object, edited) : nullptr;
    // A null list after OK and a failed allocation both end here. No command has taken the list,
    // so its items are deleted one by one and then the list itself; with a null list both steps do
    // nothing.
    if (!command) {
        for (int32_t i = 0; edited && i < edited->getSize(); ++i)
            delete edited->item(i);
        delete edited;
        ReportHostFailure("changing the highlighting", Status::MemoryFull, NothingSaved);
        return 1;
    }
    if (const uint32_t status = document.executeCommand(command)) {
        ReportHostFailure("changing the highlighting", status, NothingSaved);
        return 1;
    }
    CString undo;
    if (document.getUndoCommandName(undo))
        outcome.chosen.push_back("undo: " + TerminalSafe(undo.ToUtf8()));
    outcome.changed = true;
    return 0;
}
