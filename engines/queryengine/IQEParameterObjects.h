#pragma once
// The engine's description of a report parameter, which a report hands to
// the engine and takes back from it, and its companion objects: the value
// list that names the field whose values fill the pick list, the
// collection of default values, one value with its description, and the
// range a parameter is given as its value.
#include "platform/com/IDispatch.h"

constexpr CLSID CLSID_QEParameterValueList = {
    0xFF887379, 0x23F8, 0x4AE1, {0x9F, 0x4F, 0xBC, 0x8B, 0x16, 0xFF, 0x57, 0x35}};
constexpr IID IID_IQEParameterValueList = {
    0x14482D6D, 0x7B6E, 0x416D, {0xB2, 0x24, 0xD7, 0xAB, 0xCD, 0x5A, 0xDE, 0x9A}};
constexpr CLSID CLSID_QEParameterValues = {
    0xBE22056C, 0x5ECB, 0x4C1F, {0x9B, 0xD1, 0xE3, 0xDF, 0xA9, 0xF0, 0x71, 0xA0}};
constexpr IID IID_IQEParameterValues = {
    0xEBCCEEB0, 0xF136, 0x4166, {0x87, 0x74, 0x56, 0x81, 0xE9, 0x5A, 0xA1, 0x0E}};
constexpr CLSID CLSID_QEParameterValue = {
    0x2FFB3173, 0x3F22, 0x4B35, {0xA3, 0xE3, 0x73, 0x14, 0x15, 0xE2, 0xC9, 0x68}};
constexpr IID IID_IQEParameterValue = {
    0xD851518B, 0xF763, 0x4F3F, {0xB8, 0xE4, 0x84, 0xBB, 0x0F, 0xFF, 0xAB, 0x81}};

constexpr CLSID CLSID_QEParameterRange = {
    0x5C0E7A21, 0x94B3, 0x4F6D, {0x8E, 0x27, 0x3A, 0xC1, 0x6B, 0x52, 0xD0, 0x94}};
constexpr IID IID_IQEParameterRange = {
    0x7D4B19E6, 0x2C8F, 0x4A53, {0xB1, 0x0E, 0x95, 0x6F, 0x2D, 0x87, 0xC3, 0x41}};

constexpr CLSID CLSID_QECommandParameterValue = {
    0x3A6F0D52, 0xB1C4, 0x47E8, {0x9D, 0x15, 0x6E, 0x2B, 0xC8, 0x40, 0x7F, 0xA3}};
constexpr IID IID_IQECommandParameterValue = {
    0x8E21C7B4, 0x5D09, 0x4B6A, {0xA7, 0x3C, 0x14, 0xF6, 0x9B, 0x2E, 0x58, 0xD1}};

// A range handed to a parameter as its value: a lower and an upper bound,
// each either a value or open (VT_EMPTY), each included in the range or
// not. A new range is open at both ends, both ends included.
struct IQEParameterRange : IDispatch {
    virtual HRESULT getLowerBound(VARIANT* value) = 0;
    virtual HRESULT setLowerBound(const VARIANT& value) = 0;
    virtual HRESULT getLowerIncluded(VARIANT_BOOL* included) = 0;
    virtual HRESULT setLowerIncluded(VARIANT_BOOL included) = 0;
    virtual HRESULT getUpperBound(VARIANT* value) = 0;
    virtual HRESULT setUpperBound(const VARIANT& value) = 0;
    virtual HRESULT getUpperIncluded(VARIANT_BOOL* included) = 0;
    virtual HRESULT setUpperIncluded(VARIANT_BOOL included) = 0;

protected:
    ~IQEParameterRange() = default;
};

// One value the engine knows for a parameter of a stored procedure or
// command (a default, the value last used, an allowed value or range): the
// value, or a range's lower bound; a range's end value; whether it is a
// range; and the range's flags (1 the upper bound included, 2 the lower
// bound included, 4 no upper bound, 8 no lower bound). A new value is
// empty, no range, flags 0.
struct IQECommandParameterValue : IDispatch {
    virtual HRESULT getValue(VARIANT* value) = 0;
    virtual HRESULT setValue(const VARIANT& value) = 0;
    virtual HRESULT getEndValue(VARIANT* value) = 0;
    virtual HRESULT setEndValue(const VARIANT& value) = 0;
    virtual HRESULT isRange(VARIANT_BOOL* range) = 0;
    virtual HRESULT setRange(VARIANT_BOOL range) = 0;
    virtual HRESULT getRangeFlags(BYTE* flags) = 0;
    virtual HRESULT setRangeFlags(BYTE flags) = 0;

protected:
    ~IQECommandParameterValue() = default;
};

struct IQEParameterValue : IDispatch {
    virtual HRESULT getDescription(BSTR* text) = 0;
    virtual HRESULT setDescription(LPCOLESTR text) = 0;
    virtual HRESULT getValue(VARIANT* value) = 0;
    virtual HRESULT setValue(const VARIANT& value) = 0;

protected:
    ~IQEParameterValue() = default;
};

// Items are any objects; those that are values answer IQEParameterValue.
struct IQEParameterValues : IDispatch {
    virtual HRESULT getCount(LONG* count) = 0;
    // E_INVALIDARG past the end.
    virtual HRESULT getItem(LONG index, IDispatch** item) = 0;
    virtual HRESULT add(IDispatch* item) = 0;

protected:
    ~IQEParameterValues() = default;
};

struct IQEParameterValueList : IDispatch {
    virtual HRESULT getBrowseField(BSTR* name) = 0;
    virtual HRESULT setBrowseField(LPCOLESTR name) = 0;

protected:
    ~IQEParameterValueList() = default;
};

// Every property starts empty (null objects, VT_EMPTY-like zeros).
struct IQEParameterDescription : IDispatch {
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT setName(LPCOLESTR name) = 0;
    virtual HRESULT getValueType(LONG* type) = 0;
    virtual HRESULT setValueType(LONG type) = 0;
    virtual HRESULT getDisplayText(BSTR* text) = 0;
    virtual HRESULT setDisplayText(LPCOLESTR text) = 0;
    virtual HRESULT getValueList(IQEParameterValueList** list) = 0;
    virtual HRESULT setValueList(IQEParameterValueList* list) = 0;
    virtual HRESULT getDefaultValues(IQEParameterValues** values) = 0;
    virtual HRESULT setDefaultValues(IQEParameterValues* values) = 0;
    virtual HRESULT getMultipleValues(VARIANT_BOOL* multiple) = 0;
    virtual HRESULT setMultipleValues(VARIANT_BOOL multiple) = 0;
    // 1 for a parameter of the database (stored procedure or command), 0
    // for one of the report.
    virtual HRESULT getParameterType(LONG* type) = 0;
    virtual HRESULT setParameterType(LONG type) = 0;
    virtual HRESULT getNullValueEnabled(VARIANT_BOOL* enabled) = 0;
    virtual HRESULT setNullValueEnabled(VARIANT_BOOL enabled) = 0;
    virtual HRESULT getMinimum(IQEParameterValue** value) = 0;
    virtual HRESULT setMinimum(IQEParameterValue* value) = 0;
    virtual HRESULT getMaximum(IQEParameterValue** value) = 0;
    virtual HRESULT setMaximum(IQEParameterValue* value) = 0;
    virtual HRESULT getEditMask(BSTR* mask) = 0;
    virtual HRESULT setEditMask(LPCOLESTR mask) = 0;
    virtual HRESULT getSortMethod(LONG* method) = 0;
    virtual HRESULT setSortMethod(LONG method) = 0;
    virtual HRESULT getSortOnDescription(VARIANT_BOOL* sort) = 0;
    virtual HRESULT setSortOnDescription(VARIANT_BOOL sort) = 0;
    // 0: discrete off, 1: discrete values, 2: discrete values and ranges.
    virtual HRESULT getValueKind(LONG* kind) = 0;
    virtual HRESULT setValueKind(LONG kind) = 0;

protected:
    ~IQEParameterDescription() = default;
};
