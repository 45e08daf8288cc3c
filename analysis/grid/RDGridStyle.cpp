/*
 * Holds a grid's display options and formats, counts the style's users and turns group positions
 * into format entries. Both lookups fold a position through levelOf and answer null when the list
 * has no such entry. writeLayout and readLayout go through the same fields in the same order, so a
 * change to one needs the same change in the other.
 */
#include "analysis/grid/RDGridStyle.h"

#include "foundation/object/CSArchive.h"

#include <utility>

void RDGridStyle::release()
{
    if (useCount > 0)
        --useCount;
    // The count starts at 0, so a release with no addUse before it deletes the style too. The
    // caller must not touch the style after its last release.
    if (useCount == 0)
        delete this;
}

void RDGridStyle::transpose()
{
    std::swap(suppressEmptyRows, suppressEmptyColumns);
    std::swap(columnTotalsOnTop, rowTotalsOnLeft);
    formattingOptions.transpose();
}

const ObjectInGridFmtOptions* RDGridStyle::getGridCellFormat(const ObjectInGridFmtOptionsArray& formats,
    int32_t rowLevel, int32_t columnLevel)
{
    // levelOf lets negatives through: row 1, column -1 would give 3 * 1 - 1 = 2, an entry of row
    // level 0. Row 1, column 5 gives 3 * 1 + 2 = 5.
    if (rowLevel < 0 || columnLevel < 0)
        return nullptr;
    const size_t index = static_cast<size_t>(3 * levelOf(rowLevel) + levelOf(columnLevel));
    return index < formats.size() ? formats[index].get() : nullptr;
}

const TextAndFieldLabelInGridFmt* RDGridStyle::getLabelFormat(const TextAndFieldLabelInGridFmtArray& formats,
    int32_t position)
{
    if (position < 0)
        return nullptr;
    const size_t level = static_cast<size_t>(levelOf(position));
    return level < formats.size() ? formats[level].get() : nullptr;
}

uint32_t RDGridStyle::writeLayout(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(showGridLines))
        return status;
    if (uint32_t status = archive.writeWordSafe(showGrid))
        return status;
    if (uint32_t status = archive.writeDwordSafe(gridValue))
        return status;
    for (uint16_t word : {repeatRowLabels, keepColumnsTogether, suppressEmptyRows, suppressEmptyColumns,
             columnTotalsOnTop, rowTotalsOnLeft, indentRowLabels})
        if (uint32_t status = archive.writeWordSafe(word))
            return status;
    return archive.writeLongSafe(rowLabelIndent);
}

uint32_t RDGridStyle::readLayout(CSArchive& archive)
{
    if (uint32_t status = archive.readWordSafe(showGridLines))
        return status;
    if (uint32_t status = archive.readWordSafe(showGrid))
        return status;
    if (uint32_t status = archive.readDwordSafe(gridValue))
        return status;
    // A failure part way leaves the fields read so far changed.
    for (uint16_t* word : {&repeatRowLabels, &keepColumnsTogether, &suppressEmptyRows, &suppressEmptyColumns,
             &columnTotalsOnTop, &rowTotalsOnLeft, &indentRowLabels})
        if (uint32_t status = archive.readWordSafe(*word))
            return status;
    return archive.readLongSafe(rowLabelIndent);
}
