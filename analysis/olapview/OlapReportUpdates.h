#pragma once
// Report content outside an OLAP grid that names members of the grid's
// cube by text, brought in line with the server: the named groups of
// specified-order groups on OLAP level fields, and the slicer members of
// charts and maps based on an OLAP grid.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class RDFieldDefinitionInterface;
class RDOlapGridDefinition;
class RDOlapGridObject;
class RDOlapGridQualifyDimCondition;
class RDOlapValueGridDefinition;
class RDReportDefinition;
class RDValueRangeList;

// `text` in double quotes with each double quote inside doubled: a formula
// literal whatever the text holds.
CString QuoteFormulaText(const CString& text);
// Whether `field` is a level field of the condition's dimension: its table
// is named after the dimension (or its safe form) and its formula form
// holds ", Level ".
bool FieldBelongsToQualifyDimension(const RDOlapGridQualifyDimCondition* condition,
    const RDFieldDefinitionInterface* field);

// Once per report definition: every specified-order group on a database
// field of one of the definition's slicer dimensions gets each named
// group's member looked up on the server and its condition rewritten as
// the field's formula form, " = " and the member's identifying text as a
// quoted literal. 14596 without report, cube, or for a cube of neither
// server kind; 31779 for a dimension the view lacks; 31776 for a member
// the server does not know (that group keeps its old options).
[[nodiscard]] uint32_t UpdateOlapGroupConditions(RDOlapGridDefinition& definition);
// For the first grid on a version-8 OLE DB for OLAP cube that has
// parameters.
[[nodiscard]] uint32_t UpdateReportOlapGroupConditions(RDReportDefinition* report);
// The slicer members of every Essbase grid rebound, then the group
// conditions of the first one with parameters.
[[nodiscard]] uint32_t UpdateEssbaseGrids(RDReportDefinition* report);
[[nodiscard]] uint32_t RebindEssbaseSlicerMembers(RDOlapGridDefinition& definition);
// Every chart or map of the report based on `grid` has its slicer members
// bound.
[[nodiscard]] uint32_t UpdateOlapChartsOfGrid(RDReportDefinition& report, RDOlapGridObject& grid);
// On a view of its own, made for this binding only: each slicer condition
// of the chart's value grid takes the member's current identifying text.
// An OLE DB for OLAP grid's chart is bound only once after it took its
// layout from the grid, an Essbase one every time.
[[nodiscard]] uint32_t BindOlapChartSlicerMembers(RDOlapValueGridDefinition& valueGrid);
// Every range whose condition (after its first character) holds the
// quoted name gets `condition`; with none, a new range of that name goes
// first. 14594 when memory runs out.
[[nodiscard]] uint32_t ReplaceValueRangesForName(const CString& name, const CString& condition,
    RDValueRangeList& ranges);
