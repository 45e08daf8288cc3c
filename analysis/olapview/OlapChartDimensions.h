#pragma once
// The one or two dimensions of an OLAP grid that a chart or map based on
// it shows, chosen by the chart's layout kind from the grid's distinct row
// and column dimensions, each with a name and a number.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDGridObject;
class RDOlapDimensionSelection;
class RDOlapGridObject;

// Layout kinds: 0 rows, 1 columns, 2 a row then a column, 3 a column then
// a row; another value chooses nothing.
constexpr uint32_t OlapChartRows = 0;
constexpr uint32_t OlapChartColumns = 1;
constexpr uint32_t OlapChartRowThenColumn = 2;
constexpr uint32_t OlapChartColumnThenRow = 3;
// The number mode that makes every number 0.
constexpr uint32_t OlapChartZeroNumbers = 1;

// `names` and `numbers` get two entries each (position 0 the first
// dimension, 1 the second; an empty name and 0 where none is chosen).
// `secondDimension` lets kinds 0 and 1 take a second dimension of the same
// axis. Both lists stay empty when memory runs out.
void ChooseOlapChartDimensions(uint32_t layoutKind, const RDOlapGridObject& grid, uint16_t secondDimension,
    uint32_t numberMode, const std::vector<CString>& previousNames, const std::vector<uint32_t>& previousNumbers,
    std::vector<uint32_t>& numbers, std::vector<CString>& names);
// The same for any grid object: nothing chosen (two empty names, two 0)
// for one that is no OLAP grid. Installed as the value grids' chooser by
// InstallOlapChartDimensions.
void ChooseOlapChartDimensionsOfGrid(uint32_t layoutKind, const RDGridObject& grid, uint16_t secondDimension,
    uint32_t numberMode, const std::vector<CString>& previousNames, const std::vector<uint32_t>& previousNumbers,
    std::vector<uint32_t>& numbers, std::vector<CString>& names);
void InstallOlapChartDimensions();
// 0 in number mode 1; else the dimension's first index plus the previous
// number kept for the same name (position 0 first, then 1; exact names).
void GetOlapChartDimensionNumber(uint32_t numberMode, const std::vector<CString>& previousNames,
    const std::vector<uint32_t>& previousNumbers, const RDOlapDimensionSelection& dimension, uint32_t& number);
