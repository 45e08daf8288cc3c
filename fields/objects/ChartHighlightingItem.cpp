#include "fields/objects/ChartHighlightingItem.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"

#include <utility>

IMPLEMENT_DYNAMIC(ChartHighlightingItem, RDHighlightingItem)

void ChartHighlightingItem::swapValues()
{
    std::swap(firstValue, secondValue);
}

bool ChartHighlightingItem::isEvaluableWhileReading() const
{
    const RDFieldDefinitionInterface* field = getComparedField();
    if (!field)
        return false;
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    if (!summary)
        return !field->isWhilePrintingRecords();
    for (const RDFieldDefinition* part : {summary->getSummarizedField(), summary->getSecondField()}) {
        if (part && part != field && part->isWhilePrintingRecords())
            return false;
    }
    return true;
}

bool ChartHighlightingItem::comparesField(const RDFieldDefinitionInterface* field) const
{
    const RDFieldDefinitionInterface* own = getComparedField();
    if (!field || !own)
        return false;
    if (field == own)
        return true;
    // A summary of a chart is often an equal copy of the one the item was
    // made on.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    const auto* ownSummary = dynamic_cast<const RDSummaryFieldDefinition*>(own);
    return summary && ownSummary && summary->hasSameSummaryOptions(*ownSummary)
        && summary->getGroupNumber() == ownSummary->getGroupNumber();
}

bool ChartHighlightingItem::holdsFor(const RDHighlightingValue& value) const
{
    const RDHighlightingValue& x = firstValue;
    const RDHighlightingValue& y = secondValue;
    switch (operatorCode) {
    case 0:
        return value.isEqual(x);
    case 1:
        return !value.isEqual(x);
    case 2:
        return value.isLessThan(x);
    case 3:
        return value.isLessThan(x) || value.isEqual(x);
    case 4:
        return !value.isLessThan(x) && !value.isEqual(x);
    case 5:
        return !value.isLessThan(x);
    case 6:
        return !value.isLessThan(x) && (value.isLessThan(y) || value.isEqual(y));
    case 7:
        return value.isLessThan(x) || (!value.isLessThan(y) && !value.isEqual(y));
    default:
        return false;
    }
}

uint32_t ChartHighlightingItem::getColourFor(const RDFieldDefinitionInterface* field, const void* rawValue,
    int32_t valueType, bool caseSensitive) const
{
    if (!comparesField(field))
        return NoRiserColour;
    RDHighlightingValue value;
    const bool textCase = caseSensitive && valueType == RDFieldDefinitionInterface::StringType;
    if (!RDHighlightingValue::createHighlightingValue(valueType, rawValue, textCase, false, value))
        return NoRiserColour;
    if (value.hasEmptyDisplayText() && operatorCode != 0 && operatorCode != 1)
        return NoRiserColour;
    return holdsFor(value) ? riserColour : NoRiserColour;
}
