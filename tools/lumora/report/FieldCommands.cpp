/*
 * Carries out the `fields` command by reading its arguments and choosing one of three listings:
 * the flat field list, a field tree, or the definitions of one kind. The list and the tree share
 * withReportFields(), which opens the report read-only, picks where the tables come from, runs the
 * listing as a callback and turns its status into an exit code. The definitions go to
 * PrintFieldDefinitions() with the file name instead. Switch words end up in a
 * FieldCollectOptions, which the list uses whole and the tree in part.
 */
#include "tools/lumora/report/FieldCommands.h"

#include "database/interface/DBDataInterface.h"
#include "designer/formula/VFieldItemSource.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VDatabaseItem.h"
#include "fields/lists/VSortedFieldItemList.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"
#include "tools/lumora/report/DatabaseFieldListTables.h"
#include "tools/lumora/report/FieldDefinitionListing.h"
#include "tools/lumora/report/FieldItemTreeListing.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

// Pairs a switch's word with a pointer to the option it sets, so a new switch needs just a row in
// the table below.
struct Switch {
    const char* name;
    uint16_t FieldCollectOptions::*value;
};

// Words are compared exactly, case included. A switch that field trees should take as well must
// also be named in isTreeSwitch().
const Switch switches[] = {
    {"includeMemoAndBlobFields", &FieldCollectOptions::includeMemoAndBlobFields},
    {"includeUnusedFormulas", &FieldCollectOptions::includeUnusedFormulas},
    {"includeSQLExpressions", &FieldCollectOptions::includeSQLExpressions},
    {"allowConstantFormulas", &FieldCollectOptions::allowConstantFormulas},
    {"includeGroupNames", &FieldCollectOptions::includeGroupNames},
    {"includeParameters", &FieldCollectOptions::includeParameters},
    {"recurringOnly", &FieldCollectOptions::recurringOnly},
    {"recurringFormulasOnly", &FieldCollectOptions::recurringFormulasOnly},
    {"excludeRunningTotals", &FieldCollectOptions::excludeRunningTotals},
    {"excludePrintTimeFormulas", &FieldCollectOptions::excludePrintTimeFormulas},
    {"plainNames", &FieldCollectOptions::plainNames},
};

// "NAME", "NAME=1" or "NAME=0"; false for anything else.
bool applySwitch(const std::string& argument, FieldCollectOptions& options)
{
    // Without "=", find() gives npos and substr() takes the whole argument as the name. So
    // "recurringOnly" reads as 1 and "recurringOnly=0" as 0, while "recurringOnly=" has an empty
    // value and is refused.
    const size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const std::string value = equals == std::string::npos ? "1" : argument.substr(equals + 1);
    if (value != "0" && value != "1")
        return false;
    for (const Switch& entry : switches) {
        if (name == entry.name) {
            // "." and "->" bind tighter than ".*", so this reads as options.*(entry.value).
            options.*entry.value = value == "1" ? 1 : 0;
            return true;
        }
    }
    return false;
}

// The switches a field tree takes: the three its source is made with.
bool isTreeSwitch(const std::string& argument)
{
    // Looks at the name alone; applySwitch() has already checked the value by the time this is
    // called.
    const std::string name = argument.substr(0, argument.find('='));
    return name == "includeMemoAndBlobFields" || name == "includeGroupNames" || name == "includeParameters";
}

// Headings stand at the margin and what they head one step in; the
// database tree steps in once more per level. A blank item is an empty line.
void printItems(const CSObArray& list)
{
    for (int32_t i = 0; i < list.getSize(); ++i) {
        // The cast relies on the list holding nothing but VFieldListItem objects.
        const auto* item = static_cast<const VFieldListItem*>(list.getAt(i));
        if (item->getText() == VFieldListItem::BlankText) {
            std::printf("\n");
            continue;
        }
        // Items that match neither test below are the headings and keep 0. A database item of
        // level 0 starts at column 2, one of level 2 at column 6.
        int indent = 0;
        if (item->isDatabaseItem())
            indent = 2 + 2 * static_cast<const VDatabaseItem*>(item)->getIndentLevel();
        else if (item->IsKindOf(RUNTIME_CLASS(VReportFieldListItem)))
            indent = 2;
        // "%*s" with an empty string writes `indent` spaces. The text comes from the report, so it
        // passes through TerminalSafe() before it reaches the terminal.
        std::printf("%*s%s\n", indent, "", TerminalSafe(item->getText().view()).c_str());
    }
}

// The list's items go with it.
struct OwningItemList : VFieldItemList {
    // Frees the items on each way out, also when the fill failed halfway.
    ~OwningItemList() override { deleteAll(); }
};

// What a field listing does with the opened report's fields and tables;
// 0 or the failing status.
using FieldListing = std::function<uint32_t(RDFieldManager&, const FieldListTableSource*)>;

// Runs `listing` on the opened report and returns the exit code: 0 when it printed, 1 when the
// report did not open, holds no usable definition, or a step failed. The manager and tables passed
// to the listing live no longer than this call, so it must not keep them.
int withReportFields(const std::string& file, const FieldListing& listing)
{
    // Declared before the document so that it is destroyed after it.
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    const uint32_t opened = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE);
    if (opened != 0) {
        ReportOpenFailure(file, opened);
        return 1;
    }
    const RDReportDefinition* definition = document->getReportDefinition();
    // A missing definition gives a null manager, so the one test below covers both cases.
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    // The class is checked before the cast further down, since the definition hands out the
    // interface type and the listings need RDFieldManager itself.
    if (!manager || !manager->IsKindOf(RUNTIME_CLASS(RDFieldManager))) {
        ReportCommandError("%s: the file holds no report definition", TerminalSafe(file).c_str());
        return 1;
    }
    RDFieldManager& fieldManager = *static_cast<RDFieldManager*>(manager);
    // The database tree shows the tables the report's data interface holds,
    // as the designer does; a report without them shows the tables its
    // database fields name.
    RDDataInterfaceBase* data = definition->getDataInterface();
    // Both sources are declared out here, although one of them stays empty, because `tables`
    // points at one of them until the listing has returned.
    DatabaseFieldListTables databaseTables;
    ReportFieldListTables reportTables;
    const FieldListTableSource* tables = &reportTables;
    uint32_t status = 0;
    // An interface that is there but holds no tables takes the other branch too.
    if (data && data->IsKindOf(RUNTIME_CLASS(DBDataInterface)) && data->getNumberOfTables() > 0) {
        // `tables` is switched even when collect() fails; the status test below keeps the listing
        // from running then.
        status = databaseTables.collect(*static_cast<DBDataInterface*>(data));
        tables = &databaseTables;
    } else {
        status = reportTables.collect(fieldManager);
    }
    if (status == 0)
        status = listing(fieldManager, tables);
    if (status != 0) {
        // Which list could not be had matters less than that memory ran out.
        const bool memoryFull = GetRootCauseCode(GetCurrentError()) == Status::MemoryFull;
        ReportHostFailure(file, memoryFull ? Status::MemoryFull : status);
        return 1;
    }
    // Output is buffered, so a full disk or closed pipe may first show here; it makes the command
    // fail.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// The flat list. It is filled completely before anything is printed, so a failing fill leaves no
// partial output.
int fields(const std::string& file, const FieldCollectOptions& options)
{
    return withReportFields(file, [&](RDFieldManager& fieldManager, const FieldListTableSource* tables) {
        // Lives inside the callback, so its items are deleted while the report is still open.
        OwningItemList list;
        const uint32_t status = RDFieldItemLists(fieldManager, tables).fillFieldItemList(list, options);
        if (status == 0)
            printItems(list);
        return status;
    });
}

// The tree of one kind. `kind` must already be within 0 to 8, which the command checks. Of the
// options just three are passed on, the same three isTreeSwitch() lets through.
int fieldTree(const std::string& file, int32_t kind, const FieldCollectOptions& options)
{
    return withReportFields(file, [&](RDFieldManager& fieldManager, const FieldListTableSource* tables) {
        VFieldItemSource source(kind, options.includeMemoAndBlobFields, options.includeGroupNames,
            options.includeParameters);
        // The manager and tables must be set before the tree is printed, as the source builds its
        // nodes from them.
        source.setFieldManager(&fieldManager, tables);
        return PrintFieldItemTree(source);
    });
}

} // namespace

const std::vector<HostCommand>& FieldCommands()
{
    // Built on the first call and kept to the end of the program, so the returned reference stays
    // valid.
    static const std::vector<HostCommand> commands = {
        {"fields", "FILE [SWITCH[=0|1]...]", {{"--definitions", "KIND"}, {"--tree", "KIND"}},
            "Print the designer's field list of the report FILE as an indented tree, the database fields of its "
            "tables under each table and its database; a switch alone turns it on. "
            "Switches and their defaults: includeMemoAndBlobFields=0 includeUnusedFormulas=1 includeSQLExpressions=1 "
            "allowConstantFormulas=0 includeGroupNames=0 includeParameters=0 recurringOnly=0 "
            "recurringFormulasOnly=0 excludeRunningTotals=0 excludePrintTimeFormulas=0 plainNames=1. "
            "With --definitions KIND (formula, sql, special, group-name, database, summary, running-total or "
            "parameter) it prints instead the report's field definitions of that kind as an automation host "
            "reaches them (the report's FormulaFields, SQLExpressionFields, GroupNameFields, SummaryFields, "
            "RunningTotalFields and ParameterFields, each special and database field's own object), one line each: the Name hosts read, the automation kind and the value type, separated "
            "by tabs; no switch goes with it. "
            "With --tree KIND (0 to 8) it prints instead the field tree that a field item source of that kind "
            "builds, one node a line, stepped in by its depth, with its icon in brackets and \"+\" on a table "
            "whose fields load when it is opened; only includeMemoAndBlobFields, includeGroupNames and "
            "includeParameters go with it.",
            [](const CommandArguments& arguments) {
                // This branch returns before any switch is read.
                if (arguments.has("--definitions")) {
                    const std::string kind = arguments.value("--definitions");
                    if (!IsFieldDefinitionKind(kind))
                        return ReportUsageError("--definitions takes formula, sql, special, group-name, database, "
                                                "summary, running-total or parameter, not " + TerminalSafe(kind));
                    // Operand 0 is the report file, so a second operand can only be a switch.
                    if (arguments.operands().size() > 1)
                        return ReportUsageError("no switch goes with --definitions");
                    return PrintFieldDefinitions(arguments.operand(0), kind);
                }
                // Starts with the defaults, so an option without a switch keeps its default.
                FieldCollectOptions options;
                const bool tree = arguments.has("--tree");
                // Switches apply from left to right and the last one wins: "recurringOnly=1
                // recurringOnly=0" leaves it off. All are checked before the report is opened.
                for (size_t i = 1; i < arguments.operands().size(); ++i) {
                    // Tried before the tree test, so a misspelt word is reported as unknown and a
                    // real switch that trees don't take gets its own message.
                    if (!applySwitch(arguments.operand(i), options))
                        return ReportUsageError("unknown switch '" + TerminalSafe(arguments.operand(i)) + "'");
                    if (tree && !isTreeSwitch(arguments.operand(i)))
                        return ReportUsageError("--tree takes includeMemoAndBlobFields, includeGroupNames and "
                                                "includeParameters only, not " + TerminalSafe(arguments.operand(i)));
                }
                if (!tree)
                    return fields(arguments.operand(0), options);
                const std::string kind = arguments.value("--tree");
                // Exactly one digit: "5" passes and becomes 5 below, while "9", "10" and an empty
                // value are refused. The size is tested first so that kind[0] is there to read.
                if (kind.size() != 1 || kind[0] < '0' || kind[0] > '8')
                    return ReportUsageError("--tree takes a kind from 0 to 8, not " + TerminalSafe(kind));
                return fieldTree(arguments.operand(0), kind[0] - '0', options);
            }},
    };
    return commands;
}
