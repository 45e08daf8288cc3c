#pragma once
// What a value grid asks of the cross-tab or OLAP grid object whose content
// it holds. The grid objects live in the analysis subsystem, above this
// one; it installs an implementation of this face for each grid object.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DSDataValue;
class DSGridGroup;
class RDFieldDefinition;

class DSGridObjectView {
public:
    virtual ~DSGridObjectView() = default;

    virtual bool isOlapGridObject() const = 0;
    // The totals-first style options of rows and of columns.
    virtual bool rowTotalsFirst() const = 0;
    virtual bool columnTotalsFirst() const = 0;
    // The grouping levels of rows and of columns.
    virtual int32_t getRowCount() const = 0;
    virtual int32_t getColumnCount() const = 0;
    // The dimension a row (column) level belongs to; every level of a
    // cross-tab is dimension 0.
    virtual int32_t getRowDimension(int32_t level) const { (void)level; return 0; }
    virtual int32_t getColumnDimension(int32_t level) const { (void)level; return 0; }
    // An OLAP grid object with at least one column dimension.
    virtual bool hasColumnDimension() const { return false; }
    // The OLAP grid object's cube names its members in brackets joined by
    // dots (an OLE DB for OLAP cube).
    virtual bool namesMembersInBrackets() const { return false; }
    // The definition group of a row (column) level: its name, whether its
    // condition suppresses its label, whether it is in specified order.
    virtual CString getGroupName(bool row, int32_t level) const = 0;
    virtual bool suppressesLabel(bool row, int32_t level) const { (void)row; (void)level; return false; }
    virtual bool isSpecifiedOrder(bool row, int32_t level) const { (void)row; (void)level; return false; }
    // The value the definition group computes from a header's three values
    // and its others bit (for specified order and others groups); none when
    // it computes none.
    virtual DSDataValue* computeGroupValue(const DSGridGroup& header) const { (void)header; return nullptr; }
    // The row (column) group of an OLAP grid that shows the members of
    // `dimension` (its name) at `level` (0 the top level; the nearest shown
    // level when that one is not): its index, and the field of its
    // condition; -1 when the grid does not show the dimension.
    // Over the rows (columns) in order, up to the first without a level
    // field: the smallest level shown of the axis's dimension numbered
    // `dimensionIndex` (0 the first the axis shows); -1 when none.
    virtual int32_t findFirstLevelOfDimension(bool row, int32_t dimensionIndex) const
    {
        (void)row;
        (void)dimensionIndex;
        return -1;
    }
    virtual int32_t findOlapGroup(bool row, const CString& dimension, int32_t level, RDFieldDefinition*& field) const
    {
        (void)row;
        (void)dimension;
        (void)level;
        field = nullptr;
        return -1;
    }
};
