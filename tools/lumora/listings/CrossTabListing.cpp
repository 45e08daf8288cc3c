/*
 * Prints the cross-tab part of a report listing: a count, then for each cross-tab with a
 * definition a heading line, its row and column groupings and its summaries. PrintCrossTabs drives
 * the walk and calls printGroupings once for each direction, which gets the wording of a grouping
 * from groupingText.
 */
#include "tools/lumora/listings/CrossTabListing.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>
#include <string>

namespace {

// "customers.country", or "orders.order_date, annually".
std::string groupingText(const RDGroupOptions* options)
{
    const RDFieldDefinitionInterface* field = options ? options->getConditionField() : nullptr;
    if (!field)
        return "no field";
    std::string text = TerminalSafe(field->getFormulaName().view());
    // The name of a condition depends on the field's value type as well as on the condition's
    // number, so both are passed. An empty name adds nothing, which leaves the field alone on its
    // line.
    const CString condition = RDGroupOptions::getConditionName(field->getValueType(), options->getCondition());
    if (!condition.IsEmpty())
        text += ", " + TerminalSafe(condition.view());
    return text;
}

// The caller must pass the count that belongs to the direction `rows` selects, since it bounds the
// index given to that direction's getter.
void printGroupings(const char* which, int32_t count, const RDCrossTabDefinition& definition, bool rows)
{
    std::printf("      %s: %d\n", which, count);
    for (int32_t i = 0; i < count; ++i) {
        const RDGroupOptions* options = rows ? definition.getRowGroupCondition(i) : definition.getColumnGroupCondition(i);
        std::printf("        %s\n", groupingText(options).c_str());
    }
}

} // namespace

void PrintCrossTabs(RDReportDefinition& definition)
{
    const int32_t count = definition.getCrossTabObjectCount();
    std::printf("  cross-tabs: %d\n", count);
    for (int32_t i = 0; i < count; ++i) {
        auto* crossTab = dynamic_cast<RDCrossTabObject*>(definition.getCrossTabObjectAt(i));
        // Null here means either an object of another type or a cross-tab without a definition;
        // both are skipped, though the count above includes them.
        const RDCrossTabDefinition* grid = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
        if (!grid)
            continue;
        const RDSection* section = crossTab->getSection();
        std::printf("    %s, in section %u, %d rows by %d columns with the grand totals\n",
            TerminalSafe(CString(crossTab->getName()).view()).c_str(), section ? section->getNumber() : 0,
            grid->countRows(), grid->countColumns());
        printGroupings("row groupings", grid->countRowGroupings(), *grid, true);
        printGroupings("column groupings", grid->countColumnGroupings(), *grid, false);
        std::printf("      summaries: %d\n", grid->getSummaryCount());
        for (int32_t s = 0; s < grid->getSummaryCount(); ++s) {
            const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(grid->getSummaryField(s));
            // A field that is not a summary still gets a line, so the lines match the count
            // printed above them.
            const CString name = summary ? summary->getSummaryName(RDSummaryFieldDefinition::LongNameForm, false)
                                         : CString(u"not a summary");
            std::printf("        %s\n", TerminalSafe(name.view()).c_str());
        }
    }
}
