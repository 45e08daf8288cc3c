/*
 * Moves an OLAP grid, and the others on its cube, to a location chosen in the dialog. The dialog
 * edits a model of the grid; after OK the model yields a cube description, which an update command
 * applies to the document. While this runs, file dialogs are answered by a sink that accepts the
 * proposed file. The outcome is marked as changed only if the whole update succeeded.
 */
#include "tools/lumora/design/OlapLocationDialog.h"

#include "analysis/olap/definition/RDOlapGridDefinition.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "commands/analysis/RDUpdateAllOLAPGridLocations.h"
#include "designer/experts/VOlapGridSetLocationDialog.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/user/FileDialogs.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace {

// A file dialog on which Enter is pressed at once: the proposed file when it
// exists, else Cancel.
class ProposedFileSink : public IHostFileDialogSink {
public:
    // Puts itself in place of the current sink and remembers that one. The destructor puts it back
    // on whichever return is taken, so nested sinks must end in reverse order.
    ProposedFileSink() : m_previous(SetHostFileDialogSink(this)) {}
    ~ProposedFileSink() override { SetHostFileDialogSink(m_previous); }
    ProposedFileSink(const ProposedFileSink&) = delete;
    ProposedFileSink& operator=(const ProposedFileSink&) = delete;

    bool showFileDialog(const FileDialogRequest& request, std::u16string& chosen) override
    {
        std::error_code failed;
        // Returning false acts as Cancel. The form of is_regular_file that takes an error code is
        // used, so a bad path gives false instead of an exception.
        if (request.fileName.empty()
            || !std::filesystem::is_regular_file(CString(request.fileName.c_str()).ToUtf8(), failed))
            return false;
        chosen = request.fileName;
        return true;
    }

private:
    IHostFileDialogSink* m_previous;
};

std::string olapLocationLine(const char* what, const CString& text)
{
    return std::string(what) + ": " + TerminalSafe(text.ToUtf8());
}

CString cubeText(const RDOlapCubeInfo* cube, size_t index)
{
    // A missing cube or text gives an empty string. The length comes from the BSTR itself and not
    // from a search for a closing null.
    const BSTR text = cube ? cube->getText(index) : nullptr;
    return text ? CString(text, static_cast<int>(SysStringLen(text))) : CString();
}

} // namespace

int RunOlapLocationDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    // The cast gives null both for no object and for an object of another kind, so one message
    // serves both.
    auto* grid = dynamic_cast<RDOlapGridObject*>(context.object);
    if (!grid) {
        ReportCommandError("the dialog olap-location needs --object naming an OLAP grid");
        return 1;
    }
    // The grids are bound to their views on their cubes before they move.
    InstallOlapReportGridRefresh();
    // Must be in place before DoModal, since the file dialog opens from within it.
    ProposedFileSink files;
    VOlapGridSetLocationModel model(*grid);
    VOlapGridSetLocationDialog dialog(model, nullptr);
    outcome.result = dialog.DoModal();
    if (outcome.result != IDOK)
        return 0;
    outcome.chosen.push_back(olapLocationLine("server type", model.getServerType()));
    outcome.chosen.push_back(olapLocationLine("server", model.getServer()));
    outcome.chosen.push_back(olapLocationLine("cube", model.getCube()));
    outcome.chosen.push_back(olapLocationLine("driver", model.getDriverLibrary()));
    RDOlapCubeInfo* chosen = nullptr;
    if (const uint32_t status = model.createCubeInfo(chosen)) {
        ReportFailureText("the cube location", status);
        return 1;
    }
    // A status of 0 with no cube info is not an error: there is no location to apply, and the
    // report stays as it was.
    if (!chosen) {
        outcome.chosen.push_back("cube info: none");
        return 0;
    }
    const RDOlapGridDefinition* definition = grid->getOlapGridDefinition();
    const RDOlapCubeInfo* old = definition ? definition->getCubeInfo() : nullptr;
    // This compares pointers and not contents: the location counts as unchanged only when the
    // model hands back the grid's own cube info.
    if (old == chosen) {
        outcome.chosen.push_back("cube info: unchanged");
        return 0;
    }
    // The old server and database names tell the update which location is being replaced. They are
    // empty if the grid had no cube info.
    RDUpdateAllOLAPGridLocations update(context.document, cubeText(old, RDOlapCubeInfo::ServerName),
        cubeText(old, RDOlapCubeInfo::DatabaseName), chosen);
    uint32_t status = update.setup();
    if (status == 0)
        status = update.perform();
    // A grid's own failure is asked for separately, since a status of 0 from perform doesn't rule
    // one out. The first status that isn't 0 skips the later steps and is the one reported.
    if (status == 0)
        status = update.getFirstGridFailure();
    if (status != 0) {
        ReportFailureText("the grid's new location", status);
        return 1;
    }
    outcome.chosen.push_back("cube info: moved");
    // Set last, so a failed update returns without marking the report as changed.
    outcome.changed = true;
    return 0;
}
