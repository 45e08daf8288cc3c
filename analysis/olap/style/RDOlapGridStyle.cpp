/*
 * Copies the settings of a layout description field by field into an OLAP grid style, picking each
 * option word by its fixed position.
 */
#include "analysis/olap/style/RDOlapGridStyle.h"

#include "analysis/olap/style/VGridObjectLayoutDesc.h"

// The grid style has no run-time class of its own.
IMPLEMENT_DYNAMIC(RDOlapGridStyle, CSObject)

void applyLayoutStyle(RDOlapGridStyle& style, const VGridObjectLayoutDesc& layout)
{
    // One word drives both switches, so a layout cannot set them apart: word 0 of 0 turns both
    // off.
    style.showGridLines = layout.getOptionWord(0);
    style.showGrid = layout.getOptionWord(0);
    style.keepColumnsTogether = layout.getOptionWord(3);
    style.repeatRowLabels = layout.getOptionWord(4);
    style.suppressEmptyRows = layout.getOptionWord(5);
    style.suppressEmptyColumns = layout.getOptionWord(6);
    style.columnTotalsOnTop = layout.getOptionWord(7);
    style.rowTotalsOnLeft = layout.getOptionWord(8);
    style.indentRowLabels = layout.getOptionWord(9);
    style.rowLabelIndent = static_cast<int32_t>(layout.getIndentWidth());
    style.formattingOptions = layout.getGridLineOptions();
}
