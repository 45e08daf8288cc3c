#pragma once
// The grid style of an OLAP grid: the grid style itself under its own
// run-time class. The designer's layout description carries ten option
// words; applyLayoutStyle moves them into the style's words.
#include "analysis/grid/RDGridStyle.h"

class VGridObjectLayoutDesc;

class RDOlapGridStyle : public RDGridStyle {
    DECLARE_DYNAMIC(RDOlapGridStyle)
public:
    RDOlapGridStyle() = default;
    ~RDOlapGridStyle() override = default;
};

// The layout's words into the style: word 0 sets both grid switches, words
// 3 to 9 the display options, then the indent width and the grid lines.
// Words 1 and 2 are the definition's (cell sizes and fetch option).
void applyLayoutStyle(RDOlapGridStyle& style, const VGridObjectLayoutDesc& layout);
