// Memo values: loading a memo's text or a BLOB's bytes from their stream,
// places that lie outside it, and the holdings they free.
#include "data/records/DSMemoValCollection.h"
#include "foundation/files/CSMemFile.h"
#include "platform/kernel/GlobalMemory.h"
#include "tests/data/records/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace {

using recordtest::Bytes;

// The stream holds 18 bytes: six of 0xEE at 0 to 5, then "remark" as six two-byte characters at 6
// to 17. The positions and sizes in the tests are counted from this.
class MemoValueTest : public recordtest::RecordTest {
protected:
    void SetUp() override
    {
        RecordTest::SetUp();
        m_notes = databaseField(u"Notes", DSValueType::TransientMemo);
        m_picture = databaseField(u"Picture", DSValueType::Blob);
        m_amount = databaseField(u"Amount", DSValueType::Number);
        const Bytes prefix(6, 0xEE);
        ASSERT_EQ(m_stream.write(prefix.data(), static_cast<uint32_t>(prefix.size())), Status::Ok);
        // The text without its terminator, as the memo stores keep it.
        const Bytes text = recordtest::textBytes(u"remark");
        // The text takes 14 bytes with its two-byte terminator, so 12 are written.
        ASSERT_EQ(m_stream.write(text.data(), static_cast<uint32_t>(text.size() - 2)), Status::Ok);
    }

    // Builds a memo that knows its place but has loaded nothing. The collection keeps it, so
    // callers only borrow the pointer.
    DSMemoValue* placed(RDFieldDefinition* field, uint32_t position, uint32_t size)
    {
        auto* memo = new DSMemoValue(field);
        memo->setSpillStream(&m_stream);
        memo->setStreamPosition(position);
        memo->setValueSize(size);
        m_kept.add(memo);
        return memo;
    }

    RDDatabaseFieldDefinition* m_notes = nullptr;
    RDDatabaseFieldDefinition* m_picture = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    // Declared before the collection and therefore destroyed after it, so the memos never outlast
    // the stream they point to.
    CSMemFile m_stream;
    DSMemoValCollection m_kept;
};

TEST_F(MemoValueTest, AMemoIsLoadedAsATerminatedText)
{
    DSMemoValue* memo = placed(m_notes, 6, 12);
    EXPECT_TRUE(memo->isInStream());
    ASSERT_EQ(memo->loadValue(), Status::Ok);
    EXPECT_TRUE(memo->isLoaded());
    void* value = nullptr;
    memo->getValue(value);
    EXPECT_EQ(recordtest::textOf(value), u"remark");
    uint32_t size = 0;
    EXPECT_EQ(memo->getLoadedBytes(size), value);
    // The 12 bytes read plus the two of the terminator that loading adds.
    EXPECT_EQ(size, 14u);
    // Loaded once.
    ASSERT_EQ(memo->loadValue(), Status::Ok);
    memo->getValue(value);
    EXPECT_EQ(recordtest::textOf(value), u"remark");
}

// Unlike a text, a BLOB gets no terminator: six bytes in the stream stay six in memory.
TEST_F(MemoValueTest, ABlobIsLoadedIntoGlobalMemory)
{
    DSMemoValue* memo = placed(m_picture, 0, 6);
    ASSERT_EQ(memo->loadValue(), Status::Ok);
    HGLOBAL handle = nullptr;
    memo->getGlobalMemory(handle);
    ASSERT_NE(handle, nullptr);
    uint32_t size = 0;
    const auto* bytes = static_cast<const uint8_t*>(memo->getLoadedBytes(size));
    ASSERT_EQ(size, 6u);
    EXPECT_EQ(Bytes(bytes, bytes + size), Bytes(6, 0xEE));
}

// The field is an index into the test's array: 0 for the memo, 1 for the BLOB, 2 for the number.
struct UnloadedCase {
    const char* name;
    int32_t field;
    uint32_t position;
    uint32_t size;
    uint32_t status;
};

// The stream ends at 18, so 6 + 13 = 19 is one byte too far. The wrapping case starts at 8: in 32
// bits 8 + 0xFFFFFFFF gives 7, which would pass for a place inside the stream if the sum were
// checked unwidened. An empty memo and a field of another kind are no errors, they just load
// nothing.
TEST_F(MemoValueTest, WhatCannotBeLoadedStaysUnloaded)
{
    RDFieldDefinition* fields[] = {m_notes, m_picture, m_amount};
    const UnloadedCase cases[] = {
        {"nothing to load", 0, 6, 0, Status::Ok},
        {"a field of no memo kind", 2, 0, 8, Status::Ok},
        {"past the stream's end", 0, 6, 13, Status::EndOfFile},
        {"a position past the end", 1, 19, 1, Status::EndOfFile},
        {"a size that wraps", 0, 8, 0xFFFFFFFF, Status::EndOfFile},
    };
    for (const UnloadedCase& c : cases) {
        SCOPED_TRACE(c.name);
        DSMemoValue* memo = placed(fields[c.field], c.position, c.size);
        EXPECT_EQ(memo->loadValue(), c.status);
        EXPECT_FALSE(memo->isLoaded());
    }
    // A memo with a size but no stream must report an error instead of reading through a null
    // pointer.
    DSMemoValue unplaced(m_notes);
    unplaced.setValueSize(4);
    EXPECT_EQ(unplaced.loadValue(), Status::InvalidFileHandle);
}

// A memo holds either a text buffer or global memory: setting the text drops the loaded picture,
// and setting even a null handle drops the text.
TEST_F(MemoValueTest, SettingAHoldingFreesTheOther)
{
    DSMemoValue* memo = placed(m_picture, 0, 6);
    ASSERT_EQ(memo->loadValue(), Status::Ok);
    void* text = nullptr;
    ASSERT_NE(AllocateValueBuffer(text, 4, nullptr), nullptr);
    // The buffer passes to the memo here, so the test does not free it.
    memo->setValue(text);
    HGLOBAL handle = nullptr;
    memo->getGlobalMemory(handle);
    EXPECT_EQ(handle, nullptr);
    memo->setGlobalMemory(nullptr);
    EXPECT_FALSE(memo->isLoaded());
}

// Values are found by their field, and a field without one gives null.
TEST_F(MemoValueTest, TheCollectionFindsAFieldsValue)
{
    DSMemoValue* notes = placed(m_notes, 6, 12);
    DSMemoValue* picture = placed(m_picture, 0, 6);
    EXPECT_EQ(m_kept.find(m_picture), picture);
    EXPECT_EQ(m_kept.find(m_notes), notes);
    EXPECT_EQ(m_kept.find(m_amount), nullptr);
}

} // namespace
