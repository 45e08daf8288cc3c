/*
 * Makes a new report from a data report design through one command table entry, whose lambda hands
 * its two operands to importDesign. That function checks that the output name is free, creates an
 * empty document, imports into it, prints the log and then publishes. A failure on the way returns
 * 1 before publishing is reached.
 */
#include "tools/lumora/report/ImportCommands.h"

#include "database/designimport/DataReportImport.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/ReportCommands.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The import's log, then the new report saved, or nothing saved.
int importDesign(const std::string& design, const std::string& out)
{
    // lstat looks at the name itself, so a symbolic link counts as existing even when its target
    // is gone.
    struct stat existing {};
    if (::lstat(out.c_str(), &existing) == 0) {
        ReportCommandError("%s exists already; import-design never replaces a file", TerminalSafe(out).c_str());
        return 1;
    }
    // Declared before the document so that the document is destroyed first, while the host still
    // exists.
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (!document->OnNewDocument()) {
        ReportWriteFailure(out, document->getLastOpenOrSaveStatus(), NothingSaved, document->getNewStorageResult());
        return 1;
    }
    // The development environment is not here: the data environment is
    // read from its cache file.
    ImportLog log(CString::FromUtf8(design));
    const uint32_t status = ImportDataReport(*document, nullptr, CString::FromUtf8(design), true, log);
    log.finish();
    std::string text = log.getText().ToUtf8();
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    // The text ends in a newline here, so find succeeds for each start: "a\nb" has become "a\nb\n"
    // and prints a, then b. Cutting first keeps the newlines out of what TerminalSafe is given.
    for (size_t start = 0; start < text.size();) {
        const size_t end = text.find('\n', start);
        std::printf("%s\n", TerminalSafe(text.substr(start, end - start)).c_str());
        start = end + 1;
    }
    std::fflush(stdout);
    // Tested after the printing, so a failed import shows its log too.
    if (status) {
        ReportHostFailure(design, status, NothingSaved);
        return 1;
    }
    return PublishNewReport(*document, out);
}

} // namespace

const std::vector<HostCommand>& ImportCommands()
{
    // Operand 0 is DESIGN and 1 is OUT both in the lambda and in CommandOutput; a new operand
    // order has to change both.
    static const std::vector<HostCommand> commands = {
        {"import-design", "DESIGN OUT", {},
            "Make the new report OUT (never replacing a file) from the data report design DESIGN (.dsr) of a "
            "development environment and print the import's log, which is also written beside DESIGN with the "
            "extension .log. The design's companion file, its data environment's design (.dsr) and cache file "
            "(.DCA) and a SQLite database its connection names are taken only from DESIGN's folder; a connection to "
            "an ODBC data source (the OLE DB provider MSDASQL) goes through the ODBC driver. The command's table "
            "becomes the report's table, an SQL command is shown before it is imported (it is not run); the "
            "design's margins, sections, groups and controls become the report's margins, areas, groups and "
            "objects. A connection that names neither leaves the report without its table, and the log says so.",
            [](const CommandArguments& arguments) { return importDesign(arguments.operand(0), arguments.operand(1)); },
            CommandOutput{.operand = 1, .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}
