#pragma once
// What the component keeps about sorts, filters and subtotals of a view:
// each orientation's filter (its conditions) and sort list (entries with a
// flag), the view's collection of special fields, the values a heading
// carries for those fields and the description of a heading's sort. Totals
// also tell their name and type. Ids continue the component's numbering.
#include "engines/olap/IOlapComponent.h"

constexpr CLSID CLSID_OlapHeading = OlapComponentGuid(0x40);

constexpr IID IID_IOlapOrientationState = OlapComponentGuid(0x150);
constexpr IID IID_IOlapFilter = OlapComponentGuid(0x151);
constexpr IID IID_IOlapSortList = OlapComponentGuid(0x152);
constexpr IID IID_IOlapSortEntry = OlapComponentGuid(0x153);
constexpr IID IID_IOlapViewFields = OlapComponentGuid(0x154);
constexpr IID IID_IOlapFields = OlapComponentGuid(0x155);
constexpr IID IID_IOlapField = OlapComponentGuid(0x156);
constexpr IID IID_IOlapHeading = OlapComponentGuid(0x157);
constexpr IID IID_IOlapHeadingValues = OlapComponentGuid(0x158);
constexpr IID IID_IOlapHeadingValue = OlapComponentGuid(0x159);
constexpr IID IID_IOlapSortDescription = OlapComponentGuid(0x15A);
constexpr IID IID_IOlapTotalDescription = OlapComponentGuid(0x15B);

struct IOlapFilter;
struct IOlapSortList;

// Answered by an orientation beside IOlapOrientation.
struct IOlapOrientationState : IUnknown {
    virtual HRESULT getFilter(IOlapFilter** filter) = 0;
    virtual HRESULT getSortList(IOlapSortList** sorts) = 0;

protected:
    ~IOlapOrientationState() = default;
};

struct IOlapFilter : IUnknown {
    // The number of conditions.
    virtual HRESULT getCount(LONG* count) = 0;
    virtual HRESULT addCondition(LPCOLESTR condition) = 0;
    virtual HRESULT clear() = 0;

protected:
    ~IOlapFilter() = default;
};

struct IOlapSortEntry;

struct IOlapSortList : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapSortEntry** entry) = 0;
    virtual HRESULT add(LPCOLESTR description, VARIANT_BOOL flag) = 0;

protected:
    ~IOlapSortList() = default;
};

struct IOlapSortEntry : IUnknown {
    virtual HRESULT getFlag(VARIANT_BOOL* flag) = 0;

protected:
    ~IOlapSortEntry() = default;
};

struct IOlapFields;

// Answered by a view beside IOlapView.
struct IOlapViewFields : IUnknown {
    virtual HRESULT getFields(IOlapFields** fields) = 0;

protected:
    ~IOlapViewFields() = default;
};

struct IOlapField;

struct IOlapFields : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapField** field) = 0;
    // `reserved` is 0; `field` may be null.
    virtual HRESULT add(LPCOLESTR name, LONG type, LONG reserved, IOlapField** field) = 0;
    // Makes the view use the fields; counted.
    virtual HRESULT apply() = 0;
    virtual HRESULT getApplyCount(LONG* count) = 0;

protected:
    ~IOlapFields() = default;
};

struct IOlapField : IUnknown {
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT getType(LONG* type) = 0;

protected:
    ~IOlapField() = default;
};

struct IOlapHeadingValues;

// A row or column heading of a view's result and the field values it
// carries. The stand-in makes free-standing headings by class id, filled
// through addValue.
struct IOlapHeading : IUnknown {
    virtual HRESULT getValues(IOlapHeadingValues** values) = 0;
    virtual HRESULT addValue(LPCOLESTR fieldName, const VARIANT& value) = 0;

protected:
    ~IOlapHeading() = default;
};

struct IOlapHeadingValue;

struct IOlapHeadingValues : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapHeadingValue** value) = 0;

protected:
    ~IOlapHeadingValues() = default;
};

struct IOlapHeadingValue : IUnknown {
    virtual HRESULT getFieldName(BSTR* name) = 0;
    // The caller clears `value`.
    virtual HRESULT getValue(VARIANT* value) = 0;

protected:
    ~IOlapHeadingValue() = default;
};

// Answered by the object a sorts value holds.
struct IOlapSortDescription : IUnknown {
    virtual HRESULT getDescription(BSTR* description) = 0;

protected:
    ~IOlapSortDescription() = default;
};

// Answered by a total beside IOlapTotal.
struct IOlapTotalDescription : IUnknown {
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT getType(LONG* type) = 0;

protected:
    ~IOlapTotalDescription() = default;
};

// A sort description object of the stand-in, for heading values; null when
// memory runs out.
IUnknown* CreateOlapSortDescription(LPCOLESTR description);
