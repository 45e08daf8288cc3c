#pragma once
// The SQLite engine's session writer and reader: a report's tables and
// links, with the connections and columns they stand on, written to a
// stream in the form of SqliteSessionRecord.h and made again from it by
// any engine of this kind.
#include "engines/queryengine/IQESession.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QESessionObjects.h"
#include "engines/queryengine/sqlite/SqliteSessionRecord.h"
#include "platform/com/ComPtr.h"

#include <vector>

struct IStream;
class SqliteEngine;

class SqliteSessionWriter final
    : public QEObject<ComInterface<IQESessionWriter, IID_IQESessionWriter, IID_IDispatch>> {
public:
    static SqliteSessionWriter* create();

    // Makes close() write the objects as XML to a new file at `xmlPath`
    // (SqliteXmlFile.h) instead of the stream, for diagnosis.
    HRESULT setFile(LPCOLESTR xmlPath) override;
    HRESULT setStream(IStream* stream) override;
    // `objects`: one table, link or query of this engine (VT_DISPATCH or
    // VT_UNKNOWN) or a one-dimensional array of them; each gets the next
    // number unless it has one. E_INVALIDARG for any other object. A query
    // is written only to an XML file, with its SQL text.
    HRESULT writeObjects(const VARIANT& objects, LONG kind, LONG flag) override;
    // Writes the session to the file or else the stream; E_UNEXPECTED with
    // neither, E_INVALIDARG for a query bound for the stream.
    HRESULT close() override;
    // E_INVALIDARG for an object that was not written.
    HRESULT getObjectId(IDispatch* object, LONG* id) override;

    // The session of the tables and links as close() would write it; a
    // query among the objects is E_INVALIDARG unless `withoutQueries`.
    HRESULT image(SqliteSessionImage& image, bool withoutQueries = false) const;

private:
    SqliteSessionWriter();
    ~SqliteSessionWriter() override;
    HRESULT writeXml() const;

    std::u16string m_file;
    ComPtr<IStream> m_stream;
    QESessionObjects m_objects;
};

class SqliteSessionReader final
    : public QEObject<ComInterface<IQESessionReader, IID_IQESessionReader, IID_IDispatch>> {
public:
    static SqliteSessionReader* create(SqliteEngine* engine, const SqliteSessionLimits& limits = {});

    HRESULT setStream(IStream* stream) override;
    // Reads the whole stream (at most the limit's bytes) and makes the
    // connections (new ones of the engine, not connected), tables and
    // links; E_FAIL for a damaged session, and E_INVALIDARG, with the key
    // named as the error information, for a connection holding a key a
    // saved connection may not hold (QEConnectionKeys.h): either makes
    // nothing.
    HRESULT read(LONG kind) override;
    // DISP_E_BADINDEX for a number the session does not have.
    HRESULT getObject(LONG id, IDispatch** object) override;

    // Makes the objects of `image` (which DecodeSqliteSession checked).
    HRESULT build(const SqliteSessionImage& image);

private:
    SqliteSessionReader(SqliteEngine* engine, const SqliteSessionLimits& limits);
    ~SqliteSessionReader() override;

    ComPtr<SqliteEngine> m_engine;
    SqliteSessionLimits m_limits;
    ComPtr<IStream> m_stream;
    QESessionObjects m_objects;
};
