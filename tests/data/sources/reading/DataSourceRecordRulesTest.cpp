// The rules of a record's values as they are read: a string field declared
// longer than its place keeps in the place a text that fits in 512 bytes,
// puts a longer one beside the record (the place holding an empty text and
// the long-value mark) cut to the declared length, and never writes outside
// its place; a record whose reading stops holds no value of the fields not
// read.
#include "data/sources/source/DSDataSource.h"

#include "data/records/DSMemoValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A record part of 8 + 512 + 24 bytes, filled with a pattern so that a byte
// written outside the place shows.
std::vector<uint8_t> recordRulesPatternedPart()
{
    std::vector<uint8_t> buffer(8 + 512 + 24);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(0xA5 ^ (i * 13));
    return buffer;
}

std::u16string recordRulesText(size_t count)
{
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
        text.push_back(static_cast<char16_t>(u'a' + i % 26));
    return text;
}

TEST(DataSourceRecordRulesTest, ALongStringFieldKeepsShortTextsInItsPlaceAndCutsLongOnesToItsLength)
{
    // Field 3 declared 1000 bytes, its place the 512 bytes at offset 8.
    const DSReadingField field{3, 8, 512, DSValueType::String, nullptr, 1000};
    const std::u16string smile = u"\U0001F600";
    struct Case {
        const char* name;
        std::u16string text;
        bool isNull;
        // The text kept: in the place, or beside the record.
        std::u16string kept;
        bool beside;
    };
    const std::u16string pairAtTheCut = recordRulesText(498) + smile + recordRulesText(10);
    const Case cases[] = {
        {"a 400-byte text", recordRulesText(199), false, recordRulesText(199), false},
        {"a 512-byte text", recordRulesText(255), false, recordRulesText(255), false},
        {"a 514-byte text", recordRulesText(256), false, recordRulesText(256), true},
        {"a 600-byte text", recordRulesText(299), false, recordRulesText(299), true},
        {"a 1000-byte text", recordRulesText(499), false, recordRulesText(499), true},
        {"a text past the declared length", recordRulesText(700), false, recordRulesText(499), true},
        {"a pair of halves at the cut", pairAtTheCut, false, recordRulesText(498), true},
        {"an empty text", u"", false, u"", false},
        {"a null", u"", true, u"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> buffer = recordRulesPatternedPart();
        const std::vector<uint8_t> before = buffer;
        DSMemoValCollection memos;
        DSRowValue value = c.isNull ? DSRowValue() : DSRowValue::ofText(c.text);
        ASSERT_EQ(DSDataSource::placeValue(field, value, buffer, memos), Status::Ok);
        // Byte 0 holds the bit of field 3; the rest outside the place stays.
        EXPECT_EQ((buffer[0] >> 3) & 1, c.isNull ? 0 : 1);
        EXPECT_EQ(buffer[0] & ~0x08, before[0] & ~0x08);
        EXPECT_TRUE(std::equal(buffer.begin() + 1, buffer.begin() + 8, before.begin() + 1));
        EXPECT_TRUE(std::equal(buffer.begin() + 8 + 512, buffer.end(), before.begin() + 8 + 512));
        const uint8_t* place = buffer.data() + 8;
        if (c.beside) {
            ASSERT_EQ(memos.getSize(), 1);
            void* bytes = nullptr;
            memos.getAt(0)->getValue(bytes);
            ASSERT_NE(bytes, nullptr);
            ASSERT_EQ(memos.getAt(0)->getValueSize(), c.kept.size() * 2);
            EXPECT_EQ(std::u16string(static_cast<const char16_t*>(bytes), c.kept.size()), c.kept);
            EXPECT_EQ(memos.getAt(0)->getMemoIndex(), 3);
            EXPECT_EQ(memos.getAt(0)->getRecordOffset(), 8u);
            const uint8_t mark[6] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
            EXPECT_EQ(std::memcmp(place, mark, 6), 0) << "an empty text and the long-value mark";
            EXPECT_TRUE(std::all_of(place + 6, place + 512, [](uint8_t b) { return b == 0; }));
        } else {
            EXPECT_EQ(memos.getSize(), 0);
            std::u16string inPlace(c.kept.size(), u'\0');
            std::memcpy(inPlace.data(), place, c.kept.size() * 2);
            EXPECT_EQ(inPlace, c.kept);
            EXPECT_TRUE(std::all_of(place + c.kept.size() * 2, place + 512, [](uint8_t b) { return b == 0; }));
        }
    }
}

// Reads its values from a list; the value of `failing` fails.
class RecordRulesRowset final : public DSDataSourceRowset {
public:
    RecordRulesRowset(std::vector<DSRowValue> values, size_t failing) : m_values(std::move(values)), m_failing(failing)
    {
    }
    uint32_t moveNext(bool& atEnd) override
    {
        atEnd = false;
        return Status::Ok;
    }
    uint32_t getValue(size_t index, DSRowValue& value) override
    {
        if (index == m_failing || index >= m_values.size())
            return ReportError(Status::MemoryFull);
        value = m_values[index];
        return Status::Ok;
    }

private:
    std::vector<DSRowValue> m_values;
    size_t m_failing;
};

TEST(DataSourceRecordRulesTest, ARecordWhoseReadingStopsHoldsNoValueOfTheFieldsNotRead)
{
    double number = 2.5;
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &number, 8);
    const std::vector<DSReadingField> fields = {
        {1, 8, 8, DSValueType::Number, nullptr, 0},
        {2, 16, 40, DSValueType::String, nullptr, 40},
        {3, 56, 8, DSValueType::Number, nullptr, 0},
        {4, 64, 8, DSValueType::Number, nullptr, 0},
    };
    for (size_t failing = 0; failing <= fields.size(); ++failing) {
        SCOPED_TRACE(failing);
        RecordRulesRowset rowset({DSRowValue::ofBytes(bytes), DSRowValue::ofText(u"north"), DSRowValue::ofBytes(bytes),
                                     DSRowValue::ofBytes(bytes)},
            failing);
        // The bits of a record read before, which the failure must not leave.
        std::vector<uint8_t> buffer(72, 0);
        buffer[0] = 0x1E;
        DSMemoValCollection memos;
        DSRowValue spare;
        const uint32_t status = rowset.placeRowValues(fields, buffer, memos, spare);
        EXPECT_EQ(status, failing < fields.size() ? Status::MemoryFull : Status::Ok);
        (void)ClearCurrentError();
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ((buffer[0] >> fields[i].fieldNumber) & 1, i < failing ? 1 : 0) << "field " << i;
    }
}

} // namespace
