#include "analysis/grid/RDGridStyle.h"

#include <utility>

void RDGridStyle::release()
{
    if (useCount > 0)
        --useCount;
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
