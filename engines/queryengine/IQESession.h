#pragma once
// The writer and reader of the engine's persisted session: the engine
// objects of a report, written to a stream (or an XML file for diagnosis)
// and read back by their numbers.
#include "platform/com/IDispatch.h"

struct IStream;

struct IQESessionWriter : IDispatch {
    virtual HRESULT setFile(LPCOLESTR xmlPath) = 0;
    virtual HRESULT setStream(IStream* stream) = 0;
    // `objects` is an array of objects; `kind` and `flag` tell a session
    // from a query description.
    virtual HRESULT writeObjects(const VARIANT& objects, LONG kind, LONG flag) = 0;
    virtual HRESULT close() = 0;
    // The number under which `object` is written.
    virtual HRESULT getObjectId(IDispatch* object, LONG* id) = 0;

protected:
    ~IQESessionWriter() = default;
};

struct IQESessionReader : IDispatch {
    virtual HRESULT setStream(IStream* stream) = 0;
    virtual HRESULT read(LONG kind) = 0;
    virtual HRESULT getObject(LONG id, IDispatch** object) = 0;

protected:
    ~IQESessionReader() = default;
};
