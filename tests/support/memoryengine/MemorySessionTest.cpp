/*
 * Checks that a session survives the trip from writer to stream to reader, and that a record which
 * does not fit the engine is refused. Both tests write through one engine into one in-memory
 * stream, rewind it and read with a new reader. The second test then swaps the stream's bytes for
 * damaged ones, and finally offers the intact record to a different engine.
 */
#include "tests/support/memoryengine/MemorySession.h"

#include "platform/com/SafeArray.h"
#include "platform/storage/interfaces/IStream.h"
#include "tests/engines/queryengine/VectorStream.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class MemorySessionTest : public ::testing::Test {
protected:
    ComPtr<MemoryEngine> m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    ComPtr<VectorStream> m_stream = ComPtr<VectorStream>::adopt(new VectorStream);
};

TEST_F(MemorySessionTest, ASessionIsReadBackByTheNumbersItsObjectsWereWrittenUnder)
{
    MemoryConnection* first = m_engine->addConnection(u"lmdb_odbc.dll");
    MemoryConnection* second = m_engine->addConnection(u"lmdb_sqlite.dll");
    SAFEARRAY* objects = SafeArrayCreateVector(VT_DISPATCH, 0, 2);
    LONG index = 0;
    // SafeArrayPutElement adds a reference of its own for an interface pointer, so clearing the
    // array later releases just that one.
    SafeArrayPutElement(objects, &index, static_cast<IDispatch*>(first));
    index = 1;
    SafeArrayPutElement(objects, &index, static_cast<IDispatch*>(second));
    VARIANT array;
    VariantInit(&array);
    array.vt = VT_ARRAY | VT_DISPATCH;
    array.parray = objects;

    ComPtr<IQESessionWriter> writer;
    ASSERT_EQ(m_engine->newSessionWriter(writer.out()), S_OK);
    EXPECT_EQ(writer->close(), E_UNEXPECTED) << "no stream yet";
    writer->setStream(m_stream.get());
    ASSERT_EQ(writer->writeObjects(array, 0x30001, 1), S_OK);
    // The array is gone before the number is asked for and the session closed, so the writer has
    // to manage with what it kept itself.
    VariantClear(&array);
    LONG id = 0;
    ASSERT_EQ(writer->getObjectId(second, &id), S_OK);
    EXPECT_EQ(id, 2);
    ASSERT_EQ(writer->close(), S_OK);

    m_stream->rewind();
    ComPtr<IQESessionReader> reader;
    ASSERT_EQ(m_engine->newSessionReader(reader.out()), S_OK);
    reader->setStream(m_stream.get());
    ASSERT_EQ(reader->read(1), S_OK);
    ComPtr<IDispatch> read;
    ASSERT_EQ(reader->getObject(2, read.out()), S_OK);
    EXPECT_EQ(AsMemoryConnection(read.get()), second);
    // The session has two objects, so 3 is the first number past its end.
    EXPECT_EQ(reader->getObject(3, read.out()), DISP_E_BADINDEX);
}

TEST_F(MemorySessionTest, ADamagedOrForeignRecordIsRefused)
{
    ComPtr<IQESessionWriter> writer;
    m_engine->newSessionWriter(writer.out());
    writer->setStream(m_stream.get());
    VARIANT one;
    VariantInit(&one);
    one.vt = VT_DISPATCH;
    // The variant borrows the connection without taking a reference, so it must not be passed to
    // VariantClear.
    one.pdispVal = m_engine->addConnection(u"lmdb_odbc.dll");
    ASSERT_EQ(writer->writeObjects(one, 0x30001, 1), S_OK);
    ASSERT_EQ(writer->close(), S_OK);

    std::vector<uint8_t> record = m_stream->bytes();
    // In turn: no bytes, a record cut inside the session number, wrong magic, a session number the
    // engine does not hold, and a count of 2 for a session of one object. Bytes 4 and 8 are the
    // low bytes of the two little-endian words.
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {record.begin(), record.begin() + 6},
        [&] { auto bytes = record; bytes[0] = 'X'; return bytes; }(),
        [&] { auto bytes = record; bytes[4] = 9; return bytes; }(),
        [&] { auto bytes = record; bytes[8] = 2; return bytes; }(),
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        m_stream->bytes() = bytes;
        m_stream->rewind();
        ComPtr<IQESessionReader> reader;
        m_engine->newSessionReader(reader.out());
        reader->setStream(m_stream.get());
        EXPECT_EQ(reader->read(1), E_FAIL) << bytes.size();
        ComPtr<IDispatch> object;
        // A refused record leaves the reader without a session, so even the valid number 1 gives
        // E_UNEXPECTED, not DISP_E_BADINDEX.
        EXPECT_EQ(reader->getObject(1, object.out()), E_UNEXPECTED);
    }

    ComPtr<MemoryEngine> other = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
    // The intact record is restored, so the engine is the one thing that differs from a good read.
    m_stream->bytes() = record;
    m_stream->rewind();
    ComPtr<IQESessionReader> reader;
    other->newSessionReader(reader.out());
    reader->setStream(m_stream.get());
    EXPECT_EQ(reader->read(1), E_FAIL) << "another engine holds no such session";
}

} // namespace
