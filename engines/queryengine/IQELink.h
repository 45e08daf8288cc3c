#pragma once
// A link from a field of one table to a field of another.
#include "platform/com/IDispatch.h"

// Comparison operators.
constexpr LONG QELinkEqual = 4;
constexpr LONG QELinkNotEqual = 8;
constexpr LONG QELinkLessThan = 16;
constexpr LONG QELinkLessOrEqual = 32;
constexpr LONG QELinkGreaterThan = 64;
constexpr LONG QELinkGreaterOrEqual = 128;
// Link types.
constexpr LONG QELinkInner = 1;
constexpr LONG QELinkLeftOuter = 2;
constexpr LONG QELinkRightOuter = 4;
constexpr LONG QELinkFullOuter = 8;
// The link types of look-up links, which read the destination's records for
// each source record: in parallel, in series, or as their product.
constexpr LONG QELinkLookupParallel = 64;
constexpr LONG QELinkLookupSeries = 128;
constexpr LONG QELinkLookupProduct = 256;

struct IQELink : IDispatch {
    // The fields are columns (they answer IQEField).
    virtual HRESULT getFromField(IDispatch** field) = 0;
    virtual HRESULT setFromField(IDispatch* field) = 0;
    virtual HRESULT getToField(IDispatch** field) = 0;
    virtual HRESULT setToField(IDispatch* field) = 0;
    virtual HRESULT getOperator(LONG* comparison) = 0;
    virtual HRESULT setOperator(LONG comparison) = 0;
    virtual HRESULT getLinkType(LONG* type) = 0;
    virtual HRESULT setLinkType(LONG type) = 0;
    virtual HRESULT getLinkOption(LONG* option) = 0;

protected:
    ~IQELink() = default;
};
