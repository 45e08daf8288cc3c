// The browser's record buffer: a null bitmap of (count / 8) + 1 bytes, one
// slot per item, a memo or blob slot that holds a 64-bit reference to the
// whole value, and values read back as they were stored.
#include "database/browser/DBBrowserRecordBuffer.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using Fields = std::vector<std::pair<int32_t, int32_t>>;

// The text is copied with its explicit length into a new BSTR, so the caller must pass the result
// to VariantClear.
VARIANT textVariant(const std::u16string& text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return value;
}

// The test framework builds a new fixture for each test, so every buffer starts without a layout.
class BrowserRecordBuffer : public ::testing::Test {
protected:
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
    DBBrowserRecordBuffer m_buffer;
};

TEST_F(BrowserRecordBuffer, TheNullBitmapHasABytePerEightItemsAndOneMore)
{
    // Pairs of item count and bitmap bytes. A multiple of eight shows the extra byte: 8 items give
    // 8 / 8 + 1 = 2, although their bits would fit in one.
    const std::pair<size_t, uint32_t> cases[] = {{1, 1}, {3, 1}, {7, 1}, {8, 2}, {9, 2}, {16, 3}};
    for (const auto& [count, bytes] : cases) {
        EXPECT_EQ(DBBrowserRecordBuffer::nullBitmapSize(count), bytes) << count << " items";
        // Each pass lays out the same buffer again, so this also checks that a new layout replaces
        // the one before. The pairs are a value type and a length in bytes.
        ASSERT_EQ(m_buffer.layOut(Fields(count, {4, 4}), 1u << 20), 0u);
        EXPECT_EQ(m_buffer.getItem(0).offset, bytes) << "the first slot follows the bitmap";
        // With 9 items the total is 2 + 9 * 5 = 47 bytes.
        EXPECT_EQ(m_buffer.getSize(), bytes + count * 5) << "a 4-byte value takes a 5-byte slot";
        for (size_t index = 0; index < count; ++index)
            EXPECT_FALSE(m_buffer.hasValue(index)) << "every value starts null";
    }
}

TEST_F(BrowserRecordBuffer, AMemoOrBlobSlotHoldsAReferenceWhateverItsLength)
{
    // The 9 bytes are the 64-bit reference and one more, just as a 4-byte value takes 5; the
    // declared length plays no part.
    for (const int32_t type : {12, 13, 14})
        for (const int32_t length : {0, 4, 65534})
            EXPECT_EQ(DBBrowserRecordBuffer::slotSize(type, length), 9u) << "type " << type << ", length " << length;
    EXPECT_EQ(DBBrowserRecordBuffer::slotSize(11, 62), 62u) << "thirty characters and a terminator";
    EXPECT_EQ(DBBrowserRecordBuffer::slotSize(11, 0), 2u) << "a text slot always holds the terminator";

    // The bitmap takes byte 0, so the slots start at 1, 1 + 5 = 6 and 6 + 9 = 15.
    ASSERT_EQ(m_buffer.layOut({{4, 4}, {13, 4}, {11, 8}}, 1u << 20), 0u);
    EXPECT_EQ(m_buffer.getItem(1).offset, 1u + 5u);
    EXPECT_EQ(m_buffer.getItem(2).offset, 1u + 5u + 9u);
    // The field declares a length of 4, so a memo of 300 characters shows that the length does not
    // cut it.
    const std::u16string memo(300, u'm');
    VARIANT long_text = textVariant(memo);
    ASSERT_EQ(m_buffer.store(1, long_text), 0u);
    // The source is freed before anything is read back, so the checks below pass only if the
    // buffer keeps a copy of its own.
    VariantClear(&long_text);

    uint64_t reference = 0;
    // Slots follow each other without padding, so the address may not suit a 64-bit read; memcpy
    // works at any address.
    std::memcpy(&reference, m_buffer.getValueAddress(1), sizeof reference);
    const auto* held = reinterpret_cast<const VARIANT*>(static_cast<uintptr_t>(reference));
    ASSERT_EQ(held->vt, VT_BSTR);
    EXPECT_EQ(std::u16string(held->bstrVal), memo) << "the reference reaches the whole memo";
    VARIANT read;
    ASSERT_EQ(m_buffer.getValue(1, read), 0u);
    ASSERT_EQ(read.vt, VT_BSTR);
    EXPECT_EQ(SysStringLen(read.bstrVal), 300u);
    VariantClear(&read);
}

TEST_F(BrowserRecordBuffer, ValuesReadBackAndNullsStayNull)
{
    // The declared lengths can be smaller than the variant's own member: the flag has 1 byte and
    // the date 4, while a DATE is an 8-byte double. Both must still come back in their variant
    // form.
    ASSERT_EQ(m_buffer.layOut({{4, 4}, {6, 8}, {8, 1}, {9, 4}, {11, 8}, {2, 2}}, 1u << 20), 0u);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = -42;
    ASSERT_EQ(m_buffer.store(0, number), 0u);
    VARIANT amount;
    VariantInit(&amount);
    amount.vt = VT_R8;
    amount.dblVal = 19.5;
    ASSERT_EQ(m_buffer.store(1, amount), 0u);
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = VARIANT_TRUE;
    ASSERT_EQ(m_buffer.store(2, flag), 0u);
    VARIANT day;
    VariantInit(&day);
    day.vt = VT_DATE;
    day.date = 45000.0;
    ASSERT_EQ(m_buffer.store(3, day), 0u);
    VARIANT word = textVariant(u"abcdef");
    ASSERT_EQ(m_buffer.store(4, word), 0u);
    VariantClear(&word);
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_NULL;
    ASSERT_EQ(m_buffer.store(5, none), 0u);

    VARIANT read;
    ASSERT_EQ(m_buffer.getValue(0, read), 0u);
    EXPECT_EQ(read.lVal, -42);
    ASSERT_EQ(m_buffer.getValue(1, read), 0u);
    EXPECT_DOUBLE_EQ(read.dblVal, 19.5);
    ASSERT_EQ(m_buffer.getValue(2, read), 0u);
    EXPECT_EQ(read.boolVal, VARIANT_TRUE);
    ASSERT_EQ(m_buffer.getValue(3, read), 0u);
    EXPECT_EQ(read.vt, VT_DATE);
    EXPECT_DOUBLE_EQ(read.date, 45000.0);
    ASSERT_EQ(m_buffer.getValue(4, read), 0u);
    // Length 8 holds four UTF-16 units, one of them the terminator, which leaves three characters
    // of the six.
    EXPECT_EQ(std::u16string(read.bstrVal), u"abc") << "a text is cut to its field's length";
    // The text is freed here because the next getValue reuses the variant.
    VariantClear(&read);
    EXPECT_FALSE(m_buffer.hasValue(5));
    ASSERT_EQ(m_buffer.getValue(5, read), 0u);
    EXPECT_EQ(read.vt, VT_NULL);
    // A set bit means null, counted from the lowest: item 5 is 1 << 5 = 0x20. Six items need only
    // this one byte.
    EXPECT_EQ(m_buffer.getBytes()[0], 0x20) << "only the sixth bit is set";

    m_buffer.clear();
    for (size_t index = 0; index < 6; ++index)
        EXPECT_FALSE(m_buffer.hasValue(index)) << "clearing makes every value null again";
}

TEST_F(BrowserRecordBuffer, AValueTheEngineCouldNotReadStaysNullAndTheRecordReadsOn)
{
    ASSERT_EQ(m_buffer.layOut({{7, 8}, {4, 4}}, 100), 0u);
    VARIANT failed;
    VariantInit(&failed);
    failed.vt = VT_ERROR;
    failed.scode = DISP_E_OVERFLOW;
    // An error variant counts as a null and the store succeeds, so one unreadable column does not
    // stop the rest of the record.
    EXPECT_EQ(m_buffer.store(0, failed), 0u);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 7;
    ASSERT_EQ(m_buffer.store(1, number), 0u);
    EXPECT_FALSE(m_buffer.hasValue(0));
    EXPECT_TRUE(m_buffer.hasValue(1));
}

TEST_F(BrowserRecordBuffer, WhatDoesNotFitIsRefused)
{
    // Either text alone would fit under the cap of 200000; together they need 262140 bytes and the
    // bitmap.
    EXPECT_EQ(m_buffer.layOut({{11, 131070}, {11, 131070}}, 200000), Status::InvalidArgument) << "past the size cap";
    EXPECT_EQ(m_buffer.getSize(), 0u) << "nothing is kept";
    ClearCurrentError();
    ASSERT_EQ(m_buffer.layOut({{4, 4}}, 100), 0u);
    VARIANT word = textVariant(u"no number");
    // Unlike an error variant, a readable value of the wrong kind makes the store fail. The item
    // stays null in both cases.
    EXPECT_EQ(m_buffer.store(0, word), Status::InvalidArgument);
    EXPECT_FALSE(m_buffer.hasValue(0));
    VariantClear(&word);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    // The layout has one item, so index 1 is the first one out of range.
    EXPECT_EQ(m_buffer.store(1, number), Status::InvalidArgument) << "no such item";
    EXPECT_EQ(m_buffer.getValueAddress(1), nullptr);
}

} // namespace
