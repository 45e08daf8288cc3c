#pragma once
// The in-memory engine's session writer and reader. The objects of a session
// stay in the engine: the stream receives only a small record naming the
// session, so a session is read back by the same engine in the same process.
// That is what the engine's callers need of it in their tests; the real
// engine writes the objects themselves.
#include "engines/queryengine/IQESession.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QESessionObjects.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <vector>

struct IStream;
class MemoryEngine;

// The objects of one written session, by number from 1.
using MemorySessionObjects = std::vector<ComPtr<IDispatch>>;

class MemorySessionWriter final
    : public QEObject<ComInterface<IQESessionWriter, IID_IQESessionWriter, IID_IDispatch>> {
public:
    static MemorySessionWriter* create(MemoryEngine* engine);

    // The in-memory engine writes no XML: E_NOTIMPL.
    HRESULT setFile(LPCOLESTR xmlPath) override;
    HRESULT setStream(IStream* stream) override;
    // `objects`: one object (VT_DISPATCH or VT_UNKNOWN) or a one-dimensional
    // array of them; each object gets the next number unless it has one.
    HRESULT writeObjects(const VARIANT& objects, LONG kind, LONG flag) override;
    // Keeps the session in the engine and writes its record to the stream;
    // E_UNEXPECTED without a stream.
    HRESULT close() override;
    // E_INVALIDARG for an object that was not written.
    HRESULT getObjectId(IDispatch* object, LONG* id) override;

private:
    explicit MemorySessionWriter(MemoryEngine* engine);
    ~MemorySessionWriter() override = default;

    ComPtr<MemoryEngine> m_engine;
    ComPtr<IStream> m_stream;
    QESessionObjects m_objects;
};

class MemorySessionReader final
    : public QEObject<ComInterface<IQESessionReader, IID_IQESessionReader, IID_IDispatch>> {
public:
    static MemorySessionReader* create(MemoryEngine* engine);

    HRESULT setStream(IStream* stream) override;
    // Reads the session's record; E_FAIL for a record that is damaged or
    // names no session of this engine.
    HRESULT read(LONG kind) override;
    // DISP_E_BADINDEX for a number the session does not have.
    HRESULT getObject(LONG id, IDispatch** object) override;

private:
    explicit MemorySessionReader(MemoryEngine* engine);
    ~MemorySessionReader() override = default;

    ComPtr<MemoryEngine> m_engine;
    ComPtr<IStream> m_stream;
    const MemorySessionObjects* m_objects = nullptr;
};
