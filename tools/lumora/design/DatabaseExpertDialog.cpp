/*
 * Runs the database expert on a report and lists its tables and links after OK. Both entry points
 * share RunDatabaseExpertOnPage, the plain one starting on page 0. Two scope objects surround the
 * modal sheet, one emptying the explorer's item cache and one offering the database file, so
 * neither outlasts the call.
 */
#include "tools/lumora/design/DatabaseExpertDialog.h"

#include "database/interface/DBDataInterface.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/LinkListText.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/database/VDataExpertSheet.h"
#include "engines/queryengine/IQELink.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/design/DesignDialogs.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string>
#include <utility>

namespace {

// The explorer starts from the offered file alone and leaves nothing behind.
class FreshExplorer {
public:
    // The cache is shared beyond this object, so it is released at both ends: entries from before
    // would show beside the offered file, and entries from this run would show up in the next.
    FreshExplorer() { releaseExplorerItemCache(); }
    ~FreshExplorer() { releaseExplorerItemCache(); }
    // A copy would release the cache a second time at its own end, perhaps while a dialog still
    // uses it.
    FreshExplorer(const FreshExplorer&) = delete;
    FreshExplorer& operator=(const FreshExplorer&) = delete;
};

// "join: left outer, >": the link's join type and comparison by name, the
// number itself for one without a name.
std::string joinLine(const DBDatabaseLink& link)
{
    // A value outside the tables is printed as its number, so a left outer link with an operator
    // numbered 42 would read "join: left outer, 42".
    static constexpr std::pair<LONG, const char*> joins[] = {{QELinkInner, "inner"}, {QELinkLeftOuter, "left outer"},
        {QELinkRightOuter, "right outer"}, {QELinkFullOuter, "full outer"}};
    static constexpr std::pair<LONG, const char*> comparisons[] = {{QELinkEqual, "="}, {QELinkNotEqual, "!="},
        {QELinkLessThan, "<"}, {QELinkLessOrEqual, "<="}, {QELinkGreaterThan, ">"}, {QELinkGreaterOrEqual, ">="}};
    const auto named = [](const auto& names, LONG value) {
        for (const auto& [number, name] : names) {
            if (number == value)
                return std::string(name);
        }
        return std::to_string(value);
    };
    return "join: " + named(joins, link.getLinkType()) + ", " + named(comparisons, link.getOperator());
}

} // namespace

int RunDatabaseExpertDialog(const DesignContext& context, HeadlessDesignSession&, DesignOutcome& outcome)
{
    return RunDatabaseExpertOnPage(context, outcome, 0);
}

int RunDatabaseExpertOnPage(const DesignContext& context, DesignOutcome& outcome, int32_t startPage)
{
    RDReportDefinition* definition = context.document->getReportDefinition();
    if (!definition) {
        ReportCommandError("the report has no definition");
        return 1;
    }
    // Both scopes must be alive while the sheet runs. They end in reverse order, the offered file
    // first and then the cache.
    const FreshExplorer explorer;
    const OfferedDatabaseFileScope offered(context.file);
    outcome.result = RunDataExpertSheet(nullptr, *context.document, 0, startPage);
    if (outcome.result != IDOK)
        return 0;
    auto* data = dynamic_cast<DBDataInterface*>(definition->getDataInterface());
    // The test of data sits in the loop condition, so a report without a data interface prints no
    // tables or links and still ends normally.
    for (int32_t index = 0; data && index < data->getNumberOfTables(); ++index)
        outcome.chosen.push_back("table: " + TerminalSafe(data->getTableAlias(index).ToUtf8()));
    for (int32_t index = 0; data && index < data->getLinks().getSize(); ++index) {
        CString line;
        // A link that yields no text is passed over whole, its join line included, so the printed
        // lines stay in pairs.
        if (LinkListText(*data->getLinks().getLink(index), line)) {
            outcome.chosen.push_back("link: " + TerminalSafe(line.ToUtf8()));
            outcome.chosen.push_back(joinLine(*data->getLinks().getLink(index)));
        }
    }
    // Set on any OK, without comparing the tables or links with those from before.
    outcome.changed = true;
    return 0;
}
