/*
 * Changes one OLAP grid of a saved report by rebuilding it, pivoting it or moving it to another
 * cube, then saves the report. The commands differ only in the GridChange they pass to
 * runGridChange, which opens the document, brings an older report in line, finds the grid, builds
 * the cube information for a move and calls changeGrid. Saving is the last step that touches the
 * report, and a failure before it returns without saving. Only a move that lost nothing but slicer
 * conditions goes on to save despite its status.
 */
#include "tools/lumora/analysis/OlapGridCommands.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olapview/OlapGridViewBinding.h"
#include "analysis/olapview/OlapReportGridRefresh.h"
#include "commands/analysis/RDChangeOlapGridObjectCommand.h"
#include "commands/analysis/RDUpdateAllOLAPGridLocations.h"
#include "database/olap/OlapStatus.h"
#include "engines/olap/OlapCubeDescription.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/listings/OlapGridListing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Shared by the option lists of the commands and by runGridChange, which looks the option up by
// this name. The CommandOutput entries in the table spell the name out again, so a change here has
// to be made there as well.
const CommandOption OutputOption{"--output", "FILE"};

// Selects the branch in changeGrid. Only move takes a cube operand and needs cube information; the
// other two work on the cube the grid already has.
enum class GridChange { rebuild, pivot, move };

const CommandOption DatabaseOption{"--database", "DB"};

// The error_code overload reports failure without throwing, and the name is then used as given.
// Normalizing works on the text alone: /data/cubes/../database/sample.sqlite becomes
// /data/database/sample.sqlite.
std::string absoluteOf(const std::string& file)
{
    std::error_code failed;
    const std::filesystem::path absolute = std::filesystem::absolute(file, failed);
    return failed ? file : absolute.lexically_normal().string();
}

// The cube information of the cube described in `file` over the SQLite
// database `database`, listed by the report; false (reported) when the file
// does not describe a cube.
bool cubeOfFile(RDReportDefinition& definition, const std::string& file, const std::string& database,
    RDOlapCubeInfo*& cube)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        ReportCommandError("cannot read %s", TerminalSafe(file).c_str());
        return false;
    }
    std::stringstream text;
    text << stream.rdbuf();
    olap::CubeDescription description;
    std::string error;
    // The description is parsed before the report's cube manager is asked for anything, so a file
    // that describes no cube adds nothing to the report.
    if (olap::ReadCubeDescription(text.str(), description, error) != olap::DescriptionOk) {
        ReportCommandError("%s: %s", TerminalSafe(file).c_str(), TerminalSafe(error).c_str());
        return false;
    }
    // The stand-in's server is the cube description itself; its connection
    // names the description, the database and the cube.
    const CString server = CString::FromUtf8(absoluteOf(file));
    const CString name = CString::FromUtf8(description.name);
    // For a cube Sales this gives
    // DATASOURCE=/data/cubes/sales.xml;DATABASE=/data/database/sample.sqlite;CUBE=Sales. Both
    // paths are made absolute because the string is stored with the cube information and must not
    // depend on the current directory.
    const CString connection = CString(u"DATASOURCE=") + server + CString(u";DATABASE=")
        + CString::FromUtf8(absoluteOf(database)) + CString(u";CUBE=") + name;
    RDOLAPCubeManager* cubes = definition.getOlapCubeManager();
    if (!cubes || !cubes->findOrCreate(nullptr, nullptr,
                      {u"LMOLAP", nullptr, nullptr, server.GetString(), name.GetString(), nullptr, nullptr}, cube)) {
        ReportHostFailure(file, Status::MemoryFull);
        return false;
    }
    // Runs for whatever entry findOrCreate handed back, so the connection always names the
    // description and database given to this command.
    if (const uint32_t status = cube->setPlainConnectionString(connection)) {
        ReportHostFailure(file, status);
        return false;
    }
    return true;
}

// Keeps the boxes a command shows to itself: the command's own failure is
// reported as every command's is.
class OlapGridQuietSink : public IHostMessageSink {
public:
    // Installing a sink returns the one before it, which the destructor puts back. Lifetimes must
    // therefore nest, which a local variable ensures.
    OlapGridQuietSink() : m_previous(SetHostMessageSink(this)) {}
    ~OlapGridQuietSink() override { SetHostMessageSink(m_previous); }
    // A copy would restore the previous sink a second time when it is destroyed, possibly while
    // this one should still be in force.
    OlapGridQuietSink(const OlapGridQuietSink&) = delete;
    OlapGridQuietSink& operator=(const OlapGridQuietSink&) = delete;
    // Answers each request at once with its default button, so no box waits for a user while the
    // sink is installed.
    int showMessageBox(const MessageBoxRequest& request) override { return DefaultButtonOf(request.style); }

private:
    IHostMessageSink* m_previous;
};

// The grid moved by the location update, as the set-location dialog runs
// it: every grid on the grid's location moves; the first grid's failure to
// move is the result.
uint32_t moveGrid(RDReportDocument& document, RDOlapGridObject& grid, RDOlapCubeInfo* cube)
{
    // The server and database names of the present cube are the key by which the update finds the
    // grids to move. A grid without cube information has no such key.
    const RDOlapCubeInfo* old = grid.getOlapGridDefinition()->getCubeInfo();
    if (!old)
        return Status::NotSupported;
    RDUpdateAllOLAPGridLocations update(&document, CString(old->getText(RDOlapCubeInfo::ServerName)),
        CString(old->getText(RDOlapCubeInfo::DatabaseName)), cube);
    // Declared after update and before setup, so boxes from both setup and perform are silenced,
    // and the earlier sink returns on every way out of the function.
    OlapGridQuietSink quiet;
    // Run here, not through the history, for its first grid's failure.
    uint32_t status = update.setup();
    if (status == Status::Ok)
        status = update.perform();
    // A failure of the update as a whole comes first. If setup and perform both succeed, the first
    // grid's own failure is still returned, so runGridChange does not take an unmoved grid for a
    // success.
    return status ? status : update.getFirstGridFailure();
}

// cube is used by move alone and is null for the other changes. Each case returns, so the last
// line is reached only by a value outside the enumeration.
uint32_t changeGrid(RDReportDocument& document, RDOlapGridObject& grid, GridChange change, RDOlapCubeInfo* cube)
{
    // rebuildFromServer requires this argument; its value is not passed on, and the caller learns
    // the outcome from the status alone.
    uint32_t losses = 0;
    switch (change) {
    case GridChange::rebuild:
        return grid.rebuildFromServer(losses);
    case GridChange::pivot: {
        // As the grid's toolbar pivots it: through the document's history.
        RDChangeOlapGridObjectCommand* command = nullptr;
        // makePivot only prepares the command. The grid is changed by executeCommand, whose status
        // becomes the result.
        if (uint32_t status = RDChangeOlapGridObjectCommand::makePivot(&document, grid, command))
            return status;
        return document.executeCommand(command);
    }
    case GridChange::move:
        return moveGrid(document, grid, cube);
    }
    return Status::NotSupported;
}

int runGridChange(const CommandArguments& arguments, GridChange change)
{
    const std::string& file = arguments.operand(0);
    const bool moving = change == GridChange::move;
    // The grid's name comes after the cube for a move: in REPORT CUBE NAME it is operand 2, in
    // REPORT NAME operand 1. A missing name becomes an empty string.
    const size_t nameAt = moving ? 2 : 1;
    const std::string wanted = arguments.operands().size() > nameAt ? arguments.operand(nameAt) : std::string();
    const std::string output = arguments.value(OutputOption.name);
    // An absent option and an option with an empty value both read as an empty string, and empty
    // means saving over REPORT further down. Asking has() tells them apart, so an empty file name
    // cannot turn into overwriting the input.
    if (arguments.has(OutputOption.name) && output.empty())
        return ReportUsageError("--output needs a file name");

    // Declared before the document so that it is destroyed after it, since locals go in reverse
    // order.
    ReportHost host;
    // The grid is bound to its view on its cube before it changes (the
    // commands that only read a report leave its grids as they were saved).
    InstallOlapReportGridRefresh();
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    // Written elsewhere, the report is only read.
    const uint32_t mode = output.empty() ? CSDoc::OpenReadWrite : CSDoc::OpenReadOnlyDenyWrite;
    if (const uint32_t status = document->openDocument(CString::FromUtf8(file), mode, FALSE)) {
        ReportOpenFailure(file, status);
        return 1;
    }
    // A document without a definition takes the NotSupported way out just below, so the code after
    // that check may use definition freely.
    RDReportDefinition* definition = document->getReportDefinition();
    // An older report of the OLAP wizard has its grids brought in line with
    // their cubes once before any of them is changed.
    if (const uint32_t status = definition ? definition->verifyOldOlapReport() : Status::NotSupported) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    RDOlapGridObject* grid = FindOlapGrid(definition, wanted);
    if (!grid) {
        // The three parts make either "a.rpt has no OLAP grid" or "a.rpt has no OLAP grid named
        // Sales".
        ReportCommandError("%s has no OLAP grid%s%s", TerminalSafe(file).c_str(), wanted.empty() ? "" : " named ",
            TerminalSafe(wanted).c_str());
        return 1;
    }
    RDOlapCubeInfo* cube = nullptr;
    if (moving) {
        const std::string& cubeFile = arguments.operand(1);
        std::string database = arguments.value(DatabaseOption.name);
        if (database.empty()) {
            // The installed layout: samples/cubes beside samples/database.
            database = (std::filesystem::path(cubeFile).parent_path() / ".." / "database" / "sample.sqlite").string();
        }
        // cubeOfFile has already reported the reason, so nothing is added here.
        if (!cubeOfFile(*definition, cubeFile, database, cube))
            return 1;
    }
    const uint32_t status = changeGrid(*document, *grid, change, cube);
    // Compares the grid's cube information with the one just made, because the status alone does
    // not tell whether the grid moved. The test of moving comes first, so the null cube of a
    // rebuild or pivot is never compared.
    const bool moved = moving && grid->getOlapGridDefinition()->getCubeInfo() == cube;
    // DimensionNotFound has two outcomes. With the grid on the new cube it is only a notice and
    // the report is saved; with the grid still on its old cube it falls to the branch below, which
    // returns 1 without saving.
    if (status == OlapStatus::DimensionNotFound && moved) {
        // The rows and columns found their dimensions; only slicer
        // conditions were dropped.
        std::printf("slicer conditions dropped: their dimensions are not on the cube\n");
    } else if (status) {
        ReportHostFailure(file, status, NothingSaved);
        return 1;
    }
    // Read after the change, so the counts describe the new layout: a grid with 2 row and 1 column
    // groupings prints 1 rows, 2 columns after a pivot.
    const RDOlapGridDefinition* model = grid->getOlapGridDefinition();
    std::printf("%s: %d rows, %d columns\n", TerminalSafe(CString(grid->getName()).ToUtf8()).c_str(),
        model ? model->getRowGroupingCount() : 0, model ? model->getColumnGroupingCount() : 0);
    const std::string target = output.empty() ? file : output;
    if (!document->OnSaveDocument(CString::FromUtf8(target))) {
        ReportWriteFailure(target, document->getLastOpenOrSaveStatus(), NothingSaved);
        return 1;
    }
    // Written without allocating: the report is saved already.
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, target);
    std::fputc('\n', stdout);
    // Buffered output can fail as late as this flush. The command then returns 1 although the
    // report itself has been saved.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& OlapGridCommands()
{
    // The lambdas supply the GridChange, as a command's handler receives only the arguments. Move
    // lists operands 0 and 1 and the --database option as inputs because it reads the cube
    // description and the database besides the report.
    static const std::vector<HostCommand> commands = {
        {"olap-grid rebuild", "REPORT [NAME]", {OutputOption},
            "Rebuilds the OLAP grid NAME of REPORT (the first one without NAME) from its cube: the grid's view is "
            "bound to the cube, checked (rows or columns whose dimension left the view fail with 29464, slicer "
            "conditions on dimensions the view lacks are dropped), and the rows and columns are made again, one "
            "per level of each dimension on the view's axes, keeping what still matches. Prints the grid's name "
            "with its numbers of rows and columns and saves the report, or writes it to FILE with --output.",
            [](const CommandArguments& arguments) { return runGridChange(arguments, GridChange::rebuild); },
            CommandOutput{.operand = 0, .option = "--output", .inputs = {0}}},
        {"olap-grid pivot", "REPORT [NAME]", {OutputOption},
            "Swaps the rows and columns of the OLAP grid NAME of REPORT (the first one without NAME), its view "
            "following at its next use, prints the grid's name with its numbers of rows and columns and saves the "
            "report, or writes it to FILE with --output.",
            [](const CommandArguments& arguments) { return runGridChange(arguments, GridChange::pivot); },
            CommandOutput{.operand = 0, .option = "--output", .inputs = {0}}},
        {"olap-grid move", "REPORT CUBE [NAME]", {OutputOption, DatabaseOption},
            "Moves the OLAP grid NAME of REPORT (the first one without NAME) to the cube that the cube description "
            "CUBE describes, read from the SQLite database DB (by default ../database/sample.sqlite beside CUBE): "
            "its rows, columns and slicer conditions are matched by dimension name, its fetched "
            "data is dropped and its heading follows. When the new cube lacks a dimension of the grid's rows or "
            "columns the grid stays where it was, the command fails with 31796 and nothing is saved; slicer "
            "conditions on dimensions the cube lacks are dropped. Otherwise prints the grid's name with its "
            "numbers of rows and columns and saves the report, or writes it to FILE with --output. A measure of CUBE "
            "that is no plain arithmetic of the fact table's columns is refused, as lumora cube refuses it, before "
            "anything moves.",
            [](const CommandArguments& arguments) { return runGridChange(arguments, GridChange::move); },
            CommandOutput{.operand = 0, .option = "--output", .inputs = {0, 1}, .inputOptions = {"--database"}}},
    };
    return commands;
}
