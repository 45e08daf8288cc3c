/*
 * Turns a column into a row or a row into a column by handing it to takeOverOtherAxis.
 */
#include "analysis/olap/definition/RDOlapGridColumn.h"
#include "analysis/olap/definition/RDOlapGridRow.h"

IMPLEMENT_SERIAL(RDOlapGridRow, RDGridRow, 1)
IMPLEMENT_SERIAL(RDOlapGridColumn, RDGridColumn, 1)

RDOlapGridRow::RDOlapGridRow(RDOlapGridColumn*& column)
{
    takeOverOtherAxis(column);
}

RDOlapGridColumn::RDOlapGridColumn(RDOlapGridRow*& row)
{
    takeOverOtherAxis(row);
}
