#pragma once
// Binding an OLAP grid's definition to its live query view: the cube opened
// and attached, every dimension moved to the orientation and place the
// definition gives, the stored member selections and slicer members
// applied, and each row, column and condition (the section heading's too)
// given its dimension object.
// Every user of a grid's view calls RefreshOlapGrid first; on a bound view
// it changes nothing.
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

class RDOlapCubeInfo;
class RDOlapDimensionSelection;
class RDOlapGridDefinition;
class RDOlapGridObject;
class RDOlapGridQualifyDimCondition;

// The definition's viewpoint as a query view; empty without one.
ComPtr<IOlapView> GetOlapGridView(const RDOlapGridDefinition& definition);
// 14596 without cube information or grid, 31776 for a grid without view.
// When the layout fails part way, the view's axes are put back as they
// were and the grid stays unbound, so the next call lays it out again.
[[nodiscard]] uint32_t RefreshOlapGrid(RDOlapCubeInfo* cubeInfo, RDOlapGridObject* grid);
// The bound view's row dimensions moved to its columns and its column
// dimensions to its rows, each axis keeping its order, after the
// definition was pivoted; 0 without a view, 31779 when the server refuses
// a move.
[[nodiscard]] uint32_t PivotOlapGridView(RDOlapGridDefinition& definition);
// The view laid out from the definition; 0 when the grid has no column
// dimension, 31779 when a dimension the definition names is missing or
// the server refuses a move.
[[nodiscard]] uint32_t RebuildOlapViewLayout(RDOlapGridDefinition& definition);
// True unless the dimension's text 1 names a distinct column or row
// dimension of the definition or the first name of one of its slicer
// conditions; true as well when the text cannot be read.
bool IsDimensionUnusedByGrid(RDOlapGridDefinition& definition, IOlapDimension* dimension);
// The dimension's selection made again from `selection`: all members when
// its value is 0, else each member path added (and expanded for 1,
// collapsed for 2). 0 without a selection.
[[nodiscard]] uint32_t ApplyDimensionSelection(const RDOlapDimensionSelection* selection, IOlapDimension* dimension,
    const RDOlapCubeInfo& cubeInfo);
// The condition's stored member made the dimension's current member; the
// member's identifying text becomes the condition's member name.
[[nodiscard]] uint32_t ApplySlicerMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension* dimension,
    const RDOlapCubeInfo& cubeInfo);
[[nodiscard]] uint32_t ApplyEssbaseSlicerMember(RDOlapGridQualifyDimCondition& condition, IOlapDimension* dimension);
// Every row and column without a save info gets one from the selected
// level range of its dimension object (shared by the groups of one
// dimension run); the last failing read's status.
[[nodiscard]] uint32_t SaveOlapSelectedLevelRanges(RDOlapGridDefinition& definition);
