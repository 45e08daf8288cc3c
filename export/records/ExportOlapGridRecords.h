#pragma once
// The grid export records of an OLAP grid: its grid object record (object
// kind 7: a heading record per row and column grouping, each naming its
// dimension's field, after the grand total's; the grid's summaries, lines
// and style options; 1 at 46) and the grid record of its fetched cells.
// Heading rows come first, one per column grouping (at least one); each
// data row holds a heading slot per row grouping (at least one) and one
// slot per visible column. Heading cells carry their member's text, data
// cells the OLAP grid cell's number (8 bytes); rows keep level 0, kind 0,
// and no empty row or column is marked. An outer dimension's member heads
// the run of inner members it spans (span at 26, its box over theirs) in
// the slot of the run's first row (column). At 34 and 38, per dimension of
// each axis, how many of its members the grid's positions span.
//
// A section heading that shows something (placed, with a dimension) is
// the grid object record's object at 42 (1 at 38), and each of its rows
// an object-list record of the grid record (14/16) naming its labels.
#include "export/records/ExportRecord.h"

#include <memory>

class DSOLAPGrid;
class RDOlapGridObject;
class RDOlapGridSectionHeadingObject;
struct ExportRecordContext;

// 0, or 2 when memory runs out; 5 for a grid without definition.
[[nodiscard]] uint32_t CreateGridObjectRecord(
    std::unique_ptr<ExportRecord>& out, const RDOlapGridObject& object, ExportRecordContext& context);

// The grid record of `grid`, fetched for `object`: 0, or 2 when memory
// runs out (nothing half built is handed out); 5 for a grid without
// definition. Cells stand where the definition sizes the rows and columns
// (ExportGridLayout); with a `context` each heading cell carries the object
// record of its grouping's heading, each data cell that of its definition
// cell's summary object.
[[nodiscard]] uint32_t CreateGridRecord(std::unique_ptr<ExportRecord>& out, const RDOlapGridObject& object,
    DSOLAPGrid& grid, ExportRecordContext* context = nullptr);

// The kind record of a section heading's object record (kind 10): 1 at 8
// when it stands above the grid, at 12 how many dimensions it shows. 0, or
// 2 when memory runs out.
[[nodiscard]] uint32_t CreateOlapHeadingRecord(
    std::unique_ptr<ExportRecord>& out, const RDOlapGridSectionHeadingObject& heading);
