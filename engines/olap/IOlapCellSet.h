#pragma once
// The cell set of a query view: one value per crossing of a row position
// and a column position (the positions of an axis are every combination of
// the members of its dimensions, the outermost dimension first and the
// innermost turning fastest; an axis without dimensions has one position,
// the whole cube), counted from ordinal 0 along the row. A dimension shows
// the members it is opened to (IOlapDimensionLevels).
// A cell holds the first measure summed over the facts under its members,
// or null when none lie there. Made by class id and opened on a view.
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

#include "engines/olap/IOlapComponent.h"

constexpr CLSID CLSID_OlapCellSet = OlapComponentGuid(0x06);
constexpr IID IID_IOlapCellSet = OlapComponentGuid(0x170);
constexpr IID IID_IOlapCellEnumerator = OlapComponentGuid(0x171);

// The most cells one cell set computes.
constexpr LONG OlapMostCells = 4 * 1024 * 1024;

struct IOlapCellEnumerator : IUnknown {
    virtual HRESULT isAtEnd(VARIANT_BOOL* end) = 0;
    // The current cell's value: VT_R8, VT_I4, VT_CY, VT_NULL or VT_ERROR.
    virtual HRESULT getValue(VARIANT* value) = 0;
    virtual HRESULT moveNext() = 0;
};

struct IOlapCellSet : IUnknown {
    // The view's axes as they are now, and their cells computed. E_FAIL
    // for an object that is no view of this component or a view without a
    // cube, E_OUTOFMEMORY past OlapMostCells.
    virtual HRESULT open(IUnknown* view) = 0;
    virtual HRESULT getPositionCount(LONG axis, LONG* count) = 0;
    // Where the enumerator starts; beyond the last cell it is at its end.
    virtual HRESULT setFirstOrdinal(LONG ordinal) = 0;
    virtual HRESULT getCells(IOlapCellEnumerator** cells) = 0;
};
