#pragma once
// The SQLite engine's session writer and reader: a report's tables and
// links, with the connections and columns they stand on, written to a
// stream in the form of SqliteSessionRecord.h and made again from it by
// any engine of this kind.
#include "engines/queryengine/IQESession.h"
#include "engines/queryengine/QERef.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteObject.h"
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"

#include <vector>

struct IStream;
class SqliteEngine;

class SqliteSessionWriter final
    : public SqliteObject<ComInterface<IQESessionWriter, IID_IQESessionWriter, IID_IDispatch>> {
public:
    static SqliteSessionWriter* create();

    // Sessions are written to streams only: E_NOTIMPL.
    HRESULT setFile(LPCOLESTR xmlPath) override;
    HRESULT setStream(IStream* stream) override;
    // `objects`: one table or link of this engine (VT_DISPATCH or
    // VT_UNKNOWN) or a one-dimensional array of them; each gets the next
    // number unless it has one. E_INVALIDARG for any other object.
    HRESULT writeObjects(const VARIANT& objects, LONG kind, LONG flag) override;
    // Writes the session to the stream; E_UNEXPECTED without one.
    HRESULT close() override;
    // E_INVALIDARG for an object that was not written.
    HRESULT getObjectId(IDispatch* object, LONG* id) override;

    // The session as close() would write it.
    HRESULT image(SqliteSessionImage& image) const;

private:
    SqliteSessionWriter();
    ~SqliteSessionWriter() override;
    HRESULT addObject(IUnknown* object);

    QERef<IStream> m_stream;
    std::vector<QERef<IDispatch>> m_objects;
};

class SqliteSessionReader final
    : public SqliteObject<ComInterface<IQESessionReader, IID_IQESessionReader, IID_IDispatch>> {
public:
    static SqliteSessionReader* create(SqliteEngine* engine, const SqliteSessionLimits& limits = {});

    HRESULT setStream(IStream* stream) override;
    // Reads the whole stream (at most the limit's bytes) and makes the
    // connections (new ones of the engine, not connected), tables and
    // links; E_FAIL for a damaged session, which makes nothing.
    HRESULT read(LONG kind) override;
    // DISP_E_BADINDEX for a number the session does not have.
    HRESULT getObject(LONG id, IDispatch** object) override;

    // Makes the objects of `image` (which DecodeSqliteSession checked).
    HRESULT build(const SqliteSessionImage& image);

private:
    SqliteSessionReader(SqliteEngine* engine, const SqliteSessionLimits& limits);
    ~SqliteSessionReader() override;

    QERef<SqliteEngine> m_engine;
    SqliteSessionLimits m_limits;
    QERef<IStream> m_stream;
    std::vector<QERef<IDispatch>> m_objects;
};
