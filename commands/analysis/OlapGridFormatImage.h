#pragma once
// The heading formats of an OLAP grid's rows and columns, kept by its
// change command so that undo gives them back after the grid is laid out
// again. One block for the rows and one for the columns, each holding, for
// every row (column) in order, a 16-bit flag and, when it is 1, the formats
// of its heading field (object format, border, font and colour, field
// format), then a 16-bit flag and, when it is 1, those of its label (object
// format and border), each format as its class and its option values. The
// number of entries of each block is kept beside it.
#include "commands/analysis/AnalysisObjectState.h"

#include <cstdint>

class RDGridObject;
class RDFieldManager;

class OlapGridFormatImage {
public:
    [[nodiscard]] uint32_t write(RDGridObject& grid);
    // The formats given to the same headings and labels; a row or column
    // the grid no longer has is passed over, one it has anew keeps its own.
    [[nodiscard]] uint32_t read(RDGridObject& grid, RDFieldManager* fields) const;

private:
    AnalysisStateImage m_rows;
    AnalysisStateImage m_columns;
    int32_t m_rowCount = 0;
    int32_t m_columnCount = 0;
};
