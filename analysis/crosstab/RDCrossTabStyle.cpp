/*
 * Saves, restores and fills in the cross-tab's display options on top of those of the grid style.
 * writeLayout and readLayout are mirror images: the base form, two words, two longs, the grid-line
 * flags, then the label switch. The stream carries no tags for these values here, so a change of
 * order or width in one method must be made in the other as well.
 */
#include "analysis/crosstab/RDCrossTabStyle.h"

#include "analysis/crosstab/CrossTabDescription.h"

#include "foundation/object/CSArchive.h"

uint32_t RDCrossTabStyle::writeLayout(CSArchive& archive) const
{
    if (uint32_t status = RDGridStyle::writeLayout(archive))
        return status;
    for (uint16_t word : {suppressRowGrandTotals, suppressColumnGrandTotals})
        if (uint32_t status = archive.writeWordSafe(word))
            return status;
    for (int32_t option : {rowOption, columnOption})
        if (uint32_t status = archive.writeLongSafe(option))
            return status;
    for (uint16_t flag : gridLineFlags)
        if (uint32_t status = archive.writeWordSafe(flag))
            return status;
    return archive.writeWordSafe(showSummaryLabels);
}

uint32_t RDCrossTabStyle::readLayout(CSArchive& archive)
{
    if (uint32_t status = RDGridStyle::readLayout(archive))
        return status;
    // Pointers are looped over so that the members themselves are filled. A failed read returns at
    // once, leaving the options read so far changed and the later ones as they were.
    for (uint16_t* word : {&suppressRowGrandTotals, &suppressColumnGrandTotals})
        if (uint32_t status = archive.readWordSafe(*word))
            return status;
    for (int32_t* option : {&rowOption, &columnOption})
        if (uint32_t status = archive.readLongSafe(*option))
            return status;
    for (uint16_t& flag : gridLineFlags)
        if (uint32_t status = archive.readWordSafe(flag))
            return status;
    return archive.readWordSafe(showSummaryLabels);
}

void RDCrossTabStyle::applyDescription(const CrossTabDescription& description)
{
    // One description value drives both grid words, which keeps them equal after this call.
    showGridLines = description.showGrid;
    showGrid = description.showGrid;
    gridValue = description.gridValue;
    suppressRowGrandTotals = description.suppressRowGrandTotals;
    suppressColumnGrandTotals = description.suppressColumnGrandTotals;
    repeatRowLabels = description.repeatRowLabels;
    keepColumnsTogether = description.keepColumnsTogether;
    suppressEmptyRows = description.suppressEmptyRows;
    suppressEmptyColumns = description.suppressEmptyColumns;
    columnTotalsOnTop = description.columnTotalsOnTop;
    rowTotalsOnLeft = description.rowTotalsOnLeft;
    indentRowLabels = description.indentRowLabels;
    rowLabelIndent = description.rowLabelIndent;
    rowOption = description.rowOption;
    columnOption = description.columnOption;
    formattingOptions = description.formattingOptions;
    showSummaryLabels = description.showSummaryLabels;
}
