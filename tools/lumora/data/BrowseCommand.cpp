/*
 * Prints the distinct values of one report field, one a line. runBrowse checks the two limits
 * first, then opens the report read-only, finds the field with FindBrowsedField and lets a
 * FieldValueCollector fill an array that owns its items. Wrong options end with code 2 before the
 * report is opened, later failures with 1. A reading cut short by the timeout still counts as
 * success, with a note on standard error.
 */
#include "tools/lumora/data/BrowseCommand.h"

#include "designer/experts/FieldValueCollector.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/DataValueItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/BrowsedFieldLookup.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <charconv>
#include <cstdio>
#include <string>

namespace {

// Deletes its items on destruction, so every return of runBrowse after the collecting frees what
// was collected, even when the collector failed halfway.
struct BrowsedCommandValues : CSObArray {
    ~BrowsedCommandValues() override { deleteAll(); }
};

// A whole number option, or false with the usage error said.
bool browseLimitOption(const CommandArguments& arguments, const char* option, uint32_t& value)
{
    // Without the option, value keeps the default the caller put in it.
    if (!arguments.has(option))
        return true;
    const std::string text = arguments.value(option);
    // from_chars takes no leading space or sign and reports a number too large for 32 bits.
    // Comparing end with the end of the text refuses trailing characters: "12" passes, "12x" stops
    // at the x and is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && !text.empty())
        return true;
    ReportUsageError(std::string(option) + " needs a whole number, not '" + text + "'");
    return false;
}

int runBrowse(const CommandArguments& arguments)
{
    const FieldBrowseLimits current = GetFieldBrowseLimits();
    uint32_t maxValues = current.maxNBrowseValues;
    // The current limit is in milliseconds, the option in seconds; the division drops any
    // fraction, so 5500 would become 5.
    uint32_t timeoutSeconds = current.browseTimeoutMs / 1000;
    if (!browseLimitOption(arguments, "--max", maxValues) || !browseLimitOption(arguments, "--timeout", timeoutSeconds))
        return 2;
    const std::string& file = arguments.operand(0);
    const std::string& name = arguments.operand(1);
    // Declared first and so destroyed last, after the collector, the values and the document.
    ReportHost host;
    const std::unique_ptr<RDReportDocument> document = MakeHostDocument();
    if (const uint32_t opened = document->openDocument(CString::FromUtf8(file), CSDoc::OpenReadOnlyDenyWrite, FALSE)) {
        ReportOpenFailure(file, opened);
        return 1;
    }
    RDReportDefinition* definition = document->getReportDefinition();
    RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
    // The collector and the lookup need the concrete manager, so its class is checked before the
    // cast. A missing definition or manager leaves field null and ends in the same message as an
    // unknown name.
    auto* manager = fields && fields->IsKindOf(RUNTIME_CLASS(RDFieldManager)) ? static_cast<RDFieldManager*>(fields)
                                                                             : nullptr;
    RDFieldDefinition* field = manager ? FindBrowsedField(*manager, CString::FromUtf8(name)) : nullptr;
    if (!field) {
        ReportCommandError("the report has no database field, formula or SQL expression %s",
            TerminalSafe(name).c_str());
        return 1;
    }
    FieldValueCollector collector(*manager, nullptr);
    collector.setLimits(FieldBrowseLimits::fromOptions(maxValues, timeoutSeconds));
    collector.setParameters(arguments.has("--parameters"), arguments.has("--parameters"));
    BrowsedCommandValues values;
    if (const uint32_t status = collector.collect(*field, values)) {
        ReportFailureText("the values of " + TerminalSafe(name), status);
        return 1;
    }
    std::string out;
    for (int32_t i = 0; i < values.getSize(); ++i) {
        // The cast holds because the array is filled by the collector alone, with DataValueItem
        // objects.
        AppendTerminalSafe(out, static_cast<const DataValueItem*>(values.getAt(i))->getText().ToUtf8());
        out += '\n';
    }
    std::fputs(out.c_str(), stdout);
    // Goes to standard error so that standard output holds nothing but values.
    if (collector.wasStopped())
        std::fprintf(stderr, "lumora: browse: stopped after %u records (--timeout)\n", collector.getRecordsRead());
    return 0;
}

} // namespace

const std::vector<HostCommand>& BrowseCommands()
{
    static const std::vector<HostCommand> commands = {
        {"browse", "REPORT FIELD", {{"--max", "N"}, {"--timeout", "SECONDS"}, {"--parameters"}},
            "Print the values of the report's field FIELD (\"{customers.country}\": a database field of the "
            "report, a formula or an SQL expression) as the designer's value browser collects them from the "
            "report's database: each distinct value once, ordered as the report compares values, nulls left "
            "out, one a line. --max ends the reading after N records (0: no limit; by default 500), --timeout "
            "after SECONDS (0: no limit; by default 5). --parameters lists the references to the report's "
            "parameters of the field's type first, as \"{?Name}\". A memo field has one empty value.",
            runBrowse},
    };
    return commands;
}
