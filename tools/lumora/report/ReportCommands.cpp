#include "tools/lumora/report/ReportCommands.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "designer/format/VFilePersistence.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDParagraphElement.h"
#include "objects/text/RDTextObject.h"
#include "platform/base/BesideFiles.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportOptions.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/PerformanceStatsPrinter.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/StorageCommands.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/listings/ChartListing.h"
#include "tools/lumora/listings/CrossTabListing.h"
#include "tools/lumora/listings/CubeListing.h"
#include "tools/lumora/listings/DataSourceListing.h"
#include "tools/lumora/listings/OlapGridListing.h"
#include "tools/lumora/listings/SummaryListing.h"
#include "tools/lumora/report/ObjectFormatLines.h"
#include "tools/lumora/report/WizardStateCommands.h"
#include "typelib/Lumora/LMReportFileFormat.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

int PublishNewReport(RDReportDocument& document, const std::string& file)
{
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) == 0) {
        ReportCommandError("%s exists already; new never replaces a file", TerminalSafe(file).c_str());
        return 1;
    }
    // The document saves the report as it saves any file, into the engine's
    // scratch folder, where nobody else can put anything at a name. It is
    // then copied into a file made beside its name, through the descriptor
    // that file was made with, and that file takes the name only once it is
    // whole: a run that fails or is killed leaves nothing there, and what
    // is put at the staged file's name meanwhile takes neither the report
    // nor the name. Both files go again unless the staged one was given the
    // name, also when the command ends because memory ran out.
    struct Staging {
        CString saved;
        std::string path;
        AfxOwnedDescriptor made;
        ~Staging()
        {
            RemoveFileWithoutAllocating(saved);
            if (!path.empty())
                RemoveFileMade(made.value, path.c_str());
        }
    } staging;
    if (const int error = CreateFileBeside(file, 0666, staging.path, staging.made.value)) {
        ReportCommandError("%s: %s", TerminalSafe(file).c_str(), std::strerror(error));
        return 1;
    }
    CString scratch;
    CString problem;
    if (!EngineTempFolder(TempFileUse::Scratch, scratch, nullptr, &problem)) {
        ReportCommandError("%s: %s", TerminalSafe(file).c_str(), TerminalSafe(problem.ToUtf8()).c_str());
        return 1;
    }
    staging.saved = FolderWithSeparator(scratch) + u"new.lum";
    if (!document.OnSaveDocument(staging.saved)) {
        ReportWriteFailure(file, document.getLastOpenOrSaveStatus(), "", document.getNewStorageResult());
        return 1;
    }
    int copied = 0;
    {
        AfxOwnedDescriptor report;
        report.value = ::open(staging.saved.ToUtf8().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        copied = report.value < 0 ? errno : CopyIntoFileMade(report.value, staging.made.value);
    }
    // Gone before the report takes its name, so that a run killed after
    // that leaves nothing behind.
    RemoveFileWithoutAllocating(staging.saved);
    staging.saved.Empty();
    if (copied) {
        ReportCommandError("cannot write %s: %s", TerminalSafe(file).c_str(), std::strerror(copied));
        return 1;
    }
    if (const int published = PublishFileMade(staging.made.value, staging.path, file)) {
        if (published == EEXIST)
            ReportCommandError("%s exists already; new never replaces a file", TerminalSafe(file).c_str());
        else
            ReportCommandError("%s: %s", TerminalSafe(file).c_str(), std::strerror(published));
        return 1;
    }
    staging.path.clear();
    // Written without allocating: the report has its name, so running out
    // of memory now must not fail the command.
    std::fputs("created ", stdout);
    WriteTerminalSafe(stdout, file);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

namespace {

int newReport(const std::string& file)
{
    struct stat existing {};
    if (::lstat(file.c_str(), &existing) == 0) {
        ReportCommandError("%s exists already; new never replaces a file", TerminalSafe(file).c_str());
        return 1;
    }
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (!document->OnNewDocument()) {
        ReportWriteFailure(file, document->getLastOpenOrSaveStatus(), "", document->getNewStorageResult());
        return 1;
    }
    return PublishNewReport(*document, file);
}

const char* reportKindName(int32_t kind)
{
    static const char* const names[] = {"columnar", "mailing label", "multi-column"};
    return kind >= 0 && kind < 3 ? names[kind] : "unknown";
}

const char* pairKindName(uint32_t kind)
{
    struct KindName {
        uint32_t kind;
        const char* name;
    };
    static const KindName names[] = {
        {RDAreaPairCode::PageKind, "page"},
        {RDAreaPairCode::ReportKind, "report"},
        {RDAreaPairCode::GroupKind, "group"},
        {RDAreaPairCode::DetailKind, "detail"},
    };
    for (const KindName& entry : names) {
        if (entry.kind == kind)
            return entry.name;
    }
    return "unknown";
}

// The alignment of a paragraph that is not left-aligned; none otherwise.
const char* paragraphAlignmentName(int32_t alignment)
{
    switch (alignment) {
    case RDParagraph::AlignCentre:
        return "centred";
    case RDParagraph::AlignRight:
        return "right-aligned";
    case RDParagraph::AlignJustified:
        return "justified";
    default:
        return nullptr;
    }
}

// A text object's runs in order, each with its font and colour (#RRGGBB);
// a paragraph that is not left-aligned is named with its alignment before
// its runs.
void printRuns(const RDTextObject& text)
{
    int32_t number = 0;
    for (int32_t p = 0; p < text.getParagraphCount(); ++p) {
        const RDParagraph* paragraph = text.getParagraph(p);
        if (const char* alignment = paragraph ? paragraphAlignmentName(paragraph->getHorAlignment()) : nullptr)
            std::printf("            paragraph %d: %s\n", static_cast<int>(p), alignment);
        for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e) {
            const RDParagraphElement& element = *paragraph->getElement(e);
            std::printf("            run %d: \"%s\"", number++, TerminalSafe(element.getText().view()).c_str());
            const RDFontColour& look = element.getFontColour();
            if (const LogicalFont* font = look.getFont(); font && font->getFace())
                std::printf(" in %s %d pt", TerminalSafe(font->getFace()->getName().view()).c_str(),
                    static_cast<int>(font->getSize() / 20));
            const uint32_t colour = look.getColour();
            std::printf(", colour #%02X%02X%02X\n", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        }
    }
}

// The report part a hyperlink leads to: the object (for a drill-down the
// fields it shows), the report when not this one and the data context.
void printReportPart(const RDReportPartBookmark* bookmark)
{
    if (!bookmark || bookmark->getReportObjectName().IsEmpty())
        return;
    std::printf(", report part \"%s\"", TerminalSafe(bookmark->getReportObjectName().ToUtf8()).c_str());
    if (!bookmark->getReportURI().IsEmpty())
        std::printf(" of \"%s\"", TerminalSafe(bookmark->getReportURI().ToUtf8()).c_str());
    if (!bookmark->getDataContext().IsEmpty())
        std::printf(" in context %s", TerminalSafe(bookmark->getDataContext().ToUtf8()).c_str());
}

// The listing's commonest lines are put together and written whole: a
// printf of each part cost about a thousand instructions.
void writeText(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void printObjects(const RDSection& section)
{
    for (int32_t i = 0; i < section.getObjectCount(); ++i) {
        RDReportObject* object = section.getObject(i);
        if (!object)
            continue;
        const POINT at = object->getTopLeft();
        const SIZE size = object->getSize();
        CString kind;
        object->getTypeDisplayName(kind);
        std::string line;
        line.reserve(160);
        line.append("          object ").append(std::to_string(i)).append(": ");
        line.append(TerminalSafe(kind.view()));
        if (!object->hasName(CString()))
            line.append(" ").append(TerminalSafe(object->getName().view()));
        line.append(", at ").append(std::to_string(static_cast<int>(at.x))).append(", ");
        line.append(std::to_string(static_cast<int>(at.y))).append(", size ");
        line.append(std::to_string(static_cast<int>(size.cx))).append(" x ");
        line.append(std::to_string(static_cast<int>(size.cy))).append(" twips");
        if (object->getHyperlinkKind() != RDHyperlinkUndefined)
            line.append(", hyperlink kind ").append(std::to_string(object->getHyperlinkKind()));
        writeText(line);
        printReportPart(object->getReportPartBookmark());
        std::putchar('\n');
        PrintObjectFormatLines(*object);
        if (const auto* text = dynamic_cast<const RDTextObject*>(object))
            printRuns(*text);
    }
}

void printArea(const char* which, const RDArea* area)
{
    if (!area) {
        std::printf("      %s area: none\n", which);
        return;
    }
    writeText("      " + std::string(which) + " area: " + std::to_string(area->getSectionCount()) + " section" +
              (area->getSectionCount() == 1 ? "\n" : "s\n"));
    for (int32_t i = 0; i < area->getSectionCount(); ++i) {
        RDSection* section = area->getSection(i);
        if (!section)
            continue;
        std::string line;
        line.reserve(128);
        line.append("        section ").append(std::to_string(section->getNumber())).append(": height ");
        line.append(std::to_string(section->getHeight())).append(" twips");
        // An empty name is not generated here: the listing shows the file.
        if (!section->hasName(CString()))
            line.append(", name ").append(TerminalSafe(section->getName().view()));
        line.append(", ").append(std::to_string(section->getObjectCount()));
        line.append(section->getObjectCount() == 1 ? " object\n" : " objects\n");
        writeText(line);
        printObjects(*section);
    }
}

struct OptionField {
    // Null for the options the file carries without a known meaning.
    const char* name;
    int32_t (*value)(const RDReportOptions& options);
};

// Every option, in the order of the record.
const OptionField optionFields[] = {
    {"useIndexForSpeed", [](const RDReportOptions& o) -> int32_t { return o.useIndexForSpeed; }},
    {"convertDateTimeType", [](const RDReportOptions& o) -> int32_t { return o.getConvertDateTimeType(); }},
    {"convertNullFieldToDefault", [](const RDReportOptions& o) -> int32_t { return o.convertNullFieldToDefault; }},
    {"morePrintEngineErrorMessages",
        [](const RDReportOptions& o) -> int32_t { return o.morePrintEngineErrorMessages; }},
    {"zoomMode", [](const RDReportOptions& o) -> int32_t { return o.zoomMode; }},
    {"caseSensitiveSQLData", [](const RDReportOptions& o) -> int32_t { return o.caseSensitiveSQLData; }},
    {nullptr, [](const RDReportOptions& o) -> int32_t { return o.option7; }},
    {"createGroupTree", [](const RDReportOptions& o) -> int32_t { return o.createGroupTree; }},
    {nullptr, [](const RDReportOptions& o) -> int32_t { return o.option9; }},
    {"enableAsyncQuery", [](const RDReportOptions& o) -> int32_t { return o.enableAsyncQuery; }},
    {"enableSelectDistinctRecords",
        [](const RDReportOptions& o) -> int32_t { return o.enableSelectDistinctRecords; }},
    {"browseDistinct", [](const RDReportOptions& o) -> int32_t { return o.browseDistinct; }},
    {"verifyOnEveryPrint", [](const RDReportOptions& o) -> int32_t { return o.verifyOnEveryPrint; }},
    {"convertOtherNullsToDefault", [](const RDReportOptions& o) -> int32_t { return o.convertOtherNullsToDefault; }},
    {"verifyStoredProceduresOnFirstRefresh",
        [](const RDReportOptions& o) -> int32_t { return o.verifyStoredProceduresOnFirstRefresh; }},
    {nullptr, [](const RDReportOptions& o) -> int32_t { return o.option16; }},
    {"respectKeepGroupTogetherOnFirstPage",
        [](const RDReportOptions& o) -> int32_t { return o.respectKeepGroupTogetherOnFirstPage; }},
};

// "7th", "21st": a place among the options.
std::string ordinal(size_t place)
{
    const char* suffix = "th";
    if (place % 100 < 11 || place % 100 > 13)
        suffix = place % 10 == 1 ? "st" : place % 10 == 2 ? "nd" : place % 10 == 3 ? "rd" : "th";
    return std::to_string(place) + suffix;
}

// The named options one a line, then those without a name on one line by
// their place among the options.
void printOptions(const RDReportOptions& options)
{
    std::printf("  options\n");
    std::string unnamed;
    for (size_t at = 0; at < std::size(optionFields); ++at) {
        const OptionField& field = optionFields[at];
        if (field.name) {
            std::printf("    %s = %d\n", field.name, field.value(options));
            continue;
        }
        unnamed += (unnamed.empty() ? "" : ", ") + ordinal(at + 1) + " = " + std::to_string(field.value(options));
    }
    std::printf("    without a name, kept as the file holds them: %s\n", unnamed.c_str());
}

// A pair's name as the engine gives it, but with a group's condition
// formula that has no name said to be one, where the engine writes its bare
// formula name "@".
std::string pairName(const RDAreaPair& pair)
{
    const CString name = pair.getName();
    const auto* group = dynamic_cast<const RDGroupAreaPair*>(&pair);
    const RDFieldDefinitionInterface* field = group ? group->getGroupOptions().getConditionField() : nullptr;
    if (!field || !field->isFormulaField() || !field->getName().IsEmpty())
        return TerminalSafe(name.view());
    const CString unnamed = group->getGroupNumberName() + u": " + field->getFormulaName();
    if (name.Left(unnamed.GetLength()) != unnamed)
        return TerminalSafe(name.view());
    return TerminalSafe((group->getGroupNumberName() + u": a formula without a name" +
                         name.Mid(unnamed.GetLength())).view());
}

void printReport(RDReportDocument& document)
{
    std::printf("report\n");
    std::printf("  file version: %u.%u\n", document.getVersionMajor(), document.getVersionMinor());
    std::printf("  report kind: %d (%s)\n", document.getReportKind(), reportKindName(document.getReportKind()));
    std::printf("  subreports: %d\n", document.getSubDocumentCount());
    for (int32_t i = 0; i < document.getSubDocumentCount(); ++i) {
        if (const RDReportDocument* subreport = document.getSubDocument(i))
            std::printf("    %s\n", TerminalSafe(subreport->getSubreportName().view()).c_str());
    }
    const RDReportDefinition* definition = document.getReportDefinition();
    if (definition) {
        std::printf("  area pairs: %d\n", definition->getAreaPairCount());
        for (int32_t i = 0; i < definition->getAreaPairCount(); ++i) {
            const RDAreaPair* pair = definition->getAreaPair(i);
            if (!pair)
                continue;
            std::printf("    %s, group index %u: %s\n", pairKindName(pair->getKind()),
                pair->getAreaPairCode().getGroupIndex(), pairName(*pair).c_str());
            printArea("header", pair->getHeaderArea());
            printArea("footer", pair->getFooterArea());
        }
        printOptions(definition->getReportOptions());
        PrintCrossTabs(*document.getReportDefinition());
        PrintCharts(*document.getReportDefinition());
        PrintMaps(*document.getReportDefinition());
        PrintOlapGrids(*document.getReportDefinition());
        PrintCubes(*document.getReportDefinition());
    }
    std::printf("  save data with report: %s\n", document.isSaveDataWithReport() ? "yes" : "no");
    PrintSummaryInformation(document);
    PrintPageSetup(document);
    PrintDataSources(document);
    PrintPerformanceStatistics(document);
}

// The tree of the storage the open holds, which is the file's own (a
// read-only open without a copy); the file is opened again only where the
// document holds none, or keeps a part of it open for itself (a
// subreport's, an embedded object's storage).
int listHeldOrFile(const RDReportDocument& document, const std::string& file)
{
    IStorage* held = document.getRootStorage();
    return held && ListHeldStorage(file, held) ? 0 : ListCompoundFile(file);
}

int info(const std::string& file, bool summaryOnly)
{
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    const uint32_t status =
        document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE);
    if (status != 0) {
        ReportOpenFailure(file, status);
        return 1;
    }
    if (!document->getReportDefinition()) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(file).c_str());
        return 1;
    }
    if (summaryOnly) {
        PrintSummaryDetails(*document);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // A 4.x report may be a plain file of items, which has no tree to list.
    if (document->getVersionMajor() < 5 && StgIsStorageFile(CString::FromUtf8(file)) != S_OK)
        std::printf("%s: a 4.x report file, not a compound file\n", TerminalSafe(file).c_str());
    else if (const int listed = listHeldOrFile(*document, file))
        return listed;
    printReport(*document);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Whether `file`, opened with the data engine, holds records saved by an
// older version that its data source reads instead of the database.
bool holdsOlderSavedData(const std::string& file)
{
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE) != 0) {
        (void)ClearCurrentError();
        return false;
    }
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager());
    DSDataSourceParameters mainReport(document.get(), nullptr);
    const DSDataSource* found = manager ? manager->findReadingDataSource(mainReport) : nullptr;
    return found && found->hasOldSavedData();
}

// The older saved records of `file` read as a first pass reads them, then
// the report saved with them as `target`.
int saveOlderSavedData(const std::string& file, const std::string& target)
{
    ReportRunOptions options;
    options.forSaving = true;
    ReportRun run;
    if (const int code = run.run(file, options))
        return code;
    if (const int code = run.saveWithData(target))
        return code;
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, target);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The file format --version names: 1792 or 2048 (both write the one
// format of this engine); false for anything else.
bool saveFileFormat(const std::string& text, LMReportFileFormat& format)
{
    if (text == "1792")
        format = lm70FileFormat;
    else if (text == "2048")
        format = lm80FileFormat;
    else
        return false;
    return true;
}

// Opens `file` for writing and saves it again as `target` through the
// report file's persistence object: the document's own save, which writes
// beside the file it replaces and renames over it. Both versions write the
// one format of this engine.
int save(const std::string& file, const std::string& target)
{
    ReportHost host;
    std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    uint32_t opened = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadWrite, FALSE);
    if (opened != 0) {
        ReportOpenFailure(file, opened);
        return 1;
    }
    // A converted older report keeps the records saved with it through the
    // data engine only: they are read and saved as the report's saved data.
    if (document->getVersionMajor() < 5) {
        document.reset();
        if (holdsOlderSavedData(file))
            return saveOlderSavedData(file, target);
        document = MakeHostDocument();
        opened = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadWrite, FALSE);
        if (opened != 0) {
            ReportOpenFailure(file, opened);
            return 1;
        }
    }
    VFilePersistence location(CString::FromUtf8(target));
    if (!location.saveDocument(*document, true, true)) {
        // The document keeps the status of the save's own failure.
        ReportWriteFailure(target, document->getLastOpenOrSaveStatus());
        return 1;
    }
    std::fputs("saved ", stdout);
    WriteTerminalSafe(stdout, target);
    std::fputc('\n', stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

const std::vector<HostCommand>& ReportCommands()
{
    static const std::vector<HostCommand> commands = {
        {"new", "FILE", {{"--wizard", "STATE.json"}},
            "Make a new report and save it as FILE (never replaces a file that exists). --wizard builds it as the "
            "report wizard does from the wizard state in STATE.json (its tables with their aliases, links with their "
            "comparison and join, fields, groups with their summaries, style, label layout, cross-tab, group or "
            "cross-tab chart, picture files for the report header, the page header, the details, each group header "
            "and the page header's right edge, and texts for the report header, the page header, the details and "
            "each group header; the form lumora wizard-state prints). A state of kind 16 with an "
            "\"olap\" member builds an OLAP report: its cube and database files, named from FILE's folder, its "
            "rows' and columns' dimensions and its dimension conditions (a member slicing every grid, a parameter "
            "joined to the record selection, or report fields tying the dimension to the groups on them, each "
            "such group getting its own grid); a state that cannot be read or built writes nothing, and tables "
            "of several data sources are built with a note saying what to take care of.",
            [](const CommandArguments& arguments) {
                if (arguments.has("--wizard"))
                    return NewReportFromWizardState(arguments.operand(0), arguments.value("--wizard"));
                return newReport(arguments.operand(0));
            },
            CommandOutput{.operand = 0, .inputOptions = {"--wizard"}}},
        {"wizard-state", "REPORT", {{"--pictures", "DIR"}},
            "Read the report back into the report wizard's state and print it as the JSON that lumora new --wizard "
            "reads, from which it builds the same report: kind, style, whether the details show, the tables (each "
            "with its database file as the report names it, and its alias when that is not the table's name), the "
            "links (from and to fields, comparison and join), the detail fields, the groups with their summaries and "
            "group sort directions, the report-level summaries, the cross-tab, the group or cross-tab chart, an OLAP "
            "report's cube, grid layout and dimension conditions, and for kind 12 each area's picture, for kind 13 "
            "each area's text and the page header's picture. A report keeps a picture, not its file: --pictures "
            "writes each one into the folder DIR as a new file (reportHeader, pageHeader, details, groupN or "
            "pageHeaderPicture, .bmp for a bitmap, .wmf or .emf for a metafile; a file there already is never "
            "replaced) and the state names it by its absolute path; a report with pictures needs it. A table that "
            "is no table of a database file (a server's, a command's) cannot be named by a state and is refused.",
            [](const CommandArguments& arguments) {
                return PrintWizardState(arguments.operand(0), arguments.has("--pictures") ? arguments.value("--pictures")
                                                                                         : std::string());
            },
            CommandOutput{.inputs = {0}}},
        {"info", "FILE", {{"--summary"}},
            "List the compound file, then the report in it: version, kind, subreports, area pairs and sections with "
            "their objects (kind, name, place and size in twips, hyperlink kind and the report part it leads to: the "
            "object, or the fields a drill-down shows, the report when not this one and the data context; a text "
            "object's runs with their font and colour, and its paragraphs that are not left-aligned; a field "
            "object's object and border format where they differ from a new one's), the options by name (the three "
            "without one by their place), each cross-tab with its row and column groupings and summaries, each "
            "OLAP grid with its cube, the levels of its rows and columns, its summaries and its heading, each "
            "OLAP cube (server kind and connection text, never a user name or password), the data sets and data "
            "sources saved with it (path, parameters, whether each holds saved data), and the performance "
            "statistics of opening it, each subreport's under its name. --summary prints only the summary "
            "information: title, subject, author, keywords, comments, template, last saved by, revision, editing "
            "time, the dates it was created, saved and printed, and the application that wrote it.",
            [](const CommandArguments& arguments) { return info(arguments.operand(0), arguments.has("--summary")); }},
        {"save", "FILE [TARGET]", {{"--version", "1792|2048"}},
            "Open the report FILE and save it again through the report's SaveAs, in place or as TARGET (a file at "
            "TARGET is replaced only once the new one is whole). --version names the report file version asked "
            "for, 1792 or 2048; both write the one format of this engine. A 4.x report saved with its data is "
            "converted with it: its saved records are read, the record selection applied, and saved as the "
            "report's saved data.",
            [](const CommandArguments& arguments) {
                LMReportFileFormat format = lmDefaultFileFormat;
                if (arguments.has("--version") && !saveFileFormat(arguments.value("--version"), format))
                    return ReportUsageError("--version takes 1792 or 2048, not " +
                                            TerminalSafe(arguments.value("--version")));
                return save(arguments.operand(0), arguments.operands().back());
            },
            CommandOutput{.operand = -1, .inputs = {0}}},
    };
    return commands;
}
