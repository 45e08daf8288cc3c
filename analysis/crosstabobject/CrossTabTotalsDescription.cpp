/*
 * Tells the totalling code what a cross-tab sums and groups by, and installs the function that
 * does so along with the two totalling parts that go with it.
 */
#include "analysis/crosstabobject/CrossTabTotalsDescription.h"

#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/crosstab/DSSpilledCrossTabGridPart.h"
#include "totals/tree/DSLevelCrossTab.h"

bool DescribeCrossTabTotals(RDReportObject& object, DSCrossTabTotallerInfo::Description& description)
{
    auto* crossTab = dynamic_cast<RDCrossTabObject*>(&object);
    RDCrossTabDefinition* definition = crossTab ? crossTab->getCrossTabDefinition() : nullptr;
    // An object of another class arrives here with a null definition. No row and no column
    // groupings is refused, while a single grouping in either direction is enough.
    if (!definition || definition->countRowGroupings() + definition->countColumnGroupings() == 0)
        return false;
    // Clears what the caller passed in, since the vectors below are appended to. A summary refused
    // later leaves the description partly filled, so it counts only with a true answer.
    description = DSCrossTabTotallerInfo::Description{};
    description.object = crossTab;
    for (int32_t s = 0; s < definition->getSummaryCount(); ++s) {
        auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(definition->getSummaryField(s));
        if (!summary)
            return false;
        description.summaries.push_back(summary);
    }
    for (int32_t i = 0; i < definition->countRowGroupings(); ++i)
        description.rows.push_back(definition->getRowGroupCondition(i));
    for (int32_t i = 0; i < definition->countColumnGroupings(); ++i)
        description.columns.push_back(definition->getColumnGroupCondition(i));
    return true;
}

void InstallCrossTabTotalling()
{
    InstallDSCrossTabTotaller();
    InstallDSSpilledCrossTabGridPart();
    SetDSCrossTabDescriber(&DescribeCrossTabTotals);
}
