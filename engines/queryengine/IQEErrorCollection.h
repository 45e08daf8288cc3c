#pragma once
// The engine's error collection: what the engine's COM error object offers
// beside IErrorInfo when a failure has several causes (a driver's list of
// diagnostics), each an error record with its own result and text, in the
// order the engine met them.
#include "platform/com/IDispatch.h"

struct IQEErrorRecord : IDispatch {
    // The component that raised the error; null when unknown.
    virtual HRESULT getSource(BSTR* source) = 0;
    // The failing result the record stands for.
    virtual HRESULT getResult(LONG* result) = 0;
    // A new BSTR the caller frees; null when the record has no text.
    virtual HRESULT getDescription(BSTR* description) = 0;

protected:
    ~IQEErrorRecord() = default;
};

struct IQEErrorCollection : IDispatch {
    // Appends a record of `result` with `description` (null for none).
    virtual HRESULT add(LONG result, LPCOLESTR description) = 0;
    virtual HRESULT clear() = 0;
    // The record at `index`, from 0, with a reference; DISP_E_BADINDEX past
    // the end.
    virtual HRESULT getItem(LONG index, IQEErrorRecord** record) = 0;
    virtual HRESULT getCount(LONG* count) = 0;

protected:
    ~IQEErrorCollection() = default;
};
