/*
 * Builds the keys under which legend aliases are stored and turns a legend label into the text
 * shown. ChartSeriesSummaryName decides whether a grid row stands for a summary and gets the key
 * from ChartSummaryKey. ChartLegendText then looks that key up among the style's aliases, so both
 * sides must form keys in exactly the same way.
 */
#include "analysis/chart/ChartSeriesNames.h"

#include "analysis/chart/RDChartLegendAlias.h"
#include "analysis/chart/RDChartStyle.h"
#include "analysis/valuegrid/RDCrossTabValueGridDefinition.h"
#include "analysis/valuegrid/RDStandardValueGridDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"

#include <string>

namespace {

CString bareFormulaName(const RDFieldDefinition* field)
{
    if (!field)
        return CString();
    // One brace is taken from each end and only where present, so "{Orders.Amount}" and
    // "Orders.Amount" give the same name.
    std::u16string name = field->getFormulaName().GetString();
    if (!name.empty() && name.front() == u'{')
        name.erase(0, 1);
    if (!name.empty() && name.back() == u'}')
        name.pop_back();
    return CString(name.c_str());
}

CString decimal(int32_t value)
{
    const std::string text = std::to_string(value);
    return CString(std::u16string(text.begin(), text.end()).c_str());
}

} // namespace

CString ChartSummaryKey(const RDFieldDefinition* summary)
{
    const auto* field = dynamic_cast<const RDSummaryFieldDefinitionBase*>(summary);
    if (!field)
        return CString(u"||||");
    const int32_t operation = field->getOperation();
    CString extra;
    // Operation 14 with parameter 5 on {Orders.Amount} gives "|14|Orders.Amount|5|". Operations
    // outside these ranges leave the extra part empty but keep its bars, as in
    // "|0|Orders.Amount||".
    if (operation >= 10 && operation <= 12)
        extra = bareFormulaName(field->getSecondField());
    else if ((operation >= 14 && operation <= 16) || operation == 18)
        extra = decimal(field->getOperationParameter());
    return CString(u"|") + decimal(operation) + CString(u"|") + bareFormulaName(field->getSummarizedField())
        + CString(u"|") + extra + CString(u"|");
}

CString ChartSeriesSummaryName(const RDValueGridDefinitionBase* grid, int32_t row)
{
    if (const auto* standard = dynamic_cast<const RDStandardValueGridDefinition*>(grid)) {
        if (standard->getGroupCount() != 1 || row < 0 || row >= standard->getSummaryCount())
            return CString();
        return ChartSummaryKey(standard->getSummaryField(row));
    }
    if (const auto* crossTab = dynamic_cast<const RDCrossTabValueGridDefinition*>(grid)) {
        if (crossTab->getSubdivide() || row != 0 || !crossTab->getSummaryField())
            return CString();
        // ChartSummaryKey accepts the wider base class, so this narrower test has to come first to
        // give an empty name for other kinds of summary field.
        if (!dynamic_cast<const RDSummaryFieldDefinition*>(crossTab->getSummaryField()))
            return CString();
        return ChartSummaryKey(crossTab->getSummaryField());
    }
    return CString();
}

CString ChartLegendText(const RDChartStyle& style, const CString& summaryName, const CString& label)
{
    CString key = label;
    // When the summary has the alias "Sales" and "Sales" has the alias "Revenue", the result is
    // "Revenue"; without the second alias it is "Sales". The label counts only when the summary
    // name is empty or has no alias.
    if (!summaryName.IsEmpty()) {
        if (const RDChartLegendAlias* alias = style.findLegendAlias(summaryName))
            key = alias->aliasText();
    }
    // The summary's alias stays when it has no alias of its own.
    if (const RDChartLegendAlias* alias = style.findLegendAlias(key))
        return alias->aliasText();
    return key;
}
