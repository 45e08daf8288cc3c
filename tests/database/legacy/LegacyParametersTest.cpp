// Stored-procedure parameters of older reports: the header forms, the value
// lists and the conversion of stored values of the oldest layout.
#include "database/legacy/LegacyDatabaseReader.h"
#include "database/legacy/LegacyParameterValues.h"

#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CountedBlock.h"
#include "foundation/files/TLVDescriptor.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using LegacyTestStreams::Bytes;
using LegacyTestStreams::ItemWriter;

// Takes no limits, so the reader's defaults apply. An empty input needs no special care, since
// each stream passed in begins with the header that procedure() writes.
uint32_t readParameterStream(const Bytes& bytes, PreQEDatabase& database)
{
    uint8_t* block = nullptr;
    EXPECT_TRUE(AllocCountedBlock(block, static_cast<uint32_t>(bytes.size())));
    std::memcpy(block, bytes.data(), bytes.size());
    TLVDescriptor* descriptor = nullptr;
    EXPECT_EQ(CreateMemoryDescriptor(block, descriptor), Status::Ok);
    const uint32_t status = ReadPreQEDatabase(*descriptor, database);
    EXPECT_EQ(CloseDescriptor(descriptor), Status::Ok);
    FreeCountedBlock(block);
    return status;
}

// A 'P' definition of one table of `kind` on an ODBC server; the caller
// writes its parameters, then `closeProcedure` its indexes and links.
ItemWriter procedure(uint16_t kind, bool withServer = true)
{
    ItemWriter out;
    out.item(LegacyTags::Header, {0, 0, 1, 0, 0, 0, 'P'});
    out.words(LegacyTags::TableCount, {1, 0});
    out.text(LegacyTags::TableLibrary, "QDSODBC.DLL");
    out.text(LegacyTags::TableLocation, "");
    out.text(LegacyTags::TableStoredText, "");
    out.text(LegacyTags::TableAlias, "proc");
    // The first word is the table's kind, which decides whether parameters are read. The fourth
    // tells whether server texts follow and has to agree with the block below.
    out.words(LegacyTags::Logon, {kind, 0, 0, withServer ? uint16_t(1) : uint16_t(0), 0, 0});
    // Read and dropped from 'P' on.
    out.words(LegacyTags::LogonExtra, {7});
    if (withServer) {
        out.text(LegacyTags::ServerType, "ODBC - Sales").text(LegacyTags::ServerName, "Sales");
        out.text(LegacyTags::DatabaseName, "").text(LegacyTags::UserId, "");
    }
    // From 'P' on the dictionary text comes whatever the flag says.
    out.text(LegacyTags::TableDictionary, "dict");
    // With no fields, the parameters come next. They belong between the field count and the index
    // count, so closeProcedure may be called only after they are written.
    out.words(LegacyTags::FieldCount, {0});
    return out;
}

void closeProcedure(ItemWriter& out)
{
    out.words(LegacyTags::IndexCount, {0});
    out.words(LegacyTags::LinkCount, {0});
}

Bytes header(size_t length, int16_t sqlType, uint16_t valueLength, uint16_t valueType, uint32_t nullable,
    uint32_t isNull, std::vector<uint16_t> options = {0, 1, 0, 0, 0, 1, 0, 0})
{
    // Builds any header form from one set of arguments: a word that does not fit whole into the
    // length is left out. With 10 bytes the value length at offset 8 is the last to fit, and the
    // type at offset 10 is dropped.
    Bytes bytes(length, 0);
    const auto put16 = [&](size_t offset, uint16_t value) {
        if (offset + 2 <= bytes.size()) {
            bytes[offset] = static_cast<uint8_t>(value);
            bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
        }
    };
    put16(0, static_cast<uint16_t>(sqlType));
    // These fixed values are checked later: 10 is the low half of the 32-bit firstAttribute, whose
    // high half at offset 4 stays zero, and 3 is secondAttribute.
    put16(2, 10);
    put16(6, 3);
    put16(8, valueLength);
    put16(10, valueType);
    put16(12, static_cast<uint16_t>(nullable));
    put16(16, static_cast<uint16_t>(isNull));
    // The eight option words take offsets 20 to 35, so they exist only in the 38-byte form. A
    // 20-byte header ends just before them.
    for (size_t word = 0; word < options.size(); ++word)
        put16(20 + 2 * word, options[word]);
    return bytes;
}

// The reader expects name, header and value in this order. The value is written even when the
// header marks it as null.
void parameter(ItemWriter& out, const char* name, const Bytes& head, const Bytes& value)
{
    out.text(LegacyTags::ParameterName, name);
    out.item(LegacyTags::ParameterHeader, head);
    out.item(LegacyTags::ParameterValue, value);
}

class LegacyParameterReading : public ::testing::Test {
protected:
    void TearDown() override { ClearCurrentError(); }
    TestModule m_module;
};

TEST_F(LegacyParameterReading, HeaderFormsGiveTheirFields)
{
    ItemWriter out = procedure(2);
    out.words(LegacyTags::ParameterCount, {4});
    // The four parameters go from the longest header form to the shortest. The 10-byte one must
    // stay last, because meeting it changes how values are treated from then on.
    parameter(out, "full", header(38, 4, 4, 6, 1, 0), {5, 0, 0, 0});
    parameter(out, "twenty", header(20, 4, 4, 6, 1, 1), {5, 0, 0, 0});
    parameter(out, "sixteen", header(16, 5, 2, 6, 1, 0), {0xfd, 0xff});
    parameter(out, "ten", header(10, 5, 2, 0, 0, 0), {0xfd, 0xff});
    closeProcedure(out);
    PreQEDatabase database;
    ASSERT_EQ(readParameterStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.tables.size(), 1u);
    const LegacyTable& table = database.tables[0];
    EXPECT_EQ(table.dictionaryLocation, CString(u"dict"));
    ASSERT_EQ(table.parameters.size(), 4u);
    const LegacyParameter& full = table.parameters[0];
    EXPECT_EQ(full.name, CString(u"full"));
    EXPECT_EQ(full.sqlType, 4);
    EXPECT_EQ(full.firstAttribute, 10u);
    EXPECT_EQ(full.secondAttribute, 3);
    EXPECT_EQ(full.nullable, 1);
    ASSERT_EQ(full.values.size(), 1u);
    EXPECT_EQ(full.values[0].value, (Bytes{5, 0, 0, 0}));
    // Nullable and null: no value at all.
    EXPECT_EQ(table.parameters[1].isNull, 1);
    EXPECT_TRUE(table.parameters[1].values.empty());
    // Before a 10-byte header nothing is converted; from it on values are.
    EXPECT_FALSE(table.parameters[2].converted);
    // A 10-byte header has no room for a value type, so the 6 cannot come from the stream and has
    // to be worked out by the reader.
    EXPECT_EQ(table.parameters[3].valueType, 6);
    EXPECT_EQ(database.oldParameterLayout, 1);
    ASSERT_TRUE(table.parameters[3].converted);
    // The bytes fd ff are 0xFFFD, which is -3 as a signed 16-bit number. Converted numbers are
    // held a hundredfold, hence -300. The third parameter has the same bytes and stays
    // unconverted.
    EXPECT_EQ(table.parameters[3].converted->number, -300.0);
}

TEST_F(LegacyParameterReading, AValueListKeepsTheFlagsOfItsRanges)
{
    ItemWriter out = procedure(2);
    out.words(LegacyTags::ParameterCount, {1});
    // The first option word is 1 here and 0 in the default options, and it makes the reader take a
    // value list. The value 'a' given with the parameter does not become part of that list.
    parameter(out, "listed", header(38, 12, 1, 11, 0, 0, {1, 1, 0, 0, 0, 1, 0, 0}), {'a'});
    out.words(LegacyTags::ParameterValueCount, {2});
    out.words(LegacyTags::ParameterValueKind, {0});
    // The first entry is of kind 0, a single value. Its flags item is present in the stream but
    // the 9 is not kept: flags apply to ranges only.
    out.item(LegacyTags::ParameterRangeFlags, {9});
    // The length counts, not the size of the item after it. With a length of 1, only 'x' is taken
    // from the two bytes.
    out.words(LegacyTags::ParameterValueLength, {1});
    out.item(LegacyTags::ParameterValueBytes, {'x', 'y'});
    // Kind 1 is a range. Its flags are kept, and two pairs of length and bytes follow, first the
    // start "ab" and then the end "z".
    out.words(LegacyTags::ParameterValueKind, {1});
    out.item(LegacyTags::ParameterRangeFlags, {3});
    out.words(LegacyTags::ParameterValueLength, {2});
    out.item(LegacyTags::ParameterValueBytes, {'a', 'b'});
    out.words(LegacyTags::ParameterValueLength, {1});
    out.item(LegacyTags::ParameterValueBytes, {'z'});
    closeProcedure(out);
    PreQEDatabase database;
    ASSERT_EQ(readParameterStream(out.bytes(), database), Status::Ok);
    const std::vector<LegacyParameterValue>& values = database.tables.at(0).parameters.at(0).values;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].flags, 0);
    EXPECT_EQ(values[0].value, (Bytes{'x'}));
    EXPECT_EQ(values[1].kind, 1);
    EXPECT_EQ(values[1].flags, 3);
    EXPECT_EQ(values[1].value, (Bytes{'a', 'b'}));
    EXPECT_EQ(values[1].endValue, (Bytes{'z'}));
}

TEST_F(LegacyParameterReading, BadParameterRecordsFailTheTable)
{
    struct Case {
        const char* what;
        bool withServer;
        Bytes head;
        Bytes value;
    };
    // The first case fails for want of a server. In the second, 12 bytes is not one of the header
    // forms 10, 16, 20 and 38 that the other tests read. In the third, the header claims 9 bytes
    // of value and the item holds 4.
    const Case cases[] = {
        {"a procedure without a logon", false, header(38, 4, 4, 6, 0, 0), {1, 0, 0, 0}},
        {"a header of 12 bytes", true, header(12, 4, 4, 6, 0, 0), {1, 0, 0, 0}},
        {"a value length past the value", true, header(38, 4, 9, 6, 0, 0), {1, 0, 0, 0}},
    };
    for (const Case& one : cases) {
        ItemWriter out = procedure(2, one.withServer);
        out.words(LegacyTags::ParameterCount, {1});
        parameter(out, "p", one.head, one.value);
        closeProcedure(out);
        PreQEDatabase database;
        EXPECT_EQ(readParameterStream(out.bytes(), database), Status::NotSupported) << one.what;
        // A table whose parameters fail is not added half read; the list stays empty.
        EXPECT_TRUE(database.tables.empty()) << one.what;
        ClearCurrentError();
    }
}

TEST_F(LegacyParameterReading, ATableOfKindOneReadsNoParameters)
{
    // The parameter items are in the stream all the same. The reader has to pass over them to
    // reach the index count, and the good status shows that it does.
    ItemWriter out = procedure(1);
    out.words(LegacyTags::ParameterCount, {1});
    parameter(out, "p", header(38, 4, 4, 6, 0, 0), {1, 0, 0, 0});
    closeProcedure(out);
    PreQEDatabase database;
    ASSERT_EQ(readParameterStream(out.bytes(), database), Status::Ok);
    ASSERT_EQ(database.tables.size(), 1u);
    EXPECT_TRUE(database.tables[0].parameters.empty());
}

TEST(LegacyParameterValues, StoredValuesConvertByTheirSqlType)
{
    // 3.25 and 1.5 have exact binary forms, so their hundredfold values are exact too. The bytes
    // are copied from real variables to get the machine's own layout.
    double pi = 3.25;
    Bytes doubleBytes(8);
    std::memcpy(doubleBytes.data(), &pi, 8);
    float real = 1.5f;
    Bytes realBytes(4);
    std::memcpy(realBytes.data(), &real, 4);
    struct Case {
        const char* what;
        int16_t sqlType;
        Bytes bytes;
        double number;
    };
    // Numbers come back multiplied by 100. For INTEGER the product is kept to 32 bits: 0x40000000
    // times 100 is 25 times 2 to the 32nd, so 0 is left. The expected value is computed unsigned
    // because signed overflow is undefined. TINYINT is unsigned, so 200 gives 20000, and the
    // NUMERIC text is 16-bit characters spelling 1.5.
    const Case numbers[] = {
        {"SMALLINT -3", 5, {0xfd, 0xff}, -300},
        {"INTEGER 7", 4, {7, 0, 0, 0}, 700},
        {"INTEGER wraps in 32 bits", 4, {0, 0, 0, 0x40}, static_cast<double>(static_cast<int32_t>(0x40000000u * 100u))},
        {"DOUBLE", 8, doubleBytes, 325},
        {"REAL", 7, realBytes, 150},
        {"BIT", -7, {1}, 100},
        {"TINYINT", -6, {200}, 20000},
        {"NUMERIC as text", 2, {'1', 0, '.', 0, '5', 0, 0, 0}, 150},
    };
    for (const Case& one : numbers) {
        const auto raw = ConvertOdbcParameterValue(one.bytes.data(), one.bytes.size(), one.sqlType);
        ASSERT_TRUE(raw) << one.what;
        EXPECT_EQ(raw->kind, LegacyRawValue::Kind::Number) << one.what;
        EXPECT_DOUBLE_EQ(raw->number, one.number) << one.what;
    }
    // A date is three 16-bit words, low byte first: 0x07d4 is 2004, then month 2 and day 29.
    const Bytes leapDay = {0xd4, 0x07, 2, 0, 29, 0};
    auto date = ConvertOdbcParameterValue(leapDay.data(), leapDay.size(), 9);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->kind, LegacyRawValue::Kind::Date);
    EXPECT_EQ(date->day, DateToDayNumber(2004, 2, 29));
    EXPECT_EQ(date->day - DateToDayNumber(2004, 2, 28), 1);
    const Bytes stamp = {0xd4, 0x07, 2, 0, 29, 0, 1, 0, 2, 0, 3, 0};
    auto dateTime = ConvertOdbcParameterValue(stamp.data(), stamp.size(), 11);
    ASSERT_TRUE(dateTime);
    EXPECT_EQ(dateTime->day, DateToDayNumber(2004, 2, 29));
    // The time follows the date as hour, minute and second: 1 × 3600 + 2 × 60 + 3 = 3723.
    EXPECT_EQ(dateTime->seconds, 3723);
    // The text has no closing zero, so the given size is what ends it.
    const Bytes word = {'h', 'e', 'l', 'l', 'o'};
    auto text = ConvertOdbcParameterValue(word.data(), word.size(), 12);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, CString(u"hello"));
    // Too few bytes for the type, or a type without a raw form: none.
    EXPECT_FALSE(ConvertOdbcParameterValue(word.data(), 1, 4));
    // Four bytes hold the year and the month but not the day, so no date is made from them.
    EXPECT_FALSE(ConvertOdbcParameterValue(leapDay.data(), 4, 9));
    EXPECT_FALSE(ConvertOdbcParameterValue(word.data(), word.size(), -2));
}

TEST(LegacyParameterValues, ValueTypesAndTheNullMarker)
{
    const std::pair<int16_t, uint16_t> types[] = {{-7, 8}, {-6, 6}, {2, 6}, {8, 6}, {-5, 11}, {-1, 11}, {1, 11},
        {12, 11}, {9, 9}, {10, 10}, {11, 15}, {-4, 250}};
    for (const auto& [sqlType, valueType] : types)
        EXPECT_EQ(ValueTypeOfSqlType(sqlType), valueType) << sqlType;
    // Letter case does not matter, but the closing zero does: the second value has the right
    // letters without it and is refused. The third has the zero and a wrong last letter.
    EXPECT_TRUE(IsNullMarkerValue({'l', 'm', 'w', 'n', 'u', 'L', 'L', 0}));
    EXPECT_FALSE(IsNullMarkerValue({'L', 'M', 'W', 'N', 'u', 'l', 'l'}));
    EXPECT_FALSE(IsNullMarkerValue({'L', 'M', 'W', 'N', 'u', 'l', 'x', 0}));
}

} // namespace
